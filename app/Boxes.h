// The application's message boxes: every one is a skinned MsgBox titled
// "Fontiva" unless a title is given.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

// Icons of the boxes.
enum BoxIcon : int { BoxError = 16, BoxQuestion = 32, BoxInformation = 64 };

struct BoxOptions {
    int buttons = 0;  // 0: 确认; 4: 否(&N) 是(&Y)
    int icon = BoxInformation;
    std::optional<int> beep;
    int defaultButton = 1;
    int skinnedButtons = 0;
    std::wstring title = L"Fontiva";
};

// Shows the box modally over owner and returns the button's code
// (5 for 是(&Y); 1 for 确认, Esc and closing the box).
int ShowBox(HWND owner, const std::wstring& text, const BoxOptions& options = BoxOptions());

// A 确认 box with the error symbol and its sound.
int ShowErrorBox(HWND owner, const std::wstring& text);
