/*
 * Implements the link behaviour on top of Label. OnCreated resets the link's colours and address,
 * forces one centred line and installs a fresh string format; PreviewEvent then reacts to destroy,
 * hover and activation before the label's own handling and returns -1 every time, so the label
 * still handles each event. Open turns the address into a shell target and runs it. The colour
 * accessors decide whether a new colour shows at once.
 */
#include "toolkit/controls/LinkLabel.h"

#include <shellapi.h>

#include "toolkit/base/TextFormat.h"
#include "toolkit/base/WebAddress.h"

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t length = strlen(prefix);
    // A text shorter than the prefix fails before comparing; the comparison ignores letter case.
    return text.size() >= length && _strnicmp(text.c_str(), prefix, length) == 0;
}

}  // namespace

bool IsOpenableLinkTarget(const std::string& target, bool builtMailto) {
    // Seven is the length of "mailto:": the rest must itself give a non-empty target when treated
    // as a plain address.
    if (builtMailto) return StartsWithNoCase(target, "mailto:") && !OpenableLinkTarget(target.substr(7), false).empty();
    return IsOpenableWebAddress(target);
}

LinkLabel::~LinkLabel() { Destroy(); }

void LinkLabel::OnCreated(ControlHandle) {
    // The colour chosen at Create becomes the link's resting colour.
    normalColor = textColor;
    url.clear();
    isWebAddress = 1;
    visitedColor = LinkVisitedColor;
    hoverColor = LinkHoverColor;
    WordWrap(0);
    VerticalAlign(1);

    TextFormat format;
    format.Create(StringFormatFlagsNoWrap, LANG_NEUTRAL);
    format.Alignment(StringAlignmentNear);
    format.Trimming(StringTrimmingNone);
    format.HotkeyPrefix(HotkeyPrefixNone);
    // StringFormat frees the label's first format and measures with this one.
    StringFormat(format.Take().release());  // the label's from now on

    // Set after the base create, which registered the control as a plain label.
    kind = KindLinkLabel;
    Focusable(1);
}

int LinkLabel::PreviewEvent(ControlHandle, UINT event, WPARAM, LPARAM) {
    switch (event) {
    case EventDestroyed:
        visited = 0;
        url.clear();
        break;
    case EventMouseEntered:
        // FontStyle comes from madeStyle, so toggling underline keeps the rest of the style as it
        // was made.
        FontStyle(FontStyle() | FontStyleUnderline);
        TextColor(hoverColor);
        break;
    case EventMouseLeft:
        FontStyle(FontStyle() & ~FontStyleUnderline);
        TextColor(visited ? visitedColor : normalColor);
        break;
    case EventActivated:
        // Counts as visited even without an address, so mouse-leave then shows visitedColor.
        visited = 1;
        if (!url.empty()) {
            Open();
            TextColor(visitedColor);
        }
        break;
    default:
        break;
    }
    return -1;
}

void LinkLabel::Open() {
    // An empty target means nothing passes the checks, and nothing is opened.
    const std::string target = OpenableLinkTarget(url, isWebAddress != 0);
    if (target.empty()) return;
    // A failure (32 or below) changes nothing: the link still counts as visited.
    ShellExecuteA(nullptr, "open", target.c_str(), nullptr, "", SW_SHOWNORMAL);
}

std::string LinkLabel::Url(std::optional<std::string> value) {
    if (value) url = *value;
    return url;
}

int LinkLabel::IsWebAddress(std::optional<int> value) {
    // Only exactly 1 means a web address; 2 or -1 mean mailto.
    if (value) isWebAddress = *value == 1 ? 1 : 0;
    return isWebAddress;
}

ARGB LinkLabel::NormalColor(std::optional<ARGB> value) {
    if (value) {
        normalColor = *value;
        // Applied at once, even while the mouse is over the link.
        TextColor(normalColor);
    }
    return normalColor;
}

ARGB LinkLabel::HoverColor(std::optional<ARGB> value) {
    if (value) hoverColor = *value;
    return hoverColor;
}

ARGB LinkLabel::VisitedColor(std::optional<ARGB> value) {
    if (value) {
        visitedColor = *value;
        if (visited) TextColor(visitedColor);
    }
    return visitedColor;
}
