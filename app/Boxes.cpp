/*
 * Turns the application's wide-text box requests into MsgBox calls with ANSI text and title;
 * ShowErrorBox is ShowBox with the error icon and beep 1.
 */
#include "app/Boxes.h"

#include "msgbox/MsgBox.h"
#include "toolkit/base/Toolkit.h"

int ShowBox(HWND owner, const std::wstring& text, const BoxOptions& options) {
    MsgBoxOptions box;
    // An unset beep sounds as 1.
    box.beep = options.beep.value_or(1);
    box.defaultButton = options.defaultButton;
    box.skinnedButtons = options.skinnedButtons;
    return MsgBox(owner, WideToAnsi(text), options.buttons, WideToAnsi(options.title),
                  options.icon, box);
}

int ShowErrorBox(HWND owner, const std::wstring& text) {
    BoxOptions failed;
    failed.icon = BoxError;
    failed.beep = 1;
    return ShowBox(owner, text, failed);
}
