#include "app/MainWindow.h"

#include "app/Catalogue.h"
#include "app/GameFolder.h"
#include "app/SplashWindow.h"
#include "app/UpdateCheck.h"
#include "app/Globals.h"
#include "app/WebPages.h"
#include "toolkit/base/PreparedPictures.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"

Form MainWindow(L"Fontiva", 50, 50, 580, 474);

namespace {

constexpr COLORREF MainBackColor = 15527148;  // RGB (236, 236, 236)
constexpr int MainCaptionFlags = CaptionAutomatic | CaptionMinimize;
constexpr UINT_PTR HandCursor = 32649;  // IDC_HAND
// One of the catalogue fonts; where it is missing the default family serves.
constexpr const wchar_t* NoteFont = L"浪漫雅圆";

constexpr int ButtonRowLeft = 20;
constexpr int ButtonRowTop = 345;
constexpr int FontButtonWidth = 67;
constexpr int FontButtonHeight = 30;

struct Box {
    int x, y, width, height;
};

constexpr Box PreviewBox{20, 40, 535, 300};
constexpr Box FrameBoxes[3] = {{16, 381, 115, 80}, {135, 381, 180, 80}, {320, 381, 235, 80}};

std::string Ansi(const wchar_t* text) { return WideToAnsi(text); }

LabelOptions Coloured(ARGB color) {
    LabelOptions options;
    options.color = color;
    return options;
}

LabelOptions Centred() {
    LabelOptions options;
    options.alignment = StringAlignmentCenter;
    return options;
}

// The two notes on the right: centred, in the note font.
LabelOptions Note(ARGB color, bool wrap) {
    LabelOptions options = Centred();
    options.color = color;
    options.wrap = wrap;
    options.fontName = Ansi(NoteFont);
    return options;
}

void CreateLabels(UINT_PTR parent) {
    OneBased<Label, 10>& labels = *MainLabels;
    labels[1].Create(parent, 140, 434, 161, 25, Ansi(L"若修改失败，请点击反馈按钮"),
                     Coloured(ToArgb(RGB(0, 255, 0))));
    labels[2].Create(parent, 20, 387, 107, 25, Ansi(L"字体状态："));
    // The status label and the size label (Catalogue.cpp keeps them current).
    labels[3].Create(parent, 20, 408, 107, 25, Ansi(L"- 未下载 -"), Centred());
    labels[4].Create(parent, 20, 428, 107, 25, Ansi(L"字体大小： N/A M"));
    labels[5].Create(parent, 320, 440, 235, 20, Ansi(L"注意：美化完毕游戏后务必先进自定义测试"),
                     Note(ToArgb(RGB(255, 0, 0)), false));
    labels[6].Create(parent, 328, 400, 223, 40,
                     Ansi(L"温馨提示：若发现漂亮的字体都可以在官方分享您的认为漂亮的字体。"),
                     Note(ToArgb(RGB(128, 128, 255)), true));
}

}  // namespace

void PrepareFirstPreview() {
    PrepareStretchedPicture(PreviewAsset(1), PreviewBox.width, PreviewBox.height);
}

void PrepareMainWindow() {
    MainWindow.SetOnCreated(OnMainCreated);
    MainWindow.SetOnFirstActivated(OnMainFirstActivated);
    MainWindow.AddTimer(StatusTimerId, StatusTimerPeriod, OnStatusTick);
}

void OnMainCreated() {
    StartToolkit();  // begun at the start, finished beside the window's creation
    HWND window = MainWindow.Window();
    auto parent = reinterpret_cast<UINT_PTR>(window);

    AttachOptions options;
    options.backColor = MainBackColor;
    options.captionFlags = MainCaptionFlags;
    // The feedback link's tip is made when the mouse first comes to it.
    options.tooltipOnDemand = true;
    MainHost->Attach(window, options);

    FeedbackLink->Create(parent, 452, 8, 58, 20, Ansi(L"反馈问题"));
    FeedbackLink->Url(FeedbackPageAddress());
    FeedbackLink->Cursor(HandCursor);
    FeedbackLink->TipText(L"如无法下载请点这里反馈情况");

    // The preview's image comes last, when its worker has had the longest
    // to prepare it (see PrepareFirstPreview).
    PreviewPicture->Create(parent, PreviewBox.x, PreviewBox.y, PreviewBox.width, PreviewBox.height,
                           std::vector<unsigned char>());

    FontNames = CatalogueCaptions();
    for (int n = 1; n <= CatalogueEntries; ++n) {
        // The row is laid out in floating point and truncated.
        int left = static_cast<int>(ButtonRowLeft + static_cast<float>(FontButtonWidth) * (n - 1));
        (*FontButtons)[n].Create(parent, left, ButtonRowTop, FontButtonWidth, FontButtonHeight,
                                 TextAt(FontNames, n));
    }
    (*FontButtons)[1].Disabled(1);

    PreviewImages.clear();
    for (int n = 1; n <= CatalogueEntries; ++n) PreviewImages.push_back(PreviewAsset(n));

    MainHost->SetOnClick(OnControlClick);

    // Frames 4 and 5 are never created.
    for (int n = 1; n <= 3; ++n) {
        const Box& box = FrameBoxes[n - 1];
        (*Frames)[n].Create(parent, box.x, box.y, box.width, box.height, std::string());
    }

    ModifyButton->Create(parent, 160, 392, 128, 40, Ansi(L"一键修改"));
    CreateLabels(parent);
    PreviewPicture->Image(PreviewAsset(1));

    LoadCatalogue();
    GameFolder = ReadGameFolder();
}

void OnMainFirstActivated() {
    // The update check closes the splash window when the program may go
    // on; only then is the game folder asked for, if it is unknown. The
    // splash holds the main window meanwhile (nothing can be started that
    // a new version would cut short); a main window closed meanwhile takes
    // the splash with it, and nothing more is asked.
    StartUpdateCheck();
    if (!SplashClosed()) SplashWindow.ShowModal(MainWindow.Window());
    if (!MainWindow.Window()) return;
    CheckGameFolder();
}
