// The sub-game window: a game of the sub-location opened over the scene (a mini-game or a
// close view), drawn into "MiniGameTexture1", with its close and skip buttons, its fades and
// the results a finished child gives back to the game that opened it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/mouse.h"
#include "data/records/game_desc.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_helpers.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/button.h"
#include "gui/globals.h"
#include "gui/text.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/scene_scroller.h"
#include "services/media/sprite_drawing.h"
#include "services/render_targets.h"

namespace {

constexpr int kMatch3GameType = 14;
constexpr int kShiftDescriptionGameType = 18;
constexpr float kOpaque = 255.0f;
constexpr float kSettleSeconds = 100.0f;
constexpr float kParentStepSeconds = 0.1f;

TLocationState* SubLocationState() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return nullptr;
    }
    auto& states = profile->progress.locationStates;
    const auto found = states.find(g_currentSubLocationNumber);
    return found == states.end() ? nullptr : &found->second;
}

std::string TextOf(const std::map<int32_t, std::string>& texts, int game) {
    const auto found = texts.find(game);
    return found == texts.end() ? std::string() : found->second;
}

// A record whose four scene texts are the stored text.
TLocationState StateWithText(const std::string& text) {
    TLocationState state;
    state.stateText1 = state.stateText2 = state.stateText3 = state.stateText4 = text;
    return state;
}

// The live child games of the current record, by game number. A copy: a step may close one.
std::vector<TGame*> LiveChildRecords() {
    std::vector<TGame*> children;
    if (g_currentGameRecord == nullptr) {
        return children;
    }
    for (const auto& [number, child] : g_currentGameRecord->childGames) {
        if (child != nullptr && child->liveGame != nullptr) {
            children.push_back(child);
        }
    }
    return children;
}

// The child goes, its fields and objects with it; in bulk, so its one-shot sounds stop.
void DeleteChild(TGame& record) {
    CBaseGame* game = record.liveGame;
    g_bulkDeleteInProgress = true;
    DeleteGame(game);
    g_bulkDeleteInProgress = false;
    record.liveGame = nullptr;
}

// Whether the game brings a picture of its window: its frame, its canvas or its icon. A
// window without one is only as large as what its game draws.
bool HasWindowPicture(CBaseGame& game) {
    hgeSprite* icon = nullptr;
    hgeVector at;
    return game.m_windowBackSprite != nullptr || game.m_canvasSprite != nullptr ||
           game.m_canvasPlaySprite != nullptr || game.GetIcon(&icon, &at);
}

bool IsMatch3(const CBaseGame* game) {
    return game != nullptr && game->GetSpecialGameKind() == 1;
}

// The mode buttons fade with the board that shows them: a board on the screen fades them out
// as a window opens over it, a board in the window fades them in and out with the window.
// Mended: a board in the window had them drawn at alpha 0, so its way to another mode could
// not be seen while its buttons still took clicks.
int Match3ButtonsAlpha(bool match3OnScreen) {
    if (match3OnScreen) {
        return static_cast<int>(kOpaque - g_subGameWindowAlpha);
    }
    const std::vector<TGame*> children = LiveChildRecords();
    const bool inWindow = std::ranges::any_of(children, [](const TGame* child) { return IsMatch3(child->liveGame); });
    return inWindow ? static_cast<int>(g_subGameWindowAlpha) : 0;
}

bool Covers(const DrawnArea& area, const hgeVector& p) {
    return area.minX <= p.x && p.x <= area.maxX && area.minY <= p.y && p.y <= area.maxY;
}

void PlaceButton(const char* name, const hgeVector& at, bool enabled) {
    if (CBaseGui* button = HudControl(name)) {
        button->SetEnabled(enabled);
        button->SetVisible(true);
        button->SetPosV(at);
    }
}

void SetButtonAlpha(CBaseGui* button, float alpha) {
    if (button != nullptr) {
        button->SetAlpha(static_cast<int>(alpha));
    }
}

hgeSprite* LocationSprite(const std::string& name) {
    return g_locationResources != nullptr && !name.empty() ? g_locationResources->GetSprite(name.c_str()) : nullptr;
}

