// What the download facility reports back: the start of the transfer, its
// end with the font's promotion to the local copy and its installation
// (only a font is promoted: anything else ends as a failure), and a
// failure.
#include <windows.h>

#include "app/Boxes.h"
#include "app/DownloadWindow.h"
#include "app/GameFontInstall.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/WorkFiles.h"
#include "app/platform/FontCheck.h"
#include "app/platform/FontFiles.h"
#include "app/WebPages.h"

namespace {

void OnTransferStarted(int total) {
    DownloadWindow.SetTimerPeriod(ProgressTimerId, 1000);
    DownloadRecord->total = total;
    LoadingPanel->Destroy();
    LoadingSpinner->Destroy();
}

void OnTransferFailed();

void OnTransferFinished() {
    // A server may answer 200 with an error page, nothing, or a cut-off
    // body: only a font becomes the local copy; anything else ends as a
    // failed download, the game font untouched.
    const std::wstring temporary = TemporaryDownloadPath(SelectedFont);
    if (!IsFontFile(temporary)) {
        DeleteFileW(temporary.c_str());
        OnTransferFailed();
        return;
    }
    // Only a promoted copy is installed: a stale older copy must never be
    // installed in its place and reported as the new font.
    if (PromoteLocalCopy(temporary, LocalCopyPath(SelectedFont))) {
        InstallEntry(SelectedFont, {L"亲，字体地图成功！\r\n还不赶快运行游戏体验。", L"字体地图失败"});
    } else {
        ShowErrorBox(MainWindow.Window(), L"字体地图失败");
    }
    DownloadWindow.Destroy();
}

void OnTransferFailed() {
    ShowErrorBox(DownloadWindow.Window(),
                 L"抱歉，文件下载失败。[线程异常结束]\r\n单击确定进入反馈页面反馈情况！");
    OpenWebPage(UpdateFeedbackAddress());
}

}  // namespace

int OnDownloadEvent(int code, int, int a3, int, int) {
    if (code == DownloadQuery) DeleteFileW((ProgramFolder() + L"\\kavenrig.exe.tmp").c_str());
    if (code == DownloadStarted) OnTransferStarted(a3);
    if (code == DownloadFinished) OnTransferFinished();
    if (code == DownloadFailed) OnTransferFailed();
    return 0;
}
