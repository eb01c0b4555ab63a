#include "toolkit/controls/LinkLabel.h"

std::string LinkLabel::Url(std::optional<std::string> value) {
    if (value) url = *value;
    return url;
}

int LinkLabel::IsWebAddress(std::optional<int> value) {
    if (value) isWebAddress = *value == 1 ? 1 : 0;
    return isWebAddress;
}

ARGB LinkLabel::NormalColor(std::optional<ARGB> value) {
    if (value) {
        normalColor = *value;
        textColor = normalColor;
        Redraw();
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
        if (visited) {
            textColor = visitedColor;
            Redraw();
        }
    }
    return visitedColor;
}