// The window's sprites, positions and canvas flags from the sub-game's block.
void ApplyWindowBlock(CBaseGame& game, const TSubGameBlock& block) {
    game.m_windowBackSprite = LocationSprite(block.back_spt);
    game.m_canvasSprite = LocationSprite(block.back_over_spt);
    game.m_canvasPlaySprite = LocationSprite(block.back_over_mg_special_spt);
    game.m_blurBackSprite = LocationSprite(block.blur_back_spt);
    game.m_windowPos = block.window_pos;
    game.m_canvasPos = block.canvas_pos;
    game.m_canvasOnFirstFrame = block.canvas_first_frame;
    game.m_canvasOnPlayFrame = block.canvas_first_game;
    game.m_canvasOnLastFrame = block.canvas_last_frame;
}

void ApplyChildRecord(CBaseGame& game, TGame& record) {
    game.SetOwner(&record);
    game.m_gameParams = record.game_params;
    game.m_subGames = record.subgames;
    game.m_isSubGame = record.sub_game;
    game.m_description = record.game_desc_local;
    game.SetIdentity(g_location.TechName, g_currentSubLocationNumber, record.n);
    // A child find game with its own "finds" lists them while its window is open.
    if (auto* find = dynamic_cast<CFindObject*>(&game); find != nullptr && !game.GetGameParam("finds").empty()) {
        find->m_registerGlobals = true;
    }
}

void ShowPlaceDescription(const TGame& record) {
    CBaseGui* place = HudChild("place_desc");
    if (place == nullptr) {
        return;
    }
    if (auto* text = dynamic_cast<CText*>(place)) {
        text->SetText(L"");
    }
    place->SetVisible(!record.set_second_font);
    place->SetPosV(place->home_pos + record.set_text_delta);
}

void ClearSearchList() {
    if (CBaseListBox* list = HudSearchList()) {
        list->ClearItems();
    }
}

// The base picture of the window: its background sprite at the window's picture position.
void DrawWindowBack(const CBaseGame& game) {
    if (game.m_windowBackSprite == nullptr) {
        return;
    }
    const uint32_t colour = WhiteWithAlpha(static_cast<int>(g_subGameWindowAlpha));
    DrawSpriteAt(game.m_windowBackSprite, game.m_windowPos, 0.0f, game.m_scale, game.m_scale, &colour);
}

// The child shows its top or its inside view, each a scene of its own.
bool OnOwnView(const TGame& record) {
    const int frame = GetGameFrame(record.n);
    return (frame == kTopFrame && !record.path_top.empty()) || (frame == kInsideFrame && !record.path_inside.empty());
}

void SetEnabledIfPresent(CBaseGui* control, bool enabled) {
    if (control != nullptr) {
        control->SetEnabled(enabled);
    }
}

void DrawChild(CBaseGame& game, const TGame& record) {
    const int frame = GetGameFrame(record.n);
    const bool top = !record.path_top.empty();
    const bool inside = !record.path_inside.empty();
    const bool match3OnPlay = record.game_type == kMatch3GameType && frame == kPlayFrame;
    DrawWindowBack(game);
    const bool ownViewScene = (frame == kTopFrame && top && !record.path.empty()) || (frame == kInsideFrame && inside);
    if (!ownViewScene && !match3OnPlay) {
        game.RenderBackground();
    }
    game.RenderMain();
    if ((frame == kTopFrame && top) || (frame == kInsideFrame && inside) || (!top && !inside)) {
        g_worldObjectManager.RenderObjects(&game);
    }
    if (game.HasSearchList()) {
        g_worldObjectManager.RenderObjects(&game);
    }
    if (match3OnPlay) {
        game.RenderBackground();
    }
}

}  // namespace

bool CHidingObjectsGame::HasOpenSubGame() {
    return !LiveChildRecords().empty();
}

void CHidingObjectsGame::DeleteChildGames() {
    for (TSubLocation& sub : g_location.Location) {
        for (TGame& game : sub.Games) {
            for (auto& [number, child] : game.childGames) {
                if (child != nullptr && child->liveGame != nullptr) {
                    DeleteChild(*child);
                }
            }
            game.childGames.clear();
        }
    }
}

