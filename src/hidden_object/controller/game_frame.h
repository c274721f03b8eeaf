// The frames of a sub-game in the sub-game window: 0 the top view (the record's
// "path_top"), 1 the play frame ("path"), 2 the inside view ("path_inside"). The frame a game
// is on is kept per game number in the progress of the current sub-location.
#pragma once

#include "game/controller_hooks.h"

class CBaseGame;

inline constexpr int kTopFrame = 0;
inline constexpr int kPlayFrame = 1;
inline constexpr int kInsideFrame = 2;

// The recorded frame; -1 without a profile, a record of the sub-location or an entry.
[[nodiscard]] int GetGameFrame(int gameNumber);
// The next frame; nothing without an entry (the sub-game window makes it).
void AdvanceGameFrame(int gameNumber);

// False for a null game. A game on neither view is on its first and its last frame at once.
[[nodiscard]] bool IsGameOnPlayFrame(CBaseGame* game);
[[nodiscard]] bool IsGameOnFirstFrame(CBaseGame* game);
[[nodiscard]] bool IsGameOnLastFrame(CBaseGame* game);
// The frame the canvas follows: the play frame before the first, the first before the last.
[[nodiscard]] GameFrame GameFrameOf(CBaseGame* game);
