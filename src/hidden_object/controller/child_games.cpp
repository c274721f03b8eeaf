// What the controller asks of its child games (the games open in the sub-game window): the
// flights, the pending actions, the child on its play frame, the exit mask, the objects
// waiting in timed states, and the close and skip requests of the window's buttons.
#include <vector>

#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/profile_manager.h"

namespace {

constexpr float kForwardSeconds = 100.0f;
constexpr float kMaskAlphaThreshold = 0.5f;
// ShowMatch3ModeButtons and SetMatch3ButtonsAlpha both walk this list, so a name added here is
// shown, hidden and faded with the rest.
constexpr const char* kMatch3ModeButtons[] = {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"};

// Gathers the pointers into a list of its own, so the caller can advance objects without holding
// iterators into the manager's fields. The objects are not owned by the list.
std::vector<CWorldObject*> ObjectsOf(const CBaseGame* game) {
    std::vector<CWorldObject*> objects;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        if (field.owner == game) {
            objects.insert(objects.end(), field.objects.begin(), field.objects.end());
        }
    }
    return objects;
}

// A waiting object on its last state has nowhere to go: it stays where it is.
bool WaitsWithStatesLeft(const CWorldObject& object) {
    const THidingObjectDesc* desc = object.GetDescriptor();
    // With three states, indices 0 and 1 pass and 2 fails. The size is cast to int to keep the
    // comparison signed; an empty state list gives 0, so index 0 fails too.
    return object.GetStateMode() == kModeWaitTime && desc != nullptr &&
           object.stateIndex + 1 < static_cast<int>(desc->states.size());
}

bool ChildWithInsideViewSolved() {
    if (g_currentGameRecord == nullptr) {
        return false;
    }
    for (const auto& [number, child] : g_currentGameRecord->childGames) {
        if (child != nullptr && child->liveGame != nullptr && !child->path_inside.empty() &&
            GetGameFrame(child->n) == 2 && child->liveGame->IsJustCompleted()) {
            return true;
        }
    }
    return false;
}

// A dialog that HudControl does not find counts as disabled.
bool DialogEnabled(const char* name) {
    const CBaseGui* dialog = HudControl(name);
    return dialog != nullptr && dialog->enable;
}

}  // namespace

// The list is built anew on each call and holds no null, so callers use its entries unchecked. It
// keeps the order of childGames, which decides which child wins where a caller takes the first or
// last match.
std::vector<CBaseGame*> LiveChildGames() {
    std::vector<CBaseGame*> games;
    if (g_currentGameRecord == nullptr) {
        return games;
    }
    for (const auto& [number, child] : g_currentGameRecord->childGames) {
        if (child != nullptr && child->liveGame != nullptr) {
            games.push_back(child->liveGame);
        }
    }
    return games;
}

// The current game is checked apart from the list, which holds only the children of its record.
// RenderOverlay draws the flights of both.
bool CHidingObjectsGame::HasFlyingObjects() {
    if (g_currentGame != nullptr && !g_currentGame->m_flyingObjects.empty()) {
        return true;
    }
    for (const CBaseGame* child : LiveChildGames()) {
        if (!child->m_flyingObjects.empty()) {
            return true;
        }
    }
    return false;
}

// The first match in childGames order wins; null means that no live child is on its play frame.
CBaseGame* CHidingObjectsGame::FindPlayingChildGame() {
    for (CBaseGame* child : LiveChildGames()) {
        if (IsGameOnPlayFrame(child)) {
            return child;
        }
    }
    return nullptr;
}

void CHidingObjectsGame::ResetPlayingChildGame() {
    if (CBaseGame* child = FindPlayingChildGame()) {
        child->ResetToStart();
    }
}

