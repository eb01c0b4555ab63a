// The font catalogue: eight fixed entries (captions and preview pictures
// built into the program), their size texts from the catalogue file on the
// download server, the user's choice among them, and whether the chosen
// entry has been downloaded, as the main window shows it.
//
// The catalogue file /LOL/Typeface/data.txt is one run of ANSI text (GBK on
// Chinese systems) whose fields are separated by "["; field n is the size
// text of entry n, shown verbatim after "字体大小：". Every "[" separates,
// so one at the very start makes an empty first field and one at the very
// end an empty field after the last; fields after the eighth are ignored.
// A file that cannot be read or is empty has no fields; an entry without
// a field keeps the size text "字体大小： N/A M".
//
// An entry is downloaded exactly when its local copy n.tmp exists in the
// work folder, the folder "configuration" beside the program; entry 1, the
// game's own font, also when the kept game font exists (KeptFont.h). The
// status tick also keeps the installed-entry mark current (InstalledMark.h).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "app/WorkFiles.h"
#include "toolkit/controls/Control.h"

constexpr int CatalogueEntries = 8;
constexpr UINT StatusTimerPeriod = 1000;

// The eight button captions, ANSI, in entry order.
std::vector<std::string> CatalogueCaptions();
// The embedded preview picture of entry n (JPEG bytes); empty outside 1..8.
std::vector<unsigned char> PreviewAsset(int n);

// The fields of a catalogue text, at most eight; none for an empty text.
std::vector<std::string> SplitCatalogue(const std::string& text);
// Size label text of entry n from FontSizes.
std::string SizeLabelText(int n);

// Entry 1 selected; the catalogue read; size and status of entry 1 shown.
void LoadCatalogue();
void SelectFont(int n);
// Shows whether entry n is downloaded on the status label.
void RefreshStatus(int n);
// StatusTimer: keeps the status of the selected entry current.
void OnStatusTick();
// The main host's click callback.
void OnControlClick(HWND window, ControlHandle control, WPARAM wParam, LPARAM lParam, int kind);
