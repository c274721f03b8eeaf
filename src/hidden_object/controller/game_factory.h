// Every game of the hidden-object screen is made here from the "game_type" of its record:
// 0 and 2 to kGameTypeCount - 1 each name one class. The hidden-object play fills in its own
// classes; the libraries above it (the mini-games) add theirs at start-up through
// RegisterGameClass.
#pragma once

#include <new>

class CBaseGame;
struct TGame;

using GameMaker = CBaseGame* (*)();
// Loads ahead what a neighbour game of the record will need; true when the game holds it
// (the caller keeps the game until the next preload), false when it has nothing to hold.
using GamePreloader = bool (*)(CBaseGame* game, TGame* record);
inline constexpr int kGameTypeCount = 74;

// Allocates first and runs the constructor only on success; a constructor that runs out of
// memory part-way throws.
template <class Game>
CBaseGame* MakeGame() {
    return new (std::nothrow) Game();
}

// A new game of the type's class, owned by the caller; null for type 1, a number outside
// 0..kGameTypeCount - 1, and (with a log line) a type whose class is not built yet.
[[nodiscard]] CBaseGame* CreateGame(int gameType);
// Before the first game is made, on the main thread; null takes the type's maker back.
// Numbers outside 0..kGameTypeCount - 1 and type 1 are refused with a log line.
void RegisterGameClass(int gameType, GameMaker maker);
// The class a type names (for log lines and tests); empty for 1 and outside
// 0..kGameTypeCount - 1.
[[nodiscard]] const char* GameClassName(int gameType);
// Whether the type's class is a game of a room, whose file is a scene of objects: a find game
// that is no mini-game. Known without making the game, so the location loader may ask.
[[nodiscard]] bool IsRoomGameType(int gameType);
// Whether the record's file is a room that may be read ahead as a scene: a room game's, and
// not a sub-game's (a sub-game's file is its own description, as a mini-game's is).
[[nodiscard]] bool HasRoomScene(const TGame& record);
// The mini-games set theirs at start-up; null takes it back. With none set, nothing is kept.
void RegisterGamePreloader(GamePreloader preloader);
[[nodiscard]] bool PreloadGameResources(CBaseGame* game, TGame* record);
