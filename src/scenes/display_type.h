// The display type of the current profile: how much the game helps the player.
#pragma once

// 0 casual (every help flag set), 1 expert (the first help flag cleared), 2 no help (all
// cleared); stored in the current profile, which is saved. Nothing without a profile.
void SetDisplayType(int type);
