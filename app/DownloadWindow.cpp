/*
 * Builds and drives the download window. PrepareDownloadWindow binds the created handler and a
 * stopped progress timer once. Each time the window is created, OnDownloadCreated lays out the
 * controls and then calls StartDownload, which fills DownloadRecord's settings and adds the task.
 * OnProgressTick then polls that task and rewrites the bar, the percentage and the info labels.
 * DownloadRecord, InfoLabels, InfoCaptions and SelectedFont are shared with the download callback.
 */
#include "app/DownloadWindow.h"

#include "app/Globals.h"
#include "app/ProgressTexts.h"
#include "app/WebPages.h"
#include "app/WorkFiles.h"
#include "app/platform/HttpClient.h"
#include "AppAssets.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"

Form DownloadWindow(L"Fontiva - 数据正在下载中，请稍候。", 50, 50, 380, 202);

namespace {

constexpr const char* InfoFont = "浪漫雅圆";
constexpr int LabelFontStyleBold = 1;
constexpr int AlignCentre = 1;
// 32649 is the value of the system's IDC_HAND cursor.
constexpr UINT_PTR HandCursor = 32649;

std::vector<unsigned char> AssetBytes(const EmbeddedBytes& asset) {
    return std::vector<unsigned char>(asset.bytes, asset.bytes + asset.size);
}

std::string Ansi(const wchar_t* text) { return WideToAnsi(text); }

LabelOptions InfoText() {
    LabelOptions options;
    options.fontName = InfoFont;
    return options;
}

}  // namespace

void PrepareDownloadWindow() {
    DownloadWindow.SetOnCreated(OnDownloadCreated);
    DownloadWindow.AddTimer(ProgressTimerId, 0, OnProgressTick);
    // A period of 0 keeps the timer silent until OnTransferStarted sets it to 1000 ms once the
    // transfer has begun.
    DownloadWindow.SetTimerPeriod(ProgressTimerId, 0);
}

void OnDownloadCreated() {
    // The form starts every timer at its stored period when the window loads
    // again; the period a previous transfer set would tick before this one
    // has started.
    DownloadWindow.SetTimerPeriod(ProgressTimerId, 0);
    HWND window = DownloadWindow.Window();
    auto parent = reinterpret_cast<UINT_PTR>(window);

    AttachOptions options;
    options.backColor = RGB(236, 236, 236);
    options.captionFlags = 3;
    options.windowAlpha = 255;
    options.frameStyle = 0;
    options.imageEdgeFade = 1;
    options.blurBehind = 1;
    DownloadHost->Attach(window, options);

    DownloadFeedbackLink->Create(parent, 314, 8, 60, 20, Ansi(L"反馈问题"));
    DownloadFeedbackLink->Url(UpdateFeedbackAddress());
    DownloadFeedbackLink->Cursor(HandCursor);

    DownloadProgress->Create(parent, 15, 45, 348, 25, 0, 0, 100, false,
                             ToArgb(57472), ToArgb(RGB(0, 255, 0)), std::nullopt,
                             ToArgb(RGB(255, 255, 255), 200), 0);
    LabelOptions progressText = InfoText();
    progressText.fontStyle = LabelFontStyleBold;
    progressText.alignment = AlignCentre;
    // The percentage label takes the bar's exact rectangle so its text sits on the bar, which is
    // why the bar must be created first.
    ProgressText->Create(parent, static_cast<int>(DownloadProgress->Left()),
                         static_cast<int>(DownloadProgress->Top()),
                         static_cast<int>(DownloadProgress->Width()),
                         static_cast<int>(DownloadProgress->Height()),
                         Ansi(L"正在初始化数据，请稍候。。"), progressText);

    DownloadFeedbackLink->TipText(L"如无法下载请点这里反馈情况");

    // Ticks append their values to these captions; label i always uses InfoCaptions[i - 1].
    InfoCaptions = {Ansi(L"正在下载文件名："), Ansi(L"下载文件的大小："),
                    Ansi(L"已完成文件大小："), Ansi(L"下载文件速度："), Ansi(L"剩余时间：")};
    // Rows are 22 px apart, so the five labels land at y = 83, 105, 127, 149 and 171.
    for (int i = 1; i <= 5; ++i) {
        (*InfoLabels)[i].Create(parent, 15, 83 + 22 * (i - 1), 348, 20, InfoCaptions[i - 1],
                                InfoText());
    }

    RECT client{};
    GetClientRect(window, &client);
    int width = client.right - client.left;
    // 58.5 is half the panel's 117 px width, so the panel is centred. For example, a 364 px client
    // gives 182 - 58.5 = 123.5, truncated to 123; the spinner sits 40 px further right.
    int panelLeft = static_cast<int>(width / 2.0 - 58.5);
    LoadingPanel->Create(parent, panelLeft, 75, 117, 98, AssetBytes(AppAssets::loadingPanel), 0,
                         0, 0, 0);
    LoadingSpinner->Create(parent, static_cast<int>(width / 2.0 - 58.5 + 40), 90, 32, 32,
                           AssetBytes(AppAssets::spinner), 1, 0, 0, 0);

    (*InfoLabels)[1].TextW(AnsiToWide(InfoCaptions[0]) + std::to_wstring(SelectedFont) +
                           L".TTF");
    // The transfer starts only after every control exists, because the callback and the ticks
    // write to them.
    StartDownload();
}

