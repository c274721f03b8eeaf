/*
 * Turns the game type number of a record into a new game through a table of maker functions
 * indexed by that number. The table starts with makers for the find games included here, and
 * RegisterGameClass fills or replaces slots that CreateGame later reads. The same numbers index
 * the class names used in log lines and decide whether a record's file may be read ahead as a
 * room. One preloader callback, also set from outside, does the loading ahead. Neither the table
 * nor the callback is guarded by a lock.
 */
#include "hidden_object/controller/game_factory.h"

#include <algorithm>
#include <array>

#include "core/game_log.h"
#include "core/globals.h"
#include "data/records/game_desc.h"
#include "engine/hge.h"
#include "hidden_object/find_game/all_to_inventory_game.h"
#include "hidden_object/find_game/coincidence_objects.h"
#include "hidden_object/find_game/find_distinction.h"
#include "hidden_object/find_game/find_lantern.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/find_game/find_pair_object.h"
#include "hidden_object/find_game/find_silhouette.h"
#include "hidden_object/find_game/glass_finding.h"
#include "hidden_object/find_game/lupa_finding.h"
#include "hidden_object/find_game/serial_xo.h"

namespace {

constexpr int kNoClassType = 1;

// A new type raises kGameTypeCount and adds its name here; the two cannot drift apart.
constexpr const char* kClassNames[] = {
    "CFindObject",
    "",
    "CFindSilhouette",
    "CCoincidenceObjects",
    "CFindDistinction",
    "CPuzzleGame",
    "CFindObjectLantern",
    "CFindPairObject",
    "CLupaFinding",
    "CGlassFinding",
    "CTag",
    "CFindWords",
    "CReadWords",
    "CClassicPuzzle",
    "CMatch3",
    "CFindPairMiniGame",
    "CMemoryGame",
    "COpenSafeGame",
    "CObjectActionGame",
    "CStrangePuzzleGame",
    "CCollectRightGame",
    "CPressButtonsGame",
    "CAddsCorrect",
    "CMagicCircles",
    "CSwapCounters",
    "CAllToInventoryGame",
    "COpenDoorGame",
    "COpenLockGame",
    "CHeightControlGame",
    "CNotePadGame",
    "CSuperMagicCircles",
    "CEnergyChain",
    "CStoneLines",
    "CLocker",
    "CMaze",
    "CDoorGarden",
    "CClock",
    "CTable",
    "CBasRelief",
    "CLockGate",
    "CBarnGate",
    "CGears",
    "CDoorAdel",
    "CRevertXO",
    "CPaletteFlower",
    "CKeys",
    "CFlower",
    "CSphere",
    "CSerialXO",
    "CTrianglesGame",
    "CImPrintsGame",
    "CMixWellGame",
    "CTatooGame",
    "CChangeDisplayGame",
    "CMedicalPuzzleGame",
    "CCirclePuzzleGame",
    "CPulseGame",
    "CStrangePuzzleGameTryEdit",
    "CTerminalGame",
    "CBeerMixGame",
    "CShiftItems",
    "CKeyGame",
    "CStrangePuzzleStaticPosGame",
    "CGameBox",
    "CWheelGame",
    "CLockCodeGame",
    "CLampLockGame",
    "CSensorsGame",
    "CSquaersGame",
    "CMirrorGame",
    "CGetDirectionsGame",
    "CScalesGame",
    "CColorBallsGame",
    "CJapanseCrosswordGame",
};
static_assert(std::size(kClassNames) == kGameTypeCount, "every game type names its class");

// The find games of a room; every other class is a mini-game with a description of its own.
constexpr std::array<int, 13> kRoomTypes = {0, 2, 3, 4, 6, 7, 8, 9, 18, 25, 43, 48, 60};

// The classes of this library; the others are registered by theirs.
std::array<GameMaker, kGameTypeCount>& Makers() {
    // Built on the first call, so a registration made during static initialisation still finds a
    // finished table. Slots not set here stay null until their class is registered; 18, 43 and 60
    // start that way although they count as room types.
    static std::array<GameMaker, kGameTypeCount> makers = [] {
        std::array<GameMaker, kGameTypeCount> own{};
        own[0] = MakeGame<CFindObject>;
        own[2] = MakeGame<CFindSilhouette>;
        own[3] = MakeGame<CCoincidenceObjects>;
        own[4] = MakeGame<CFindDistinction>;
        own[6] = MakeGame<CFindObjectLantern>;
        own[7] = MakeGame<CFindPairObject>;
        own[8] = MakeGame<CLupaFinding>;
        own[9] = MakeGame<CGlassFinding>;
        own[25] = MakeGame<CAllToInventoryGame>;
        own[48] = MakeGame<CSerialXO>;
        return own;
    }();
    return makers;
}

GamePreloader& Preloader() {
    static GamePreloader preloader = nullptr;
    return preloader;
}

// Guards the lookups by type: -1 and 74 fall outside the arrays, and 1 lies inside them but is the
// slot with an empty name.
bool HasClass(int gameType) {
    return gameType >= 0 && gameType < kGameTypeCount && gameType != kNoClassType;
}

}  // namespace

CBaseGame* CreateGame(int gameType) {
    if (!HasClass(gameType)) {
        return nullptr;
    }
    const GameMaker maker = Makers()[gameType];
    // A null slot is a valid type without a maker, such as 10 before its class is registered. It
    // is logged by name, while a number without a class returns null silently above.
    if (maker == nullptr) {
        GameLog("Games: game type %d (%s) is not built yet; the game is not started", gameType,
            GameClassName(gameType));
        return nullptr;
    }
    // This can be null too: MakeGame uses the non-throwing new, so a failed allocation reaches the
    // caller as a null game.
    return maker();
}

void RegisterGameClass(int gameType, GameMaker maker) {
    if (!HasClass(gameType)) {
        GameLog("Games: game type %d names no class; nothing is registered", gameType);
        return;
    }
    // The slot is overwritten without a check, so the last registration wins, even over a maker
    // set in Makers.
    Makers()[gameType] = maker;
}

const char* GameClassName(int gameType) {
    return HasClass(gameType) ? kClassNames[gameType] : "";
}

bool IsRoomGameType(int gameType) {
    return std::ranges::find(kRoomTypes, gameType) != kRoomTypes.end();
}

bool HasRoomScene(const TGame& record) {
    return !record.sub_game && IsRoomGameType(record.game_type);
}

void RegisterGamePreloader(GamePreloader preloader) {
    Preloader() = preloader;
}

bool PreloadGameResources(CBaseGame* game, TGame* record) {
    // The tests run before the call, so the callback gets neither a null game nor a null record.
    // PreloadGame relies on this, as it passes on whatever CreateGame returned.
    return Preloader() != nullptr && game != nullptr && record != nullptr && Preloader()(game, record);
}