void CHidingObjectsGame::OpenSubGame(int gameNumber, const TSubGameDesc* desc, int modal) {
    if (g_currentSubLocation == nullptr || g_currentGameRecord == nullptr) {
        return;
    }
    g_subGameWaitTimer = 0.0f;
    m_subGameFinished = false;
    TGame* record = FindGameDesc(g_currentSubLocation->Games, gameNumber);
    if (record == nullptr) {
        g_hge->System_Log("Sub-game window: sub-location %d has no game %d", g_currentSubLocationNumber, gameNumber);
        return;
    }
    // Every open makes the child again from its stored state: a live one is let go first.
    if (record->liveGame != nullptr) {
        StoreSubGameStates(-1);
        DeleteChild(*record);
    }
    CBaseGame* child = CreateGame(record->game_type);
    if (child == nullptr) {
        g_hge->System_Log("Sub-game window: game %d has type %d, which makes no game", gameNumber, record->game_type);
        return;
    }
    g_hge->System_Log("Sub-game window: game %d opens over game %d", gameNumber, g_currentGameRecord->n);
    SaveParentList();
    // The child's tutorial, if any, is loaded with its state; the scene's comes back on close.
    g_hintBehavior.Clear();
    child->m_modal = modal != 0;
    child->m_resultsApplied = false;
    m_subGameClosing = false;
    m_panelSwitchTimer = 0.0f;
    g_currentGameRecord->childGames[gameNumber] = record;
    record->liveGame = child;
    CloseOpenDrawer();
    ApplyChildRecord(*child, *record);
    ShowPlaceDescription(*record);
    RestoreChild(*child, *record);
    // The window's sprites are taken shared, with no purge before: a purge would free the
    // unshared sprites of games still live (see the closing state).
    if (desc != nullptr) {
        ApplyWindowBlock(*child, desc->sub_game_block);
        PlaceButton("CloseMiniWindowBtn", desc->sub_game_block.window_pos + desc->sub_game_block.button_delta, false);
        const CProfile* profile = g_profileManager.GetCurrentProfile();
        PlaceButton("SkipMiniWindowBtn", desc->sub_game_block.button_skip_delta,
                    profile != nullptr && profile->settings.assistFlag3);
    }
    InitChild(*child, *record);
    PlayHudSound("mini_game_open");
    g_worldObjectManager.DestroyUnlinkedObjects(child);
    StoreSubGameStates(-1);
    ShowChildDescription(*child, *record);
    DrawObjectsOnce(child);
    RefreshSearchList(child, false);
    if (const auto* find = dynamic_cast<const CFindObject*>(child); find == nullptr || !find->m_registerGlobals) {
        PutParentListBack();
    }
    g_hintStartedGame = gameNumber;
    // The tutorial sees the opened game at once, not a frame later behind the window.
    g_hintBehavior.UpdateOnce();
}

// The child's stored state (main and frame) when the profile has a record of the sub-location;
// otherwise, or when neither is taken, its scene from the record.
void CHidingObjectsGame::RestoreChild(CBaseGame& child, TGame& record) {
    TLocationState main;
    TLocationState frame;
    child.m_timeLimitSeconds = record.level_time;
    if (TLocationState* saved = SubLocationState()) {
        child.m_timeLimitSeconds = 0;
        static_cast<void>(g_hintBehavior.Load(record.hint_path_name, record.hint_path_res, &child));
        main = StateWithText(TextOf(saved->gameStateTexts, record.n));
        frame = StateWithText(TextOf(saved->storedStateTexts, record.n));
        if (!saved->gameValues2.contains(record.n)) {
            saved->gameValues2[record.n] = kTopFrame;
            if (record.path_top.empty()) {
                AdvanceGameFrame(record.n);
            }
        }
    }
    // A mini-game reads its description in Activate even without a stored text; a find game
    // without one loads its scene from the record.
    const bool activate = child.IsMiniGame() || !main.stateText1.empty();
    const bool restored = activate && child.Activate(&main, true);
    const bool frameRestored = !frame.stateText1.empty() && child.ActivateFrame(&frame, true);
    const int at = GetGameFrame(record.n);
    if (!restored && !frameRestored) {
        if (!child.LoadSceneFromGame(&record)) {
            g_hge->System_Log("Sub-game window: the scene \"%s\" of game %d could not be loaded", record.path.c_str(),
                              record.n);
        }
    } else if (restored && !frameRestored && at == kTopFrame) {
        child.LoadTopScene();
        if (!record.game_desc_local_top.empty()) {
            child.SetDescription(record.game_desc_local_top);
        }
    } else if (restored && !frameRestored && at == kPlayFrame) {
        child.LoadInsideScene();
        if (!record.game_desc_local_inside.empty()) {
            child.SetDescription(record.game_desc_local_inside);
        }
    }
    if (at == kInsideFrame) {
        child.SetFinished(0);
        ClearSearchList();
    }
}

