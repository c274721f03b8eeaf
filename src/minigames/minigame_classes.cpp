/*
 * Ties numeric game type ids to the mini-game classes that implement them, so a game can be chosen
 * by number without the chooser naming its class. One registration function passes a maker for
 * each id, then installs two more hooks: a maker for match-3 tiles in the world object manager,
 * and a preloader that acts on template games. Registering constructs no game, since the makers
 * are handed over without being called. It has to run before one of these ids is looked up.
 */
#include "minigames/minigame_classes.h"

#include "data/records/game_desc.h"
#include "game/world_object_manager.h"
#include "hidden_object/game_factory.h"
#include "minigames/adds_correct.h"
#include "minigames/beer_mix_game.h"
#include "minigames/change_display_game.h"
#include "minigames/circle_puzzle_game.h"
#include "minigames/classic_puzzle.h"
#include "minigames/collect_right_game.h"
#include "minigames/color_balls_game.h"
#include "minigames/dragging_games.h"
#include "minigames/find_pair_mini_game.h"
#include "minigames/find_words.h"
#include "minigames/game_box.h"
#include "minigames/get_directions_game.h"
#include "minigames/height_control_game.h"
#include "minigames/imprints_game.h"
#include "minigames/japanse_crossword_game.h"
#include "minigames/key_game.h"
#include "minigames/lamp_lock_game.h"
#include "minigames/lock_code_game.h"
#include "minigames/magic_circles.h"
#include "minigames/match3.h"
#include "minigames/match3_tile.h"
#include "minigames/medical_puzzle_game.h"
#include "minigames/memory_game.h"
#include "minigames/mirror_game.h"
#include "minigames/mix_well_game.h"
#include "minigames/object_action_game.h"
#include "minigames/open_lock_game.h"
#include "minigames/open_safe_game.h"
#include "minigames/palette_flower.h"
#include "minigames/press_buttons_game.h"
#include "minigames/pulse_game.h"
#include "minigames/puzzle_game.h"
#include "minigames/read_words.h"
#include "minigames/revert_xo.h"
#include "minigames/scales_game.h"
#include "minigames/sensors_game.h"
#include "minigames/shift_items.h"
#include "minigames/squares_game.h"
#include "minigames/stone_lines.h"
#include "minigames/strange_puzzle_variants.h"
#include "minigames/swap_counters.h"
#include "minigames/switch_games.h"
#include "minigames/tag.h"
#include "minigames/tatoo_game.h"
#include "minigames/template_mini_game.h"
#include "minigames/terminal_game.h"
#include "minigames/triangles_game.h"
#include "minigames/turning_games.h"
#include "minigames/turning_maze.h"
#include "minigames/wheel_game.h"

namespace {

// A template mini-game loads its description and both its picture sets ahead; the other
// games hold nothing worth keeping.
bool PreloadTemplateGame(CBaseGame* game, TGame* record) {
    // The cast doubles as the type test: it gives null for a game of an unrelated class and for a
    // null game, while a class derived from CTemplateMiniGame passes.
    auto* templateGame = dynamic_cast<CTemplateMiniGame*>(game);
    // The && stops at a failed cast, so record is read for template games alone and must not be
    // null for them. False can mean either another kind of game or a description that did not
    // load.
    return templateGame != nullptr && templateGame->LoadDescription(record->path.c_str());
}

}  // namespace

