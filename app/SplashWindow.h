// SplashWindow: the small waiting panel with a spinner shown, modally and
// without an owner, while the update check runs.
#pragma once

#include "app/platform/Form.h"

extern Form SplashWindow;

void OnSplashCreated();
