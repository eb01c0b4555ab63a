#include "app/Startup.h"

#include <cstdlib>

#include "app/Globals.h"
#include "app/DownloadWindow.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/platform/MainThread.h"
#include "app/platform/SafeLibraries.h"
#include "toolkit/base/Toolkit.h"

namespace {

// The program icon is resource 1, in 48, 32 and 16 pixel images.
constexpr int ProgramIconId = 1;

HICON LoadProgramIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                         MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON, size, size,
                                         LR_DEFAULTCOLOR));
}

}  // namespace

void EndProgram() {
    // The program may end from inside a handler of any of its windows.
    // Their hosts and controls must be gone before the globals that own
    // them are released: a window that outlived its host would still send
    // it messages while the process winds down.
    SplashWindow.Destroy();
    DownloadWindow.Destroy();
    MainWindow.Destroy();
    ReleaseGlobals();
    std::exit(0);
}

int RunFontiva() {
    RestrictLibrarySearch();
    ConstructGlobals();
    std::atexit(ReleaseGlobals);
    // A worker takes the slow part of the start (the font system's first
    // lookup and the codecs, which the window waits for) while this thread
    // loads the icons and creates the main window, whose created handler
    // finishes the toolkit's start before it attaches.
    StartGraphics();
    BeginToolkitStart();

    // The windows with a caption carry the program's icon in it.
    const HICON bigIcon = LoadProgramIcon(GetSystemMetrics(SM_CXICON));
    const HICON smallIcon = LoadProgramIcon(GetSystemMetrics(SM_CXSMICON));
    MainWindow.SetIcon(bigIcon, smallIcon);
    DownloadWindow.SetIcon(bigIcon, smallIcon);
    StartMainThreadCalls();
    PrepareMainWindow();
    PrepareDownloadWindow();
    SplashWindow.SetOnCreated(OnSplashCreated);
    // A second worker decodes and stretches the first preview while the
    // window is created and its other controls are made. Begun together
    // with the first worker, its decoding held up the display's start
    // under Wine, which the first lookup and the window both wait for.
    PrepareFirstPreview();
    MainWindow.Load();
    StartToolkit();  // if the window could not be made: the boxes need it
    return RunMessageLoop();
}
