// minimal_window: the floor of the start-up benchmark. The smallest Win32
// program that shows a 580 x 474 window at 50,50 in the main window's
// background colour with one line of text on it, drawn the way Fontiva
// draws text: GDI+ through its flat API, in the toolkit's default face
// (宋体, 12 pixels). So it pays what any program with text pays at its
// first paint: GDI+ start-up and the font system's first lookup. The text
// lies where Fontiva's status caption lies, well away from the left-margin
// pixel the benchmark watches.
//
// With --hold it only keeps a one-pixel window off the screen until it is
// ended: Wine's desktop process (explorer) ends with the last window of a
// prefix, and every program started after that waits for a new one. The
// benchmark holds the desktop through its rounds, as Windows always has
// one, so that every start pays only its own costs.
#include <cwchar>

#include "toolkit/base/Gdip.h"

namespace {

constexpr ARGB BackColor = 0xFFECECEC;  // RGB (236, 236, 236)
constexpr ARGB TextColor = 0xFF000000;
constexpr wchar_t Text[] = L"字体状态：";

GpFont* font = nullptr;

void Paint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    GpGraphics* graphics = nullptr;
    GdipCreateFromHDC(dc, &graphics);
    GdipGraphicsClear(graphics, BackColor);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(TextColor, &brush);
    RectF layout(20.0f, 387.0f, 107.0f, 25.0f);
    GdipDrawString(graphics, Text, -1, font, &layout, nullptr, brush);
    GdipDeleteBrush(brush);
    GdipDeleteGraphics(graphics);
    EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;  // the paint clears the whole window itself
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int HoldDesktop(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalWindowHold";
    RegisterClassExW(&windowClass);
    CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"MinimalWindowHold", L"", WS_POPUP | WS_VISIBLE,
                    -10, -10, 1, 1, nullptr, nullptr, instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    if (commandLine && std::wcsstr(commandLine, L"--hold")) return HoldDesktop(instance);
    ULONG_PTR token = 0;
    GdiplusStartupInput input;
    GdiplusStartup(&token, &input, nullptr);
    GpFontFamily* family = nullptr;
    GdipCreateFontFamilyFromName(L"宋体", nullptr, &family);
    GdipCreateFont(family, 12.0f, FontStyleRegular, UnitPixel, &font);
    GdipDeleteFontFamily(family);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"MinimalWindow";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, L"MinimalWindow", L"Minimal", WS_POPUP | WS_VISIBLE, 50, 50,
                                  580, 474, nullptr, nullptr, instance, nullptr);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
