// LinkLabel: a Label that behaves as a hyperlink. It underlines itself and
// takes its hover colour while the mouse is over it, opens its address with
// the shell when clicked (or activated from the keyboard), and keeps its
// visited colour afterwards. It is created with Label::Create; its created
// hook then sets the link's defaults (colours, one centred line, near
// alignment without trimming) and makes it focusable.
//
//   state      event            look
//   any        mouse entered    underlined, hoverColor
//   any        mouse left       plain, visitedColor when visited, else normalColor
//   any        activated        visited; with an address: opened, visitedColor
//
// Only web addresses (http:// or https://) and the mailto: addresses the
// link builds itself are ever handed to the shell: an address may come from
// a server, and the shell would run any local program it is given.
#pragma once

#include <optional>
#include <string>

#include "toolkit/controls/Label.h"

class LinkLabel : public Label {
public:
    ~LinkLabel() override;

    int PreviewEvent(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam) override;
    void OnCreated(ControlHandle handle) override;

    std::string Url(std::optional<std::string> value = std::nullopt);
    // 1: the address is opened as it is; any other value: as "mailto:" + address.
    int IsWebAddress(std::optional<int> value = std::nullopt);
    // Applied at once, whatever the hover or visited state.
    ARGB NormalColor(std::optional<ARGB> value = std::nullopt);
    // Applied from the next time the mouse enters.
    ARGB HoverColor(std::optional<ARGB> value = std::nullopt);
    // Applied at once when the link was visited.
    ARGB VisitedColor(std::optional<ARGB> value = std::nullopt);

    std::string url;
    ARGB normalColor = 0;
    ARGB hoverColor = 0;
    ARGB visitedColor = 0;
    int visited = 0;
    int isWebAddress = 1;

private:
    void Open();
};

// Link colours of a new link label: visited dark red, hover blue, alpha 210.
constexpr ARGB LinkVisitedColor = 0xD2800000;
constexpr ARGB LinkHoverColor = 0xD20060C0;

// Whether the shell may be handed a link's target: an http:// or https://
// address (any letter case), or a mailto: address built by the link.
bool IsOpenableLinkTarget(const std::string& target, bool builtMailto);
