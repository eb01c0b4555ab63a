// LinkLabel: a Label that behaves as a hyperlink. It underlines itself and
// takes its hover colour while the mouse is over it, opens its address with
// the shell when clicked (or activated from the keyboard), and keeps its
// visited colour afterwards. It is created with Label::Create.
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
    std::string Url(std::optional<std::string> value = std::nullopt);
    int IsWebAddress(std::optional<int> value = std::nullopt);
    ARGB NormalColor(std::optional<ARGB> value = std::nullopt);
    ARGB HoverColor(std::optional<ARGB> value = std::nullopt);
    ARGB VisitedColor(std::optional<ARGB> value = std::nullopt);

    std::string url;
    ARGB normalColor = 0;
    ARGB hoverColor = 0;
    ARGB visitedColor = 0;
    int visited = 0;
    int isWebAddress = 1;
};
