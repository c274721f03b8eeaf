#include "minigames/minigame_classes.h"

#include "game/world_object_manager.h"
#include "hidden_object/game_factory.h"
#include "minigames/circle_puzzle_game.h"
#include "minigames/dragging_games.h"
#include "minigames/find_words.h"
#include "minigames/height_control_game.h"
#include "minigames/match3.h"
#include "minigames/match3_tile.h"
#include "minigames/object_action_game.h"
#include "minigames/open_lock_game.h"
#include "minigames/open_safe_game.h"
#include "minigames/puzzle_game.h"
#include "minigames/strange_puzzle_variants.h"
#include "minigames/swap_counters.h"
#include "minigames/switch_games.h"
#include "minigames/tag.h"
#include "minigames/turning_games.h"

void RegisterMiniGameClasses() {
    RegisterGameClass(5, MakeGame<CPuzzleGame>);
    RegisterGameClass(10, MakeGame<CTag>);
    RegisterGameClass(11, MakeGame<CFindWords>);
    RegisterGameClass(14, MakeGame<CMatch3>);
    RegisterGameClass(17, MakeGame<COpenSafeGame>);
    RegisterGameClass(18, MakeGame<CObjectActionGame>);
    RegisterGameClass(19, MakeGame<CStrangePuzzleGame>);
    RegisterGameClass(24, MakeGame<CSwapCounters>);
    RegisterGameClass(26, MakeGame<COpenDoorGame>);
    RegisterGameClass(27, MakeGame<COpenLockGame>);
    RegisterGameClass(28, MakeGame<CHeightControlGame>);
    RegisterGameClass(31, MakeGame<CEnergyChain>);
    RegisterGameClass(33, MakeGame<CLocker>);
    RegisterGameClass(35, MakeGame<CDoorGarden>);
    RegisterGameClass(36, MakeGame<CClock>);
    RegisterGameClass(37, MakeGame<CTable>);
    RegisterGameClass(38, MakeGame<CBasRelief>);
    RegisterGameClass(39, MakeGame<CLockGate>);
    RegisterGameClass(40, MakeGame<CBarnGate>);
    RegisterGameClass(41, MakeGame<CGears>);
    RegisterGameClass(42, MakeGame<CDoorAdel>);
    RegisterGameClass(45, MakeGame<CKeys>);
    RegisterGameClass(46, MakeGame<CFlower>);
    RegisterGameClass(47, MakeGame<CSphere>);
    RegisterGameClass(55, MakeGame<CCirclePuzzleGame>);
    RegisterGameClass(57, MakeGame<CStrangePuzzleGameTryEdit>);
    RegisterGameClass(62, MakeGame<CStrangePuzzleStaticPosGame>);
    g_worldObjectManager.match3TileMaker = []() -> CWorldObject* { return new CMatch3WorldObject; };
}
