// One-click modify: puts the selected entry's font in place of the game's
// font file, downloading it first when the work folder has no copy yet.
#pragma once

// The modify button's click.
void ModifyClicked();
