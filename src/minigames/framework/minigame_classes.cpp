/*
 * Ties each mini-game type number to the function that makes its class, and hands over two further
 * hooks: one that preloads a template game's description and one that makes match-3 tiles.
 * MakeGame is passed and not called here, so RegisterMiniGameClasses has to run before the first
 * game of these types is wanted. PreloadTemplateGame receives a game already built and picks out
 * the template games by a cast, so one preloader serves all the types.
 */
#include "minigames/framework/minigame_classes.h"

#include "data/records/game_desc.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/game_factory.h"
#include "minigames/click_games/adds_correct.h"
#include "minigames/click_games/beer_mix_game.h"
#include "minigames/click_games/color_balls_game.h"
#include "minigames/click_games/get_directions_game.h"
#include "minigames/click_games/japanse_crossword_game.h"
#include "minigames/click_games/memory_game.h"
#include "minigames/click_games/mirror_game.h"
#include "minigames/click_games/sensors_game.h"
#include "minigames/click_games/terminal_game.h"
#include "minigames/dials_and_locks/circle_puzzle_game.h"
#include "minigames/dials_and_locks/imprints_game.h"
#include "minigames/dials_and_locks/key_game.h"
#include "minigames/dials_and_locks/lamp_lock_game.h"
#include "minigames/dials_and_locks/lock_code_game.h"
#include "minigames/dials_and_locks/magic_circles.h"
#include "minigames/dials_and_locks/open_safe_game.h"
#include "minigames/dials_and_locks/turning_maze.h"
#include "minigames/dials_and_locks/wheel_game.h"
#include "minigames/drag_games/collect_right_game.h"
#include "minigames/drag_games/game_box.h"
#include "minigames/drag_games/height_control_game.h"
#include "minigames/drag_games/open_lock_game.h"
#include "minigames/drag_games/pulse_game.h"
#include "minigames/drag_games/scales_game.h"
#include "minigames/drag_games/squares_game.h"
#include "minigames/drag_games/stone_lines.h"
#include "minigames/drag_games/strange_puzzle_variants.h"
#include "minigames/framework/object_action_game.h"
#include "minigames/framework/template_mini_game.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "minigames/press_games/change_display_game.h"
#include "minigames/press_games/medical_puzzle_game.h"
#include "minigames/press_games/mix_well_game.h"
#include "minigames/press_games/palette_flower.h"
#include "minigames/press_games/press_buttons_game.h"
#include "minigames/press_games/tatoo_game.h"
#include "minigames/press_games/triangles_game.h"
#include "minigames/scene_games/find_pair_mini_game.h"
#include "minigames/scene_games/revert_xo.h"
#include "minigames/scene_games/shift_items.h"
#include "minigames/template_puzzles/dragging_games.h"
#include "minigames/template_puzzles/switch_games.h"
#include "minigames/template_puzzles/turning_games.h"
#include "minigames/tile_puzzles/classic_puzzle.h"
#include "minigames/tile_puzzles/puzzle_game.h"
#include "minigames/tile_puzzles/swap_counters.h"
#include "minigames/tile_puzzles/tag.h"
#include "minigames/words/find_words.h"
#include "minigames/words/read_words.h"

namespace {

// A template mini-game loads its description and both its picture sets ahead; the other
// games hold nothing worth keeping. The template's own load, not the game's: what a game
// adds to it runs when the game is activated.
bool PreloadTemplateGame(CBaseGame* game, TGame* record) {
    // The cast gives null for a game not built on CTemplateMiniGame, and the test below then
    // answers false before the record is touched. For a template game the record must not be null,
    // since its path is read at once.
    auto* templateGame = dynamic_cast<CTemplateMiniGame*>(game);
    return templateGame != nullptr && templateGame->CTemplateMiniGame::LoadDescription(record->path.c_str());
}

}  // namespace

// The numbers are written out rather than counted, so lines may be added or moved without shifting
// any type. The list has gaps at 6 to 9, 25 and 48, and no number appears twice; a new class needs
// a number of its own here as well as its header above.
void RegisterMiniGameClasses() {
    RegisterGameClass(5, MakeGame<CPuzzleGame>);
    RegisterGameClass(10, MakeGame<CTag>);
    RegisterGameClass(11, MakeGame<CFindWords>);
    RegisterGameClass(12, MakeGame<CReadWords>);
    RegisterGameClass(13, MakeGame<CClassicPuzzle>);
    RegisterGameClass(14, MakeGame<CMatch3>);
    RegisterGameClass(15, MakeGame<CFindPairMiniGame>);
    RegisterGameClass(16, MakeGame<CMemoryGame>);
    RegisterGameClass(17, MakeGame<COpenSafeGame>);
    // The plain base class of CFieldMiniGame, registered as a game of its own: it runs world
    // objects but has none of the field's cells, swaps or puzzle phase.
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
    // Derives from the class of type 19, as type 62 does, so a change to CStrangePuzzleGame can
    // reach all three types.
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
    // Each call makes a new tile and passes the bare pointer on, so its lifetime is up to the
    // receiver. The return type is spelled out because deduction would give CMatch3WorldObject*
    // instead of the base pointer.
    g_worldObjectManager.match3TileMaker = []() -> CWorldObject* { return new CMatch3WorldObject; };
    // Registered once and not per type: for a game of another family it costs no more than the
    // failed cast.
    RegisterGamePreloader(PreloadTemplateGame);
}
