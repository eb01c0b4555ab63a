// Toolkit start-up and the process-wide resources every host and control
// reads: GDI+, the Windows version, the default font, the arrow cursor, the
// caption-button sprite, the button skin and the "Zq_DirectUI" window
// class; and the text conversions between the system code page and
// UTF-16. StartToolkit runs on the main thread before any host attaches (a
// second call does nothing); what it creates lives until the process ends.
//
// This is the base of the toolkit: it knows no control, host or window of
// its own.
#pragma once

#include <string>

#include "toolkit/base/GdipHandles.h"

extern ULONG_PTR gdiplusToken;
extern int osMajorVersion;
extern GpFont* defaultFont;  // shared: never deleted by a control
extern HCURSOR arrowCursor;
extern HICON classIcon;
extern GpImage* captionSprite;
extern GpImage* buttonSkin;  // 0 when it does not decode

constexpr const wchar_t* ToolkitWindowClass = L"Zq_DirectUI";

// Which system font SystemFontFace reads.
enum SystemFontKind : int { MenuFont = 1, CaptionFont = 2, MessageFont = 3 };

void StartToolkit();
// Starts GDI+ and begins the slow part of StartToolkit (the font system's
// first lookup, the decoding of the caption sprite and the button skin) on
// a worker thread, for a program that has other work meanwhile, such as
// creating its first window; StartToolkit then takes the result, waiting
// for it if need be.
void BeginToolkitStart();
// GDI+ alone, for a program that gives a worker thread drawing to do while
// the rest of the toolkit starts; StartToolkit starts it when this was not
// called.
void StartGraphics();

// Face name (ANSI) of a system font; "宋体" stands in for Tahoma and for a
// face no font can be made of.
std::string SystemFontFace(int which = CaptionFont);

// A pixel-sized GDI+ font of a family, falling back to the default font's
// family when the name is unknown; 0 only when that fails too.
OwnedFont CreateFontByName(const std::string& familyName, float emSize, int style);

// Family name (ANSI) of a GDI+ font; empty for 0.
std::string FontFamilyName(GpFont* font);

std::string WideToAnsi(const std::wstring& text, UINT codePage = CP_ACP);
std::wstring AnsiToWide(const std::string& text, UINT codePage = CP_ACP);
