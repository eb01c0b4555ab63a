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
// a field keeps the size text "字体大小： N/A M". A file whose first eight
// fields are not all plain short text (IsPlainField: a web page, binary
// garbage, a field of a megabyte) is not the catalogue and counts as
// unreadable. The file is read on a thread of its own, so the main window
// shows at once; until the answer is there (15 s at most) the size label
// reads "字体大小： 读取中".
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
// Size label text of entry n from FontSizes (the pending text while the
// catalogue is being read).
std::string SizeLabelText(int n);
// Whether fields are the catalogue's: every one plain short text.
bool IsReadableCatalogue(const std::vector<std::string>& fields);

// Entry 1 selected, its status shown; the catalogue's read started.
void LoadCatalogue();
// Main thread: the answer of read number read (fields, when readable)
// shown, unless a later read was started or the main window is gone.
void ShowCatalogue(unsigned read, bool readable, const std::vector<std::string>& fields);
// Whether the catalogue's read has not answered yet.
bool CataloguePending();
void SelectFont(int n);
// Shows whether entry n is downloaded on the status label.
void RefreshStatus(int n);
// StatusTimer: keeps the status of the selected entry current.
void OnStatusTick();
// The main host's click callback.
void OnControlClick(HWND window, ControlHandle control, WPARAM wParam, LPARAM lParam, int kind);