void StartDownload() {
    DownloadSettings& settings = DownloadRecord->settings;
    settings.flags = 4096;
    settings.sourceAddress =
        DownloadServer() + "/LOL/Typeface/" + std::to_string(SelectedFont) + ".TTF";
    std::wstring temporary = TemporaryDownloadPath(SelectedFont);
    // Removing any earlier temporary file keeps a leftover from a previous transfer from being the
    // file OnTransferFinished checks and promotes.
    DeleteFileW(temporary.c_str());
    settings.localFile = WideToAnsi(temporary);
    settings.callback = OnDownloadEvent;
    settings.numbers[0] = 1;
    settings.numbers[1] = 0;
    settings.numbers[2] = 2000;
    settings.numbers[4] = 2000;
    settings.numbers[5] = 100;
    settings.numbers[6] = 20480;
    // Both counters are cleared so the first ticks do not show the previous transfer's figures;
    // total is filled in by OnTransferStarted.
    DownloadRecord->total = 0;
    DownloadRecord->done = 0;
    DownloadRecord->task = AddDownloadTask(settings);
}

void OnProgressTick() {
    DownloadState& record = *DownloadRecord;
    record.done = DownloadBytesDone(record.task);
    double total = static_cast<double>(record.total);
    double done = static_cast<double>(record.done);

    (*InfoLabels)[2].TextW(AnsiToWide(InfoCaptions[1]) +
                           AnsiToWide(NumberText(RoundTo2(total / 1024000.0))) + L"MB");
    DownloadProgress->Position(ProgressPosition(total, done));
    ProgressText->TextW(L"已完成：" + std::to_wstring(DownloadProgress->Position()) + L"%");
    (*InfoLabels)[3].TextW(AnsiToWide(InfoCaptions[2]) +
                           AnsiToWide(NumberText(RoundTo2(done / 1024000.0))) + L"MB");

    // Speed is the number of bytes since the last query divided by 1024. At the 1000 ms tick it
    // reads per second: 51200 bytes gives 50 kb/s.
    double speed = RoundTo2(static_cast<double>(DownloadBytesSinceLastQuery(record.task)) / 1024.0);
    (*InfoLabels)[4].TextW(AnsiToWide(InfoCaptions[3]) + AnsiToWide(NumberText(speed)) +
                           L" kb/s");
    (*InfoLabels)[5].TextW(AnsiToWide(InfoCaptions[4]) +
                           FormatRemaining(RemainingSeconds(total, done, speed)));
}
