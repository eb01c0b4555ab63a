#include "toolkit/base/Toolkit.h"

#include <future>
#include <system_error>

#include "ToolkitAssets.h"
#include "toolkit/base/GdipHandles.h"
#include "toolkit/base/Images.h"

ULONG_PTR gdiplusToken = 0;
int osMajorVersion = 0;
GpFont* defaultFont = nullptr;
HCURSOR arrowCursor = nullptr;
HICON classIcon = nullptr;
GpImage* captionSprite = nullptr;
GpImage* buttonSkin = nullptr;

namespace {

// The ANSI metrics structure as Windows XP laid it out: 340 bytes, which
// every later Windows accepts.
constexpr UINT NonClientMetricsSize = 340;

const std::string& SongTi() {
    static const std::string name = WideToAnsi(L"宋体");
    return name;
}

// The major version of the running Windows, as the kernel reports it
// (not subject to the compatibility answers of GetVersionEx).
int RunningMajorVersion() {
    using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionProc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    if (rtlGetVersion && rtlGetVersion(&info) == 0) return static_cast<int>(info.dwMajorVersion);
    return 0;
}

OwnedFont FontOfFamily(const std::string& name) {
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(AnsiToWide(name).c_str(), nullptr, &family) != Ok)
        return OwnedFont();
    OwnedFontFamily familyOwner(family);
    GpFont* font = nullptr;
    GdipCreateFont(family, 12.0f, FontStyleRegular, UnitPixel, &font);
    return OwnedFont(font);
}

// The system's caption face is only looked up when 宋体 is missing: looking
// up a face the system lacks can mean reading the names of every installed
// font, a noticeable part of the start.
OwnedFont ChooseDefaultFont() {
    if (OwnedFont font = FontOfFamily(SongTi())) return font;
    return FontOfFamily(SystemFontFace(CaptionFont));
}

// The slow part of the start: the default font's lookup (the font system's
// first, the longest), the caption sprite's decoding (the first image: the
// codecs load) and the button skin's.
struct SlowParts {
    OwnedFont font;
    LoadedImage sprite;
    LoadedImage buttonSkin;
};

SlowParts LoadSlowParts() {
    SlowParts parts;
    parts.font = ChooseDefaultFont();
    parts.sprite = ImageFromBytes(ToolkitAssets::captionSprite.bytes,
                                  ToolkitAssets::captionSprite.size, true);
    parts.buttonSkin = ImageFromBytes(ToolkitAssets::buttonSkin.bytes,
                                      ToolkitAssets::buttonSkin.size, false);
    return parts;
}

bool toolkitStarted = false;
std::future<SlowParts> slowParts;  // begun on a worker, taken by StartToolkit

void RegisterToolkitClass() {
    HINSTANCE module = GetModuleHandleW(nullptr);
    // The program carries no icon 129, so toolkit windows have no class
    // icon; hosts draw their own caption icon.
    classIcon = LoadIconW(module, MAKEINTRESOURCEW(129));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = module;
    windowClass.hIcon = classIcon;
    windowClass.hCursor = arrowCursor;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = ToolkitWindowClass;
    RegisterClassExW(&windowClass);
}

}  // namespace

std::string WideToAnsi(const std::wstring& text, UINT codePage) {
    if (text.empty()) return std::string();
    int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0],
                        length, nullptr, nullptr);
    return result;
}

std::wstring AnsiToWide(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &result[0],
                        length);
    return result;
}

std::string SystemFontFace(int which) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = NonClientMetricsSize;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, NonClientMetricsSize, &metrics, 0))
        return SongTi();
    const LOGFONTA& font = which == MenuFont      ? metrics.lfMenuFont
                           : which == MessageFont ? metrics.lfMessageFont
                                                  : metrics.lfCaptionFont;
    std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    if (face == "Tahoma") return SongTi();
    if (CreateFontByName(face, 12.0f, FontStyleRegular)) return face;
    return SongTi();
}

OwnedFont CreateFontByName(const std::string& familyName, float emSize, int style) {
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(AnsiToWide(familyName).c_str(), nullptr, &family) != Ok) {
        family = nullptr;
        std::wstring fallback = AnsiToWide(FontFamilyName(defaultFont));
        if (fallback.empty() ||
            GdipCreateFontFamilyFromName(fallback.c_str(), nullptr, &family) != Ok)
            return OwnedFont();
    }
    OwnedFontFamily familyOwner(family);
    GpFont* font = nullptr;
    GdipCreateFont(family, emSize, style, UnitPixel, &font);
    return OwnedFont(font);
}

std::string FontFamilyName(GpFont* font) {
    if (!font) return std::string();
    GpFontFamily* family = nullptr;
    if (GdipGetFamily(font, &family) != Ok || !family) return std::string();
    OwnedFontFamily familyOwner(family);
    WCHAR name[LF_FACESIZE] = {};
    GdipGetFamilyName(family, name, LANG_NEUTRAL);
    return WideToAnsi(name);
}

void StartGraphics() {
    if (gdiplusToken) return;
    GdiplusStartupInput input;  // version 1, no debug callback
    GdiplusStartup(&gdiplusToken, &input, nullptr);
}

void BeginToolkitStart() {
    StartGraphics();
    if (toolkitStarted || slowParts.valid()) return;
    try {
        slowParts = std::async(std::launch::async, LoadSlowParts);
    } catch (const std::system_error&) {
        // No thread: StartToolkit does it all itself.
    }
}

void StartToolkit() {
    if (toolkitStarted) return;
    toolkitStarted = true;
    StartGraphics();
    osMajorVersion = RunningMajorVersion();
    arrowCursor = LoadCursorW(nullptr, IDC_ARROW);
    SlowParts parts = slowParts.valid() ? slowParts.get() : LoadSlowParts();
    // All live until the process ends, when GDI+ may already be gone.
    defaultFont = parts.font.release();
    captionSprite = parts.sprite.release();
    buttonSkin = parts.buttonSkin.release();
    RegisterToolkitClass();
}