// MakeGame is instantiated with the class itself, so a new game needs its header included above as
// well as a line here.
void RegisterMiniGameClasses() {
    // The ids run up to 73 with gaps: 6 to 9, 25 and 48 get no class here. Leave the gaps when
    // adding a game, because renumbering would make an id stored elsewhere select a different
    // class.
    RegisterGameClass(5, MakeGame<CPuzzleGame>);
    RegisterGameClass(10, MakeGame<CTag>);
    RegisterGameClass(11, MakeGame<CFindWords>);
    RegisterGameClass(12, MakeGame<CReadWords>);
    RegisterGameClass(13, MakeGame<CClassicPuzzle>);
    RegisterGameClass(14, MakeGame<CMatch3>);
    RegisterGameClass(15, MakeGame<CFindPairMiniGame>);
    RegisterGameClass(16, MakeGame<CMemoryGame>);
    RegisterGameClass(17, MakeGame<COpenSafeGame>);
    RegisterGameClass(18, MakeGame<CObjectActionGame>);
    RegisterGameClass(19, MakeGame<CStrangePuzzleGame>);
    RegisterGameClass(20, MakeGame<CCollectRightGame>);
    RegisterGameClass(21, MakeGame<CPressButtonsGame>);
    RegisterGameClass(22, MakeGame<CAddsCorrect>);
    RegisterGameClass(23, MakeGame<CMagicCircles>);
    RegisterGameClass(24, MakeGame<CSwapCounters>);
    RegisterGameClass(26, MakeGame<COpenDoorGame>);
    RegisterGameClass(27, MakeGame<COpenLockGame>);
    RegisterGameClass(28, MakeGame<CHeightControlGame>);
    RegisterGameClass(29, MakeGame<CNotePadGame>);
    RegisterGameClass(30, MakeGame<CSuperMagicCircles>);
    RegisterGameClass(31, MakeGame<CEnergyChain>);
    RegisterGameClass(32, MakeGame<CStoneLines>);
    RegisterGameClass(33, MakeGame<CLocker>);
    RegisterGameClass(34, MakeGame<CMaze>);
    RegisterGameClass(35, MakeGame<CDoorGarden>);
    RegisterGameClass(36, MakeGame<CClock>);
    RegisterGameClass(37, MakeGame<CTable>);
    RegisterGameClass(38, MakeGame<CBasRelief>);
    RegisterGameClass(39, MakeGame<CLockGate>);
    RegisterGameClass(40, MakeGame<CBarnGate>);
    RegisterGameClass(41, MakeGame<CGears>);
    RegisterGameClass(42, MakeGame<CDoorAdel>);
    RegisterGameClass(43, MakeGame<CRevertXO>);
    RegisterGameClass(44, MakeGame<CPaletteFlower>);
    // Not to be confused with CKeyGame, a separate class under id 61.
    RegisterGameClass(45, MakeGame<CKeys>);
    RegisterGameClass(46, MakeGame<CFlower>);
    RegisterGameClass(47, MakeGame<CSphere>);
    RegisterGameClass(49, MakeGame<CTrianglesGame>);
    RegisterGameClass(50, MakeGame<CImPrintsGame>);
    RegisterGameClass(51, MakeGame<CMixWellGame>);
    RegisterGameClass(52, MakeGame<CTatooGame>);
    RegisterGameClass(53, MakeGame<CChangeDisplayGame>);
    RegisterGameClass(54, MakeGame<CMedicalPuzzleGame>);
    RegisterGameClass(55, MakeGame<CCirclePuzzleGame>);
    RegisterGameClass(56, MakeGame<CPulseGame>);
    // The strange puzzle variants are classes of their own, so each has its own id: 19, 57 and 62.
    RegisterGameClass(57, MakeGame<CStrangePuzzleGameTryEdit>);
    RegisterGameClass(58, MakeGame<CTerminalGame>);
    RegisterGameClass(59, MakeGame<CBeerMixGame>);
    RegisterGameClass(60, MakeGame<CShiftItems>);
    RegisterGameClass(61, MakeGame<CKeyGame>);
    RegisterGameClass(62, MakeGame<CStrangePuzzleStaticPosGame>);
    RegisterGameClass(63, MakeGame<CGameBox>);
    RegisterGameClass(64, MakeGame<CWheelGame>);
    RegisterGameClass(65, MakeGame<CLockCodeGame>);
    RegisterGameClass(66, MakeGame<CLampLockGame>);
    RegisterGameClass(67, MakeGame<CSensorsGame>);
    RegisterGameClass(68, MakeGame<CSquaersGame>);
    RegisterGameClass(69, MakeGame<CMirrorGame>);
    RegisterGameClass(70, MakeGame<CGetDirectionsGame>);
    RegisterGameClass(71, MakeGame<CScalesGame>);
    RegisterGameClass(72, MakeGame<CColorBallsGame>);
    RegisterGameClass(73, MakeGame<CJapanseCrosswordGame>);
    // The lambda names CWorldObject* as its return type so that the hook deals in the base class.
    // Each call allocates a new tile and returns a bare pointer, which leaves its lifetime to
    // whoever called the hook.
    g_worldObjectManager.match3TileMaker = []() -> CWorldObject* { return new CMatch3WorldObject; };
    // One preloader covers all the ids above, which is why it has to test the class of the game it
    // receives.
    RegisterGamePreloader(PreloadTemplateGame);
}
