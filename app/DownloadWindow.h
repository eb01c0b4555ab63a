// DownloadWindow: the modal window that fetches the selected entry's font
// into the work folder and shows size, progress, speed and remaining time
// once a second. The end of the transfer is handled by OnDownloadEvent.
#pragma once

#include "app/platform/Form.h"

extern Form DownloadWindow;

constexpr UINT ProgressTimerId = 1;

void OnDownloadCreated();
void StartDownload();
void OnProgressTick();

// The download facility's callback (codes 3, 4, 9 and 18); always 0.
int OnDownloadEvent(int code, int a2, int a3, int a4, int a5);

// Binds the window's handlers and its stopped timer; once, at start-up.
void PrepareDownloadWindow();