void CHidingObjectsGame::InitChild(CBaseGame& child, const TGame& record) {
    if (GetGameFrame(record.n) == kInsideFrame) {
        child.Reinit();
    } else {
        child.Init();
        if (child.UsesCheckButton()) {
            child.SetCompletedFlag(0);
        }
    }
}

// A shift game or a description game shows its description beside the search list.
void CHidingObjectsGame::ShowChildDescription(CBaseGame& child, const TGame& record) {
    auto* place = dynamic_cast<CText*>(HudChild("place_desc"));
    if (place == nullptr || record.game_desc_local.empty() ||
        (!child.IsShiftMode() && record.game_type != kShiftDescriptionGameType)) {
        return;
    }
    ShowSearchList(false, false);
    place->SetVisible(true);
    place->SetText(g_localizationTable.Localize(record.game_desc_local.c_str()));
}

// The parent's search list is kept while the window is open; a child with a list of its own
// (which it may fill in its first frames) shows that one until the window closes.
void CHidingObjectsGame::SaveParentList() {
    m_parentListItems.clear();
    m_parentListSaved = false;
    if (CBaseListBox* list = HudSearchList()) {
        m_parentListItems.assign(list->items.begin(), list->items.end());
        m_parentListSaved = true;
    }
}

void CHidingObjectsGame::PutParentListBack() {
    CBaseListBox* list = HudSearchList();
    if (list == nullptr || !m_parentListSaved || m_parentListItems.empty()) {
        return;
    }
    list->items.assign(m_parentListItems.begin(), m_parentListItems.end());
    m_parentListSaved = false;
}

void CHidingObjectsGame::RestoreParentList() {
    CBaseListBox* list = HudSearchList();
    if (list == nullptr || !m_parentListSaved) {
        return;
    }
    list->items.assign(m_parentListItems.begin(), m_parentListItems.end());
    m_parentListSaved = false;
}

// The window's game leaves nothing of its own on the HUD: the description in the list's place
// goes back to the game under it, and a match-3 board's turn buttons and moves left go with
// the board. On a
// screen without tabs the list of a scene without a description shows again (the window's
// words hid it, and no tab brings it back).
void CHidingObjectsGame::RestoreParentHud() {
    auto* place = dynamic_cast<CText*>(HudChild("place_desc"));
    if (place != nullptr && g_currentGame != nullptr) {
        const std::string& key = g_currentGame->m_description;
        place->SetText(key.empty() ? std::wstring() : g_localizationTable.Localize(key.c_str()));
        CBaseGui* list = HudChild("list_game");
        if (key.empty() && list != nullptr && g_currentGame->HasSearchList() &&
            HudControl("SearchListBtn") == nullptr) {
            list->SetVisible(true);
        }
    }
    for (const char* name : {"left_rotate_btn", "right_rotate_btn", "clicks_text", "clicks_text2"}) {
        ShowControl(HudControl(name), false);
    }
    // A board in the window took its mode buttons with it; a board on the screen keeps its own.
    if (!IsMatch3(g_currentGame)) {
        ShowMatch3ModeButtons(false);
    }
}

