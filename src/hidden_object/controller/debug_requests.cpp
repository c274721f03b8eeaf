// The developer keys of the hidden-object screen (only with "cheats_on"): the application's
// key pass raises one-frame requests (g_debugFlags), which the controller takes here and
// clears; F3 and F4 are read while held, as the solve key always was.
#include "core/debug_flags.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "gui/list_box.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/task_list.h"
#include "scenes/score_keeper.h"
#include "services/media/theora_object.h"
#include "vfs/virtual_file_system.h"

namespace {

// The engine's function keys start at F1.
constexpr int kChargeHintKey = HGEK_F1 + 2;
constexpr int kSolveKey = HGEK_F1 + 3;
constexpr float kDebugQuakeStrength = 2.0f;
constexpr int kSolvedBoardPoints = 300000;

// The development keys that reach into the data work only while no pack is in use.
bool DevelopmentKeysOn() {
    return g_cheatsOn && g_vfs != nullptr && !g_vfs->IsPackActive();
}

bool Taken(bool& request) {
    const bool raised = request;
    request = false;
    return raised;
}

// A board that can be solved at once (a match-3 or a jigsaw).
bool IsBoardGame(const TGame* record) {
    if (record == nullptr) {
        return false;
    }
    const std::string_view name = GameClassName(record->game_type);
    return name == "CMatch3" || name == "CClassicPuzzle";
}

}  // namespace

// F7 completes the first open task's first sub-action (and records it), M dresses and shows
// the location map again, N runs the menu button's handler, L shows the match-3 mode buttons.
// (I is the find game's give-item switch.)
void CHidingObjectsGame::TakeDebugRequests() {
    DebugFlags& flags = g_debugFlags;
    if (Taken(flags.f7) && !g_taskList.tasks.empty() && !g_taskList.tasks.front().sub_actions.empty()) {
        const TTask& task = g_taskList.tasks.front();
        CompleteTaskAction(task.name, task.sub_actions.front(), true);
    }
    if (Taken(flags.m)) {
        FillMapDialog();
    }
    if (Taken(flags.n)) {
        OpenMenu();
    }
    if (Taken(flags.l)) {
        ShowMatch3ModeButtons(true);
    }
}

// F1 leaves for the main menu, as the menu's own button does.
void CHidingObjectsGame::TakeDebugMenuRequest() {
    if (Taken(g_debugFlags.f1)) {
        OnBackToMenu();
    }
}

// F8 shakes the screen.
void CHidingObjectsGame::TakeDebugQuakeRequest() {
    if (Taken(g_debugFlags.f8)) {
        StartEarthquake(kDebugQuakeStrength);
    }
}

// F10 stops the hint's charge movies and the screen's video.
void CHidingObjectsGame::TakeDebugStopMovies() {
    if (Taken(g_debugFlags.f10)) {
        for (CTheoraObject* movie : {&m_hintChargeMovie, &g_hoVideo, &m_hintChargeMovie2}) {
            movie->Stop(false);
        }
    }
}

// F5, the skip request, skips a window's game on its play view as the window's skip button does.
void CHidingObjectsGame::TakeDebugFastSkip(int frame) {
    if (frame == kPlayFrame && Taken(g_debugFlags.f5)) {
        SkipSubGame();
    }
}

// F3, held, keeps the hint charged.
void CHidingObjectsGame::DebugChargeHint() {
    if (g_cheatsOn && g_hge->Input_GetKeyState(kChargeHintKey)) {
        g_hintTimer = g_gameParams.hint_charge_time;
    }
}

// F4 on a match-3 board or a jigsaw asks the game to solve itself and pays the points of a
// solved board, once per game.
void CHidingObjectsGame::DebugSolveBoard() {
    if (!DevelopmentKeysOn() || g_currentGame == nullptr || g_currentGame->m_debugSolve ||
        !IsBoardGame(g_currentGameRecord) || !g_hge->Input_GetKeyState(kSolveKey)) {
        return;
    }
    g_currentGame->m_debugSolve = true;
    g_scoreKeeper.score += kSolvedBoardPoints;
}

bool CHidingObjectsGame::DebugSolveKey() {
    const CBaseListBox* list = HudSearchList();
    if (!g_cheatsOn || list == nullptr || list->items.empty() || !g_hge->Input_GetKeyState(kSolveKey) ||
        g_fadingGame != nullptr || g_previousGame != nullptr || g_currentGame == nullptr) {
        return false;
    }
    g_currentGame->m_debugSolve = true;
    return true;
}
