/*
 * Builds and runs one message box. It creates a toolkit window marked as a message box and
 * attaches a host whose look comes from a custom skin, the owner's host or the plain blue face. It
 * installs the shared modal hook, button layout and click routines, grows the box to its measured
 * message, and creates one button per caption, each tagged with a slot bound to the local result.
 * It adds the wrapped message label, shows the box topmost and blocks in RunModalLoop until the
 * window is gone. By then a click may have stored its code into result; otherwise result still
 * holds MsgBoxCancel.
 */
#include "msgbox/MsgBox.h"

#include <memory>

#include "msgbox/ModalWindow.h"
#include "msgbox/MsgBoxLayout.h"
#include "msgbox/ToolkitWindow.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Label.h"
#include "toolkit/host/HostWindow.h"

namespace {

// The look of a box without a skinned owner: RGB (0, 136, 255) at alpha 210.
constexpr COLORREF PlainBoxColor = RGB(0, 136, 255);
constexpr int PlainBoxAlpha = 210;

// The box's result variable, known to the dialog machinery by a slot
// number for as long as the box lives.
class ResultSlot {
public:
    // The slot is registered on construction and released on destruction, so it stays valid
    // through MsgBox's whole modal loop and is released on every return after it; copying is
    // deleted so one slot can't be released twice.
    explicit ResultSlot(int* target) : slot(RegisterDialogResult(target)) {}
    ~ResultSlot() { ReleaseDialogResult(slot); }
    ResultSlot(const ResultSlot&) = delete;
    ResultSlot& operator=(const ResultSlot&) = delete;
    int Number() const { return slot; }

private:
    int slot;
};

// The image pointer points into options.skinImageBytes, so it is valid only while options lives,
// which covers the Attach call in MsgBox. Blur behind defaults to on when osMajorVersion is above
// 5.
AttachOptions CustomSkin(const MsgBoxOptions& options) {
    AttachOptions attach;
    if (!options.skinImageBytes.empty()) {
        attach.skinImageBytes = options.skinImageBytes.data();
        attach.skinImageSize = options.skinImageBytes.size();
    }
    attach.backColor = options.skinBackColor;
    attach.captionFlags = options.captionFlags;
    attach.windowAlpha = options.skinAlpha;
    attach.imageMode = options.skinImageMode;
    attach.frameStyle = options.skinFrameStyle;
    attach.resizable = 0;
    attach.imageEdgeFade = options.skinEdgeFade;
    attach.blurBehind = options.skinBlurBehind.value_or(osMajorVersion > 5 ? 1 : 0);
    attach.sliceRect = options.skinSliceRect;
    return attach;
}

// Only the fixed color, alpha and the caller's caption flags are set; everything else keeps
// AttachOptions' defaults.
AttachOptions PlainSkin(const MsgBoxOptions& options) {
    AttachOptions attach;
    attach.backColor = PlainBoxColor;
    attach.captionFlags = options.captionFlags;
    attach.windowAlpha = PlainBoxAlpha;
    return attach;
}

// The owner's look, its skin borrowed through skinSource.
AttachOptions OwnerSkin(const MsgBoxOptions& options, HWND owner, const HostWindow& ownerHost) {
    AttachOptions attach;
    attach.captionFlags = options.captionFlags;
    attach.windowAlpha = ownerHost.windowAlpha;
    attach.imageMode = ownerHost.imageMode;
    attach.sliceRect = ownerHost.sliceRect;
    // An image frame is cut for the owner's size; a box gets round corners.
    attach.frameStyle = ownerHost.frameStyle == FrameImage ? FrameRounded : ownerHost.frameStyle;
    // The owner's auxFlag and blurBehind are reduced to 0 or 1 whatever non-zero value they hold.
    attach.auxFlag = ownerHost.auxFlag ? 1 : 0;
    attach.blurBehind = ownerHost.blurBehind ? 1 : 0;
    attach.resizable = 0;
    attach.draggable = 1;
    attach.imageEdgeFade = 1;
    attach.skinSource = owner;
    return attach;
}

// For example, slot 2, code MsgBoxYes (5) and the third button give "2|5|3"; only integers go into
// the tag.
std::string ButtonTag(int slot, int code, int n) {
    return std::to_string(slot) + "|" + std::to_string(code) + "|" + std::to_string(n);
}

}  // namespace