void CHidingObjectsGame::CloseSubGame() {
    if (m_subGameFinished) {
        return;
    }
    m_subGameCloseTimer = 0.0f;
    if (g_currentGameRecord == nullptr) {
        return;
    }
    StoreSubGameStates(-1);
    SettleSubGames(true);
    // What the settle left open has its state stored: the next open makes it again from that.
    for (TGame* record : LiveChildRecords()) {
        DeleteChild(*record);
    }
    if (g_currentGame != nullptr) {
        g_currentGame->OnLeave();
    }
    if (!g_currentGameRecord->sub_game) {
        ShowSearchList(true, false);
        ShowScenesListAgain();
    }
    ResetTemplateButton();
    RestoreParentList();
    // Left by Close or a click outside, the window's game takes its HUD with it, as a solved
    // one's does: a board's moves left stood on over the scene.
    RestoreParentHud();
    m_subGameFinished = false;
}

void CHidingObjectsGame::SettleSubGames(bool finishAll) {
    for (TGame* record : LiveChildRecords()) {
        CBaseGame* game = record->liveGame;
        if (game->m_resultsApplied) {
            if (finishAll) {
                game->Update(kSettleSeconds);
                DeleteChild(*record);
            }
            continue;
        }
        bool completed = game->IsCompleted();
        bool mayFinish = game->CanFinish();
        if (!IsGameOnPlayFrame(game) && game->HasSearchObjects()) {
            FastForwardWaitingObjects(game, finishAll);
            completed = completed || game->IsCompleted();
            mayFinish = mayFinish || game->CanFinish();
        }
        if (completed && mayFinish && !m_subGameFinished) {
            if (g_currentGame != nullptr) {
                g_currentGame->OnChildGameFinished(std::to_string(record->n));
            }
            ApplyChildGameResults(game);
            game->m_resultsApplied = true;
            if (finishAll) {
                DeleteChild(*record);
            }
        }
    }
    UpdateParentOnItsList(kParentStepSeconds);
}

// The list on the panel may be the open window's (a word search's words): the scene's game
// steps against its own, or it would read the window's list as its own all found.
void CHidingObjectsGame::UpdateParentOnItsList(float seconds) {
    if (g_currentGame == nullptr) {
        return;
    }
    CBaseListBox* list = HudSearchList();
    if (list == nullptr || !m_parentListSaved) {
        g_currentGame->Update(seconds);
        return;
    }
    const std::vector<CListBoxBaseElement> windowItems(list->items.begin(), list->items.end());
    list->items.assign(m_parentListItems.begin(), m_parentListItems.end());
    g_currentGame->Update(seconds);
    m_parentListItems.assign(list->items.begin(), list->items.end());
    list->items.assign(windowItems.begin(), windowItems.end());
}

void CHidingObjectsGame::ApplyChildGameResults(CBaseGame* game) {
    TGame* record = game != nullptr ? game->m_owner : nullptr;
    if (record == nullptr) {
        return;
    }
    for (const TActivateObj& entry : record->activated_objects) {
        CBaseGame::ApplyActivatedObject(entry.game_n, entry.type);
    }
    for (const TActivateObj& entry : record->iterated_objects) {
        CBaseGame::ApplyIteratedObject(entry.game_n, entry.type, entry.special_iter);
    }
    for (const TActivateObj& entry : record->accepted_objects) {
        CBaseGame::ApplyAcceptedObject(entry.game_n, entry.type);
    }
    // Once: a second settle of the same child finds nothing left to give.
    record->activated_objects.clear();
    record->iterated_objects.clear();
    record->accepted_objects.clear();
}

void CHidingObjectsGame::AdvanceSubGameFrame(CBaseGame* game) {
    if (game == nullptr || game->m_owner == nullptr) {
        return;
    }
    game->SetCompletedFlag(1);
    AdvanceGameFrame(game->m_owner->n);
    m_advanceFrameRequested = false;
    game->SetFinished(0);
    g_worldObjectManager.UnregisterGame(game);
    game->LoadInsideScene();
    const float dt = g_hge->Timer_GetDelta();
    game->UpdateEffects(dt);
    game->Update(dt);
    game->SetCompletedFlag(1);
    ClearSearchList();
    RefreshSearchList(game, false);
}

