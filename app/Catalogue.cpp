#include "app/Catalogue.h"

#include <thread>

#include "AppAssets.h"
#include "app/Globals.h"
#include "app/InstalledMark.h"
#include "app/KeptFont.h"
#include "app/MainWindow.h"
#include "app/OneClickModify.h"
#include "app/TextFields.h"
#include "app/WebPages.h"
#include "app/WorkFiles.h"
#include "app/platform/MainThread.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"

namespace {

constexpr const char* CataloguePath = "/LOL/Typeface/data.txt";
constexpr const wchar_t* SizePrefix = L"字体大小：";
constexpr const wchar_t* SizeUnknown = L"字体大小： N/A M";
constexpr const wchar_t* SizePending = L"字体大小： 读取中";
constexpr const wchar_t* Downloaded = L"- 已下载 -";
constexpr const wchar_t* NotDownloaded = L"- 未下载 -";
constexpr COLORREF DownloadedColor = RGB(0, 255, 0);
constexpr COLORREF NotDownloadedColor = RGB(255, 0, 0);

constexpr int StatusLabel = 3;
constexpr int SizeLabel = 4;

const EmbeddedBytes* const Previews[CatalogueEntries] = {
    &AppAssets::preview1, &AppAssets::preview2, &AppAssets::preview3, &AppAssets::preview4,
    &AppAssets::preview5, &AppAssets::preview6, &AppAssets::preview7, &AppAssets::preview8};

// Each LoadCatalogue starts a read of its own; only the latest read's
// answer is shown.
unsigned catalogueRead = 0;
bool cataloguePending = false;

// The status label shows its state by text and colour; a tick that finds
// no change repaints nothing.
void ShowStatus(const wchar_t* text, COLORREF color) {
    Label& status = (*MainLabels)[StatusLabel];
    status.TextW(text);
    ARGB argb = ToArgb(color);
    if (status.textColor != argb) {
        status.textColor = argb;
        status.Redraw();
    }
}

}  // namespace

std::vector<std::string> CatalogueCaptions() {
    static const wchar_t* const captions[CatalogueEntries] = {
        L"官方默认", L"浪漫雅圆", L"方正少女", L"华康娃娃",
        L"方正唯艺", L"方正卡通", L"方正喵呜", L"方正大黑"};
    std::vector<std::string> names;
    for (const wchar_t* caption : captions) names.push_back(WideToAnsi(caption));
    return names;
}

std::vector<unsigned char> PreviewAsset(int n) {
    if (n < 1 || n > CatalogueEntries) return {};
    const EmbeddedBytes& asset = *Previews[n - 1];
    return std::vector<unsigned char>(asset.bytes, asset.bytes + asset.size);
}

std::vector<std::string> SplitCatalogue(const std::string& text) {
    return SplitFields(text, CatalogueEntries);
}

bool IsReadableCatalogue(const std::vector<std::string>& fields) {
    for (const std::string& field : fields)
        if (!IsPlainField(field)) return false;
    return true;
}

bool CataloguePending() { return cataloguePending; }

std::string SizeLabelText(int n) {
    if (cataloguePending) return WideToAnsi(SizePending);
    if (n < 1 || static_cast<size_t>(n) > FontSizes.size()) return WideToAnsi(SizeUnknown);
    return WideToAnsi(SizePrefix) + FontSizes[n - 1];
}

void LoadCatalogue() {
    SelectedFont = 1;
    FontSizes.clear();
    cataloguePending = true;
    (*MainLabels)[SizeLabel].TextW(AnsiToWide(SizeLabelText(1)));
    RefreshStatus(1);
    // The window shows before the server answers: the file is read on a
    // thread of its own, and its fields shown on the main thread. The
    // thread starts once the window is up: starting it, and the network
    // library it loads, would hold up the window's first picture.
    const unsigned read = ++catalogueRead;
    PostToMainThread([read] {
        if (read != catalogueRead) return;
        try {
            std::thread([read] {
                std::string text;
                bool readable = ReadServerTextFile(CataloguePath, text);
                std::vector<std::string> fields;
                if (readable) fields = SplitCatalogue(text);
                RunOnMainThread([read, readable, &fields] { ShowCatalogue(read, readable, fields); });
            }).detach();
        } catch (...) {
            ShowCatalogue(read, false, {});
        }
    });
}

void ShowCatalogue(unsigned read, bool readable, const std::vector<std::string>& fields) {
    if (read != catalogueRead || !MainLabels || !MainWindow.Window()) return;
    cataloguePending = false;
    // A page or garbage instead of the catalogue counts as no catalogue.
    if (readable && IsReadableCatalogue(fields))
        FontSizes = fields;
    else
        FontSizes.clear();
    (*MainLabels)[SizeLabel].TextW(AnsiToWide(SizeLabelText(SelectedFont)));
}

void SelectFont(int n) {
    if (n < 1 || n > CatalogueEntries) return;
    if (static_cast<size_t>(n) <= PreviewImages.size())
        PreviewPicture->Image(PreviewImages[n - 1]);
    (*FontButtons)[n].Disabled(1);
    (*MainLabels)[SizeLabel].TextW(AnsiToWide(SizeLabelText(n)));
    SelectedFont = n;
    RefreshStatus(n);
}

void RefreshStatus(int n) {
    if (!InstallSourcePath(n).empty())
        ShowStatus(Downloaded, DownloadedColor);
    else
        ShowStatus(NotDownloaded, NotDownloadedColor);
}

void OnStatusTick() {
    if (SelectedFont >= 1 && SelectedFont <= CatalogueEntries) RefreshStatus(SelectedFont);
    RefreshInstalledMark();
}

void OnControlClick(HWND, ControlHandle control, WPARAM, LPARAM, int kind) {
    if (!control) return;
    if (kind == KindButton) {
        if (control == ModifyButton->GetHandle()) {
            ModifyClicked();
            return;
        }
        // Every other button is enabled in the same pass, those before the
        // chosen one before it is shown, those after it afterwards.
        for (int n = 1; n <= CatalogueEntries; ++n) {
            if (control == (*FontButtons)[n].GetHandle())
                SelectFont(n);
            else
                (*FontButtons)[n].Disabled(0);
        }
    }
    if (control == PreviewPicture->GetHandle()) OpenWebPage(ForumListAddress());
}
