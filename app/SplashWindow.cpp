/*
 * Centres the splash over the main window, 20 pixels above the centre, then attaches its host with
 * the embedded loading panel, no caption and no dragging, and adds the spinner.
 */
#include "app/SplashWindow.h"

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "AppAssets.h"

Form SplashWindow(L"Terravel", 50, 50, 116, 95);

void OnSplashCreated() {
    HWND window = SplashWindow.Window();
    RECT main{}, splash{};
    GetWindowRect(MainWindow.Window(), &main);
    GetWindowRect(window, &splash);
    double mainWidth = main.right - main.left, mainHeight = main.bottom - main.top;
    double width = splash.right - splash.left, height = splash.bottom - splash.top;
    // With the main window at left 50 and width 580, its centre is 340, and a 116-pixel splash
    // gets left 282.
    int left = static_cast<int>(main.left + mainWidth / 2 - width / 2);
    int top = static_cast<int>(main.top + mainHeight / 2 - height / 2 - 20);
    // Only the position changes; size and z-order are kept, and the splash is not activated.
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    AttachOptions options;
    options.skinImageBytes = AppAssets::loadingPanel.bytes;
    options.skinImageSize = AppAssets::loadingPanel.size;
    options.captionFlags = 0;
    options.windowAlpha = 255;
    options.frameStyle = 1;
    options.draggable = 0;
    SplashHost->Attach(window, options);

    std::vector<unsigned char> spinner(AppAssets::spinner.bytes,
                                       AppAssets::spinner.bytes + AppAssets::spinner.size);
    SplashSpinner->Create(reinterpret_cast<UINT_PTR>(window), 40, 25, 32, 32, spinner, 1);
}