void CHidingObjectsGame::StoreSubGameStates(int exceptGame) {
    TLocationState* saved = SubLocationState();
    if (saved == nullptr) {
        return;
    }
    for (TGame* record : LiveChildRecords()) {
        CBaseGame* game = record->liveGame;
        game->m_scale = 1.0f;
        DrawObjectsOnce(game);
        TLocationState main;
        TLocationState frame;
        const bool mainStored = game->StoreState(&main);
        const bool frameStored = game->StoreStateChecked(&frame);
        if (IsGameOnPlayFrame(game)) {
            std::erase_if(g_storedGameScenes, [record](const StoredGameScene& scene) { return scene.game == record->n; });
        }
        // A game that could not give its state keeps the one stored before, so nothing the
        // player did there is lost.
        if (record->n == exceptGame) {
            saved->gameStateTexts[record->n].clear();
            saved->storedStateTexts[record->n].clear();
        } else {
            if (mainStored) {
                saved->gameStateTexts[record->n] = main.stateText1;
            }
            if (frameStored) {
                saved->storedStateTexts[record->n] = frame.stateText1;
            }
        }
        game->m_scale = m_childScale;
    }
}

// The objects take the window's scale and alpha as drawn before their state is taken. They
// are drawn into the window's picture, which its next frame draws anew.
void CHidingObjectsGame::DrawObjectsOnce(CBaseGame* game) {
    if (m_miniGameTarget == nullptr || m_miniGameTarget->target == nullptr ||
        !g_hge->Gfx_BeginScene(m_miniGameTarget->target)) {
        return;
    }
    const CameraAtOrigin origin;
    g_worldObjectManager.RenderObjects(game, static_cast<int>(g_subGameWindowAlpha));
    g_hge->Gfx_EndScene();
}

void CHidingObjectsGame::RenderSubGameWindow() {
    const CameraAtOrigin origin;
    bool windowOpen = false;
    const float windowAlpha = g_subGameWindowAlpha;
    if (m_miniGameTarget != nullptr && m_miniGameTarget->target != nullptr &&
        g_hge->Gfx_BeginScene(m_miniGameTarget->target)) {
        g_hge->Gfx_Clear(0x00000000);
        g_subGameWindowAlpha = kOpaque;
        for (TGame* record : LiveChildRecords()) {
            CBaseGame* game = record->liveGame;
            if (game->IsRunning()) {
                game->RenderUnderlay();
                continue;
            }
            windowOpen = windowOpen || !game->IsJustCompleted();
            DrawChild(*game, *record);
        }
        g_subGameWindowAlpha = windowAlpha;
        g_hge->Gfx_EndScene();
    } else {
        windowOpen = HasOpenSubGame();
    }
    const bool match3 = IsMatch3(g_currentGame);
    SetMatch3ButtonsAlpha(Match3ButtonsAlpha(match3));
    for (const char* name : {"CloseMiniWindowBtn", "SkipMiniWindowBtn"}) {
        SetButtonAlpha(HudControl(name), g_subGameWindowAlpha);
    }
    // A board in the window turns with buttons that fade with it; a board on the screen keeps its own.
    for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
        if (!match3) {
            SetButtonAlpha(HudControl(name), g_subGameWindowAlpha);
        }
    }
    SetButtonAlpha(m_resetButton, g_subGameWindowAlpha);
    FadeSubGameWindow(windowOpen || HasOpenSubGame());
}

// The window's alpha follows the requests at mini_window_coeff_open per second.
void CHidingObjectsGame::FadeSubGameWindow(bool windowOpen) {
    const float speed = g_gameParams.mini_window_coeff_open;
    const bool waitOver = g_subGameWaitTimer <= 0.0f;
    if (m_windowFadeOut && waitOver) {
        if (!ApproachValue(&g_subGameWindowAlpha, 0.0f, speed)) {
            m_subGameCloseTimer = 0.0f;
            m_windowFadeOut = false;
        }
        return;
    }
    if (!m_closeRequested && !m_hideButtonsRequested) {
        if (waitOver) {
            ApproachValue(&g_subGameWindowAlpha, windowOpen ? kOpaque : 0.0f, speed);
        }
        if (!windowOpen) {
            SetEnabledIfPresent(HudControl("CloseMiniWindowBtn"), false);
            SetEnabledIfPresent(HudControl("SkipMiniWindowBtn"), false);
        }
        return;
    }
    if (!waitOver || ApproachValue(&g_subGameWindowAlpha, 0.0f, speed)) {
        return;
    }
    if (m_closeRequested) {
        CloseSubGame();
    }
    ShowControl(HudControl("CloseMiniWindowBtn"), false);
    ShowControl(HudControl("SkipMiniWindowBtn"), false);
    m_closeRequested = false;
    m_hideButtonsRequested = false;
}

