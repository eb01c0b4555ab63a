#include "app/OneClickModify.h"

#include <windows.h>

#include "app/Boxes.h"
#include "app/DownloadWindow.h"
#include "app/GameFontInstall.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/WorkFiles.h"

namespace {

constexpr int AnswerYes = 5;

void OfferDownload() {
    BoxOptions offer;
    offer.buttons = 4;
    offer.icon = BoxQuestion;
    offer.defaultButton = 2;
    offer.skinnedButtons = 1;
    if (ShowBox(MainWindow.Window(), L"当前地图未下载，现在是否立刻下载。", offer) != AnswerYes) {
        return;
    }
    ModifyButton->Disabled(1);
    CreateDirectoryW(WorkFolder().c_str(), nullptr);
    DownloadWindow.ShowModal(MainWindow.Window());
    // A window closed while its transfer still runs ends the transfer: no
    // event may arrive for a window that is gone.
    ReleaseDownloadTask(DownloadRecord->task);
    DownloadRecord->task = 0;
    ModifyButton->Disabled(0);
}

void InstallLocalCopy() {
    ModifyButton->Disabled(1);
    InstallEntry(SelectedFont, {L"亲，修改字体成功！\r\n还不赶快运行游戏体验。", L"修改字体失败"});
    ModifyButton->Disabled(0);
}

}  // namespace

void ModifyClicked() {
    // The status label holds the entry's state as of the last refresh.
    if ((*MainLabels)[3].TextW() != L"- 已下载 -") {
        OfferDownload();
    } else {
        InstallLocalCopy();
    }
}
