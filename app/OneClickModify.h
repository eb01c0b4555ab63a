// One-click modify: what the modify button ("一键修改") does with the
// selected catalogue entry, installing its downloaded copy into the game
// or offering the download.
#pragma once

// The click handler of ModifyButton, called from OnControlClick.
void ModifyClicked();