void CHidingObjectsGame::HandleClickOutsideWindow(CBaseGame* game) {
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    const bool newPress = down && !m_mouseWasDown;
    // A board still moving its tiles takes no click, also none that would close its window.
    if (game == nullptr || !newPress || game->m_modal || m_notepadOpen || game->IsMouseOverHudButtons() ||
        !game->CanInteract()) {
        return;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    if (auto* skip = dynamic_cast<CButton*>(HudControl("SkipMiniWindowBtn"));
        skip != nullptr && skip->visible && skip->HitTestPixel(mouse.x, mouse.y, true)) {
        return;
    }
    if (game->IsMouseOverHud() && !IsMouseOverExitMask(game)) {
        return;
    }
    if (!HasWindowPicture(*game) && Covers(m_windowArea, mouse)) {
        return;
    }
    if (!g_modalDialogs.empty() && g_modalDialogs.back()->GetName() == "Get_Object") {
        return;
    }
    if (InventoryActionPending()) {
        return;
    }
    CWorldObject* waiting = nullptr;
    static_cast<void>(game->FindWaitingObject(&waiting));
    SettleSubGames(false);
    m_pendingClickObject = waiting;
    if (auto* current = dynamic_cast<CFindObject*>(g_currentGame)) {
        current->m_pendingSubGame = -1;
    }
    RequestWindowClose();
    g_subGameWaitTimer = 0.0f;
}

bool CHidingObjectsGame::UpdateSubGameClicks() {
    bool windowOpen = false;
    for (TGame* record : LiveChildRecords()) {
        HandleClickOutsideWindow(record->liveGame);
        windowOpen = true;
    }
    return windowOpen;
}

// A view counts only with its scene: a child whose stored frame names a view its record has
// no scene for takes its own update, or the game in the window would stand still.
void CHidingObjectsGame::UpdateChildGames(float dt) {
    if (!g_modalDialogs.empty() && g_modalDialogs.back()->GetName() != "Get_Object") {
        return;
    }
    const CameraAtOrigin origin;
    for (TGame* record : LiveChildRecords()) {
        CBaseGame* game = record->liveGame;
        if (OnOwnView(*record)) {
            game->UpdateMiniWindow(dt);
        } else if (!m_subGameClosing) {
            game->Update(dt);
        }
        game->UpdateEffects(dt);
    }
}

// While a finished child's window waits and fades, the child plays on: its top view through
// the window's update, any other frame through its own.
void CHidingObjectsGame::UpdateClosingChildGames(float dt) {
    const CameraAtOrigin origin;
    for (TGame* record : LiveChildRecords()) {
        CBaseGame* game = record->liveGame;
        if (GetGameFrame(record->n) == kTopFrame && !record->path_top.empty()) {
            game->UpdateMiniWindow(dt);
        } else {
            game->Update(dt);
        }
        game->UpdateEffects(dt);
    }
}

// A child that finished moves to its inside view, or its window goes into the closing state
// with its results given to the game that opened it.
void CHidingObjectsGame::CheckFinishedChildGames() {
    for (TGame* record : LiveChildRecords()) {
        CBaseGame* game = record->liveGame;
        const float dt = g_hge->Timer_GetDelta();
        if (m_advanceFrameRequested) {
            AdvanceSubGameFrame(game);
        } else if (m_subGameClosing) {
            game->SetCompletedFlag(1);
            m_subGameCloseTimer = 0.0f;
            // Only a list of the child's own goes: emptying the scene's list would complete it.
            if (m_parentListSaved) {
                ClearSearchList();
            }
            game->Update(dt);
            game->UpdateEffects(dt);
            game->SetCompletedFlag(1);
        }
        RefreshSearchList(game, false);
        const int frame = GetGameFrame(record->n);
        const bool views = !record->path_inside.empty() || !record->path_top.empty();
        const bool finished = (frame == kInsideFrame && m_subGameClosing) || frame > kInsideFrame ||
                              (!game->IsRunning() && game->IsJustCompleted()) || (m_subGameClosing && !views);
        TakeDebugFastSkip(frame);
        if (!finished) {
            continue;
        }
        if (frame == kPlayFrame && !record->path_inside.empty()) {
            AdvanceSubGameFrame(game);
            continue;
        }
        const bool wasClosing = m_subGameClosing;
        if (!(frame == kInsideFrame && m_subGameClosing)) {
            m_subGameCloseTimer = g_gameParams.wait_time_for_game_end;
            if (frame > kInsideFrame) {
                m_windowFadeOut = true;
            }
            PlayHudSound("mini_game_close");
            game->Update(dt);
            game->UpdateEffects(dt);
            if (!wasClosing && game->IsRunning() && frame <= kInsideFrame) {
                continue;
            }
        }
        FinishChildGame(*record, wasClosing);
        return;
    }
}

void CHidingObjectsGame::FinishChildGame(TGame& record, bool wasClosing) {
    CBaseGame* game = record.liveGame;
    // The skip button closes the window through the same settle as a solved game.
    g_hge->System_Log("Sub-game window: game %d is %s", record.n, wasClosing ? "skipped" : "finished");
    // The scene plays on while the window closes: its own list is back at once.
    RestoreParentList();
    ShowSearchList(true, false);
    ShowScenesListAgain();
    m_closingSubGame = game;
    ShowReceivedObject(&record, true, false);
    ApplyChildGameResults(game);
    game->m_resultsApplied = true;
    m_subGameFinished = true;
    if (!record.in_lab && g_currentGame != nullptr) {
        g_currentGame->OnChildGameFinished(std::to_string(record.n));
    }
    StoreSubGameStates(record.n);
    m_flowState = kFlowSubGameClosing;
    g_subGameWaitTimer = record.mini_game_wait_time;
    m_subGameCloseTimer = wasClosing ? 0.0f : g_gameParams.wait_time_for_game_end;
    m_subGameClosing = false;
}

void CHidingObjectsGame::UpdateSubGameClosing(float dt) {
    // The story's conversation covers the solved board: the window need not wait to show it.
    if (const CBaseGui* conversation = HudControl("dialog_dialogs"); conversation != nullptr && conversation->visible) {
        g_subGameWaitTimer = 0.0f;
    }
    SetEnabledIfPresent(HudControl("SkipMiniWindowBtn"), false);
    m_subGameClosing = true;
    g_sceneScroller.Update();
    g_subGameWaitTimer -= dt;
    if (!m_closeRequested && !m_hideButtonsRequested) {
        m_windowFadeOut = true;
    }
    if (g_currentGame != nullptr) {
        g_currentGame->Update(dt);
        g_currentGame->UpdateEffects(dt);
    }
    m_subGameCloseTimer -= dt;
    UpdateClosingChildGames(dt);
    UpdateSubGameClicks();
    if (g_subGameWaitTimer > 0.0f || m_subGameCloseTimer > 0.0f || g_subGameWindowAlpha > 0.0f) {
        return;
    }
    if (m_closingSubGame != nullptr && m_closingSubGame->m_owner != nullptr) {
        DeleteChild(*m_closingSubGame->m_owner);
    }
    m_closingSubGame = nullptr;
    // Mend: the objects' resources are not purged here. Their unshared sprites belong to
    // games still live (a template game takes its mask picture from them unshared, and the
    // scene's game or a game made ahead for a neighbour may be one): purged, those games would
    // keep freed sprites. The location's release purges them.
    m_subGameClosing = false;
    m_subGameFinished = false;
    ShowControl(HudControl("CloseMiniWindowBtn"), false);
    ShowControl(HudControl("SkipMiniWindowBtn"), false);
    if (g_currentGame != nullptr) {
        g_currentGame->OnLeave();
    }
    RestoreParentList();
    RefillSearchList(true);
    RestoreParentHud();
    RestoreSearchList();
    ShowScenesListAgain();
    m_flowState = kFlowPlay;
    ResetTemplateButton();
    // The window's game is gone: the tutorial of the game under it runs again, as after a
    // click outside.
    LoadHintBehavior();
}