int MsgBox(HWND owner, const std::string& text, int buttons, std::optional<std::string> title,
           int icon, const MsgBoxOptions& options) {
    // This is the answer when the window can't be created or attached, and when the box closes
    // without a button storing another code.
    int result = MsgBoxCancel;
    const ButtonSet& set = ButtonSetOf(buttons);
    const RECT reference = ReferenceRect(owner, options.centreOnOwner);
    BoxGeometry geometry = InitialGeometry(icon, reference);

    HWND window = CreateToolkitWindow(
        owner, title ? *title : WideToAnsi(L"提示："), static_cast<int>(geometry.box.X),
        static_cast<int>(geometry.box.Y), static_cast<int>(geometry.box.Width),
        static_cast<int>(geometry.box.Height));
    if (!window) return result;
    SetPropW(window, WindowFlagsProperty, reinterpret_cast<HANDLE>(ModalMessageBox));
    SetPropW(window, MessageBoxProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(icon)));

    HostWindow* ownerHost = owner ? HostFromWindow(owner) : nullptr;
    HostWindow host;
    host.SetOnPaint(PaintBoxFace);
    // customSkin wins even over a skinned owner; otherwise an owner with a host lends its skin,
    // and otherwise the box gets the plain face.
    const AttachOptions attach = options.customSkin ? CustomSkin(options)
                                 : ownerHost        ? OwnerSkin(options, owner, *ownerHost)
                                                    : PlainSkin(options);
    // ModalHook, which removes the dialog properties at WM_DESTROY, is not installed yet, so this
    // path removes them by hand before destroying the window.
    if (!host.Attach(window, attach)) {
        RemovePropW(window, MessageBoxProperty);
        RemovePropW(window, WindowFlagsProperty);
        DestroyWindow(window);
        return result;
    }
    host.SetOnMessage(ModalHook);
    host.SetOnSize(LayoutDialogButtons);
    host.SetOnClick(DialogButtonClicked);

    const std::wstring wideText = AnsiToWide(text);
    const RECT work = WorkArea();
    // The window is moved only when FitMessage reports a size change; FALSE skips the repaint,
    // since nothing is shown yet.
    if (FitMessage(geometry, host.canvasGraphics, wideText, reference,
                   static_cast<float>(work.right - work.left)))
        MoveWindow(window, static_cast<int>(geometry.box.X), static_cast<int>(geometry.box.Y),
                   static_cast<int>(geometry.box.Width), static_cast<int>(geometry.box.Height),
                   FALSE);

    // A non-empty caller list sets the number of buttons. An empty vector passed by the caller is
    // filled with the set's captions, converted to ANSI.
    std::vector<std::string> captions;
    if (options.captions && !options.captions->empty()) {
        captions = *options.captions;
    } else {
        for (const std::wstring& caption : set.captions) captions.push_back(WideToAnsi(caption));
        if (options.captions) *options.captions = captions;
    }

    ResultSlot slot(&result);
    std::vector<std::unique_ptr<TextControl>> controls;
    const UINT_PTR parent = reinterpret_cast<UINT_PTR>(window);
    // Button n sits at width - 75n - 8; on the 320 x 150 box, button 1 is at (237, 115) and button
    // 2 at (162, 115).
    for (int n = 1; n <= static_cast<int>(captions.size()); ++n) {
        std::unique_ptr<TextControl> button;
        if (options.skinnedButtons)
            button = std::make_unique<Button>();
        else
            button = std::make_unique<TextControl>();
        const PointF at = ButtonPosition(geometry.box, n);
        button->Create(parent, static_cast<int>(at.X), static_cast<int>(at.Y),
                       static_cast<int>(ButtonWidth),
                       static_cast<int>(options.skinnedButtons ? SkinnedButtonHeight
                                                               : PlainButtonHeight),
                       captions[n - 1], std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0,
                       0, std::nullopt, 0);
        // A caption beyond the set has no code of its own: it cancels.
        const int code = n <= static_cast<int>(set.codes.size()) ? set.codes[n - 1] : MsgBoxCancel;
        button->Tag(AnsiToWide(ButtonTag(slot.Number(), code, n)));
        // Only the plain text controls, 2 pixels shorter than Button, are lifted.
        if (!options.skinnedButtons) button->OffsetY(-1);
        button->Visible(1);
        // The vector keeps every button object alive until MsgBox returns, after the loop.
        controls.push_back(std::move(button));
    }
    // An out-of-range defaultButton falls back to button 1; for example, defaultButton 3 with two
    // buttons focuses button 1.
    if (!controls.empty()) {
        const int focused = options.defaultButton >= 1 &&
                                    options.defaultButton <= static_cast<int>(controls.size())
                                ? options.defaultButton
                                : 1;
        host.SetFocusControl(controls[focused - 1]->GetHandle(), 0);
    }

    Label message;
    LabelOptions wrapped;
    wrapped.wrap = true;
    message.Create(parent, static_cast<int>(geometry.text.X), static_cast<int>(geometry.text.Y),
                   static_cast<int>(geometry.text.Width), static_cast<int>(geometry.text.Height),
                   text, wrapped);

    // The callback sees the final box size before the window becomes visible.
    if (options.onCreated)
        options.onCreated(window, static_cast<int>(geometry.box.Width),
                          static_cast<int>(geometry.box.Height));
    if (icon && options.beep) MessageBeep(static_cast<UINT>(icon));
    if (options.hideAnimation) host.SetHideAnimation(*options.hideAnimation);
    host.Show(options.showAnimation);
    SetForegroundWindow(window);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);

    // Input to the thread's other windows is kept from them until the box is destroyed.
    RunModalLoop(window, ModalKeepOtherInput);
    return result;
}
