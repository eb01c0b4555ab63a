// The shared editing menu: 剪切, 复制, 粘贴, a separator and 全部选择, whose
// entries carry the character codes of the usual shortcut letters X, C, V
// and A as their command identifiers. It exists from the start of the
// program and is never changed by the toolkit.
#pragma once

#include "msgbox/PopupMenu.h"

extern PopupMenu editMenu;
