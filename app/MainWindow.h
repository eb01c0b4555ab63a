// MainWindow: the window the user works in. Its created handler attaches
// the skin host, builds every control (preview, the row of eight font
// buttons, frames, the modify button and the labels), loads the catalogue
// and reads the game folder; its first activation checks the game folder.
#pragma once

#include "app/platform/Form.h"

extern Form MainWindow;

// Timer identifiers of MainWindow's design-time timers.
constexpr UINT StatusTimerId = 1;

// Has the preview the window opens with stretched on a worker thread
// while the window is created; call once GDI+ runs, before
// MainWindow.Load.
void PrepareFirstPreview();

// Sets MainWindow's handlers and StatusTimer; call once before Load.
void PrepareMainWindow();

void OnMainCreated();
void OnMainFirstActivated();