// Besides answering, this sets the game's translate-arrow flag. The early returns leave the flag
// as it was.
bool CHidingObjectsGame::IsMouseOverExitMask(CBaseGame* game) {
    TGame* record = game != nullptr ? game->m_owner : nullptr;
    if (record == nullptr || g_locationResources == nullptr || g_currentGame == nullptr || record->mask_exit.empty() ||
        g_currentGame->IsMouseOverHudButtons()) {
        return false;
    }
    // The sprite is kept in the record after the first lookup. A lookup that gives null is tried
    // again on the next call.
    if (record->maskExitSprite == nullptr) {
        record->maskExitSprite = g_locationResources->GetSprite(record->mask_exit.c_str());
    }
    if (record->maskExitSprite == nullptr) {
        return false;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    // The mouse relative to the mask's corner: a mask at (100, 50) and a mouse at (130, 70) give
    // (30, 20).
    const hgeVector at = mouse - record->mask_exit_pos;
    game->SetTranslateArrow(true);
    const bool hit = HitTestSpritePixel(record->maskExitSprite, at, 0.0f, kMaskAlphaThreshold, false, false, 0, false,
                                        false);
    // Until the window's alpha reaches 255 a hit is still returned, but the flag stays true.
    if (hit && g_subGameWindowAlpha >= 255.0f) {
        game->SetTranslateArrow(false);
    }
    return hit;
}

// Each pass moves every waiting object one state on; it ends once none can move, so an
// object that waits on its last state cannot hold it for ever. The find game's advance
// already moves the object: a further AdvanceState would skip the next state unapplied and
// lose its gift, notebook entry or teleport.
void CHidingObjectsGame::FastForwardWaitingObjects(CBaseGame* game, bool updateGame) {
    if (game == nullptr) {
        return;
    }
    auto* find = dynamic_cast<CFindObject*>(game);
    // The flag is global and must be lowered on every way out; a return added inside the loop
    // would leave it raised.
    g_forcingWaitStates = true;
    for (bool moved = true; moved;) {
        moved = false;
        // The list is gathered again on each pass, so it follows what the earlier passes did to
        // the manager's fields.
        for (CWorldObject* object : ObjectsOf(game)) {
            if (!WaitsWithStatesLeft(*object)) {
                continue;
            }
            if (find != nullptr) {
                find->AdvanceObjectState(object);
            } else {
                object->AdvanceState(false);
            }
            object->Update(kForwardSeconds);
            moved = true;
        }
        // This also runs on the closing pass, where nothing moved, so the game is updated at least
        // once even if no object waits.
        if (updateGame) {
            game->Update(kForwardSeconds);
        }
    }
    g_forcingWaitStates = false;
}

// An item in the hand or a combination on its way keeps the window open.
bool CHidingObjectsGame::InventoryActionPending() {
    const auto* strip = dynamic_cast<const CMultiElement*>(g_inventoryPanel.control);
    // A held value of -1 is an empty hand, and a drag_state of 0 means no combination under way.
    return strip != nullptr && (strip->held != -1 || strip->drag_state != 0);
}

void CHidingObjectsGame::RequestWindowClose() {
    // In this case only the hiding of the buttons is requested: m_closeRequested, the wait timer
    // and the hint behavior stay untouched.
    if (ChildWithInsideViewSolved()) {
        m_hideButtonsRequested = true;
        return;
    }
    m_closeRequested = true;
    if (DialogEnabled("dialog_dialogs") || DialogEnabled("dialog_dialogs_obj")) {
        g_subGameWaitTimer = 0.0f;
    }
    LoadHintBehavior();
}

// Chooses between two outcomes: a live child with an inside view has its frame advanced, otherwise
// the window closes. Live children passed on the way have their rings synced and sounds stopped.
void CHidingObjectsGame::SkipSubGame() {
    bool found = false;
    if (g_currentGameRecord != nullptr) {
        for (const auto& [number, child] : g_currentGameRecord->childGames) {
            if (child != nullptr && child->liveGame != nullptr) {
                child->liveGame->SyncRings();
                child->liveGame->StopSounds();
                if (!child->path_inside.empty()) {
                    g_subGameWaitTimer = 0.0f;
                    found = true;
                    // Leaving here keeps the timer at 0; going on would overwrite it with the
                    // child's own wait time below.
                    break;
                }
            }
            // Children without a live game count here too. When no inside view is found, the last
            // child's time stands; with no children the timer keeps its value.
            if (child != nullptr) {
                g_subGameWaitTimer = child->mini_game_wait_time;
            }
        }
    }
    // Both request flags are written on either outcome, so a request left from before cannot
    // survive beside the new one.
    m_hideButtonsRequested = !found;
    if (!found) {
        m_subGameClosing = true;
    }
    m_advanceFrameRequested = found;
    PlayHudSound("skip_puzzle");
}

// Without a current profile or game record nothing is loaded. The result of Load is dropped on
// purpose, so callers learn nothing of a failure.
void CHidingObjectsGame::LoadHintBehavior() {
    if (g_profileManager.GetCurrentProfile() != nullptr && g_currentGameRecord != nullptr) {
        static_cast<void>(g_hintBehavior.Load(g_currentGameRecord->hint_path_name, g_currentGameRecord->hint_path_res,
                                              g_currentGame));
    }
}

void CHidingObjectsGame::ShowMatch3ModeButtons(bool visible) {
    for (const char* name : kMatch3ModeButtons) {
        ShowControl(HudControl(name), visible);
    }
}

void CHidingObjectsGame::SetMatch3ButtonsAlpha(int alpha) {
    for (const char* name : kMatch3ModeButtons) {
        SetControlAlpha(HudControl(name), alpha);
    }
}

void CHidingObjectsGame::ResetTemplateButton() {
    ShowControl(HudControl("template_btn"), false);
    if (auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control)) {
        strip->Refresh(false);
    }
}
