// A window of one of each control, left on the screen for a screenshot:
// label variants, a link, a playing GIF and a still picture, caption
// buttons in every state, a text control, a button, a group box and a
// progress bar. Disabled by default; run it with
//   showcase_tests --gtest_also_run_disabled_tests
// and FONTIVA_SHOWCASE_MS (default 20000) for how long the window stays up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShowcaseAssets.h"
#include "ToolkitAssets.h"
#include "support/TestWindow.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CaptionButton.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/LinkLabel.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/controls/ProgressBar.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Copies the embedded asset's size bytes into a vector, the form Picture::Create takes.
std::vector<unsigned char> BytesOf(const EmbeddedBytes& asset) {
    return std::vector<unsigned char>(asset.bytes, asset.bytes + asset.size);
}

// A label's options with only its border given.
LabelOptions Framed(int borderStyle) {
    LabelOptions options;
    // The border style field has the ARGB type, so the int style constant is cast.
    options.borderStyle = static_cast<ARGB>(borderStyle);
    return options;
}

// TestWindow is declared first, so it is destroyed after every control below it.
TEST(ControlShowcase, DISABLED_LeavesAWindowUpForAScreenshot) {
    AttachOptions options;
    options.backColor = 0xF3E9DC;
    options.captionFlags = CaptionTitle | CaptionClose | CaptionMaximize | CaptionMinimize;
    // A popup window has no system caption, so the title and the close, maximize and minimize
    // buttons come from the host's captionFlags.
    TestWindow window(640, 420, WS_POPUP, options);
    SetWindowTextW(window.window, L"控件一览");
    SetWindowPos(window.window, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Every control's Create takes the window handle as this integer.
    const UINT_PTR parent = window.parent();

    // The two boxes sit side by side: the left one ends at 14 + 300 = 314, which leaves a 12-pixel
    // gap before 326.
    GroupBox labelsBox, othersBox;
    labelsBox.Create(parent, 14, 40, 300, 250, WideToAnsi(L"标签"));
    othersBox.Create(parent, 326, 40, 300, 250, WideToAnsi(L"图片与标题按钮"));

    Label top, middle, bottom, wrapped, gradient, halo, outline, contrast;
    top.Create(parent, 26, 60, 132, 40, WideToAnsi(L"顶部对齐"), Framed(BorderSolid));
    // Vertical alignment is set after Create, apart from the options: 0 here and 2 for the bottom
    // label.
    top.VerticalAlign(0);
    // Framed supplies only the border, so each variant copies it and then adds its own alignment
    // or wrapping.
    LabelOptions centred = Framed(BorderSunken);
    centred.alignment = StringAlignmentCenter;
    middle.Create(parent, 170, 60, 132, 40, WideToAnsi(L"居中对齐"), centred);
    LabelOptions farSide = Framed(BorderRaised);
    farSide.alignment = StringAlignmentFar;
    bottom.Create(parent, 26, 108, 132, 40, WideToAnsi(L"底部右对齐"), farSide);
    bottom.VerticalAlign(2);
    LabelOptions wrapping = Framed(BorderSolid);
    wrapping.wrap = true;
    wrapped.Create(parent, 170, 108, 132, 60,
                   WideToAnsi(L"自动换行的标签：一段较长的文字在这里折成几行显示。"), wrapping);
    LabelOptions shaded;
    shaded.color = ToArgb(0xFFFFFF);
    shaded.gradient = 0;
    shaded.background1 = ToArgb(0xC06020);
    shaded.background2 = ToArgb(0x2060C0, 60);
    shaded.fontSize = 14;
    shaded.fontStyle = FontStyleBold;
    shaded.alignment = StringAlignmentCenter;
    gradient.Create(parent, 26, 156, 132, 30, WideToAnsi(L"渐变背景"), shaded);
    LabelOptions glow;
    glow.color = ToArgb(0xFFFFFF);
    glow.fontSize = 16;
    glow.effect = TextEffectGlow;
    halo.Create(parent, 26, 196, 132, 30, WideToAnsi(L"柔光效果"), glow);
    // The copy keeps glow's white colour and 16-point size, so only the effect kind and its colour
    // differ.
    LabelOptions outlined = glow;
    outlined.effect = TextEffectOutline;
    outlined.effectColor = ToArgb(0x800000);
    outline.Create(parent, 170, 196, 132, 30, WideToAnsi(L"描边效果"), outlined);
    LabelOptions contrasting;
    contrasting.contrast = true;
    // Placed at y 172, the label starts below the wrapped label (108 + 60 = 168) and ends at 194,
    // just above the row at 196.
    contrast.Create(parent, 170, 172, 132, 22, WideToAnsi(L"自动对比度"), contrasting);

    LinkLabel link, hoveredLink;
    link.Create(parent, 26, 236, 130, 22, WideToAnsi(L"访问论坛"));
    link.Url("http://127.0.0.1/forum.php");
    hoveredLink.Create(parent, 170, 236, 130, 22, WideToAnsi(L"悬停的链接"));
    // Sending the enter event directly puts the link in its hovered look without a real mouse.
    Dispatch(hoveredLink.handle, EventMouseEntered, 0, 0);

    Picture spinner, still, icon;
    spinner.Create(parent, 340, 64, 32, 32, BytesOf(ShowcaseAssets::spinner), 1, 0, 1, 0);
    still.Create(parent, 386, 64, 60, 40, BytesOf(ToolkitAssets::checkMark), 0, ToArgb(0xFFFFFF, 180),
                 0, 2, RECT{0, 0, 0, 0}, BorderSolid);
    // With a null module, LoadIconW returns the shared system icon.
    icon.CreateFromIcon(parent, 460, 64, 32, 32, LoadIconW(nullptr, IDI_INFORMATION));

    // Row index is the state passed to DrawState, 0 to 2 in the order the note under them gives.
    CaptionButton caption[3][7];
    const int types[7] = {CaptionButtonClose, CaptionButtonMaximize, CaptionButtonMinimize,
                          CaptionButtonMenu, CaptionButtonSkin, CaptionButtonSettings,
                          CaptionButtonHelp};
    for (int state = 0; state < 3; ++state) {
        int x = 340;
        for (int i = 0; i < 7; ++i) {
            // Close is wider. Each row spans 39 + 6 × 28 plus six 4-pixel gaps, 231 pixels, so the
            // last button ends at 571, inside the box's 626 edge.
            const int width = types[i] == CaptionButtonClose ? 39 : 28;
            caption[state][i].Create(parent, x, 130 + state * 26, width, 19, types[i]);
            caption[state][i].DrawState(caption[state][i].handle, state, true, 0);
            x += width + 4;
        }
    }
    Label captionNote;
    captionNote.Create(parent, 340, 212, 270, 22, WideToAnsi(L"标题按钮：普通 / 悬停 / 按下"));

    TextControl text;
    text.Create(parent, 14, 306, 140, 30, WideToAnsi(L"文字控件"));
    Button button;
    button.Create(parent, 166, 306, 140, 30, WideToAnsi(L"一键修改(&M)"));
    ProgressBar bar;
    bar.Create(parent, 326, 310, 300, 22, 65);
    Label status;
    LabelOptions blueCentred;
    blueCentred.color = ToArgb(0x0000FF);
    blueCentred.alignment = StringAlignmentCenter;
    status.Create(parent, 14, 350, 612, 24, WideToAnsi(L"- 未下载 -"), blueCentred);

    ShowWindow(window.window, SW_SHOWNORMAL);
    UpdateWindow(window.window);
    const char* ms = std::getenv("FONTIVA_SHOWCASE_MS");
    // A non-numeric value makes atoi return 0. PumpFor still pumps at least once, so the window is
    // drawn and then closes at once.
    PumpFor(ms ? static_cast<DWORD>(std::atoi(ms)) : 20000);

    // Controls without a destroying destructor leave the host first.
    for (auto& row : caption)
        for (CaptionButton& b : row) b.Destroy();
    labelsBox.Destroy();
    othersBox.Destroy();
    bar.Destroy();
}

}  // namespace
