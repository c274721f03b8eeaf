#include "minigames/minigame_classes.h"

#include "game/world_object_manager.h"
#include "hidden_object/game_factory.h"
#include "minigames/adds_correct.h"
#include "minigames/circle_puzzle_game.h"
#include "minigames/color_balls_game.h"
#include "minigames/find_words.h"
#include "minigames/get_directions_game.h"
#include "minigames/height_control_game.h"
#include "minigames/imprints_game.h"
#include "minigames/japanse_crossword_game.h"
#include "minigames/lamp_lock_game.h"
#include "minigames/lock_code_game.h"
#include "minigames/magic_circles.h"
#include "minigames/match3.h"
#include "minigames/match3_tile.h"
#include "minigames/object_action_game.h"
#include "minigames/open_lock_game.h"
#include "minigames/open_safe_game.h"
#include "minigames/puzzle_game.h"
#include "minigames/scales_game.h"
#include "minigames/sensors_game.h"
#include "minigames/squares_game.h"
#include "minigames/strange_puzzle_variants.h"
#include "minigames/swap_counters.h"
#include "minigames/tag.h"

void RegisterMiniGameClasses() {
    RegisterGameClass(5, MakeGame<CPuzzleGame>);
    RegisterGameClass(10, MakeGame<CTag>);
    RegisterGameClass(11, MakeGame<CFindWords>);
    RegisterGameClass(14, MakeGame<CMatch3>);
    RegisterGameClass(17, MakeGame<COpenSafeGame>);
    RegisterGameClass(18, MakeGame<CObjectActionGame>);
    RegisterGameClass(19, MakeGame<CStrangePuzzleGame>);
    RegisterGameClass(22, MakeGame<CAddsCorrect>);
    RegisterGameClass(23, MakeGame<CMagicCircles>);
    RegisterGameClass(24, MakeGame<CSwapCounters>);
    RegisterGameClass(26, MakeGame<COpenDoorGame>);
    RegisterGameClass(27, MakeGame<COpenLockGame>);
    RegisterGameClass(28, MakeGame<CHeightControlGame>);
    RegisterGameClass(30, MakeGame<CSuperMagicCircles>);
    RegisterGameClass(31, MakeGame<CEnergyChain>);
    RegisterGameClass(50, MakeGame<CImPrintsGame>);
    RegisterGameClass(55, MakeGame<CCirclePuzzleGame>);
    RegisterGameClass(57, MakeGame<CStrangePuzzleGameTryEdit>);
    RegisterGameClass(62, MakeGame<CStrangePuzzleStaticPosGame>);
    RegisterGameClass(65, MakeGame<CLockCodeGame>);
    RegisterGameClass(66, MakeGame<CLampLockGame>);
    RegisterGameClass(67, MakeGame<CSensorsGame>);
    RegisterGameClass(68, MakeGame<CSquaersGame>);
    RegisterGameClass(70, MakeGame<CGetDirectionsGame>);
    RegisterGameClass(71, MakeGame<CScalesGame>);
    RegisterGameClass(72, MakeGame<CColorBallsGame>);
    RegisterGameClass(73, MakeGame<CJapanseCrosswordGame>);
    g_worldObjectManager.match3TileMaker = []() -> CWorldObject* { return new CMatch3WorldObject; };
}
