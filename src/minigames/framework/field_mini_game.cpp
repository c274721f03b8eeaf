/*
 * Runs a mini-game from its opening view through the puzzle to the world objects that follow it.
 * Update moves the gliding pieces until IsJustCompleted() holds, then RunObjectPhase takes over,
 * and once the objects are done m_fieldSolved is set. m_fieldPhase tells the two phases apart and
 * is cleared while the objects run. UpdateMiniWindow serves the top and inside views, whose scenes
 * come through LoadViewScene, and moves on from the top view when its objects are done.
 */
#include "minigames/framework/field_mini_game.h"

#include <cstdlib>

#include "core/debug_flags.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// The achievement kinds judged when the field is solved: "end" and "speed".
constexpr int kEndAchievements[] = {0, 5};

// The "place_desc" text is shown only when it says something.
void ShowPlaceDescription(CBaseGui* control) {
    if (const auto* text = dynamic_cast<const CText*>(control); text != nullptr) {
        control->SetVisible(!text->text.empty());
    }
}

void ShowButton(CBaseGui* button, bool on) {
    if (button != nullptr) {
        button->SetVisible(on);
        button->SetEnabled(on);
    }
}

}  // namespace

// In a destructor the virtual call stays in this class, so an override in a derived game does not
// run here. The emitters live in the particle manager and must be released by handle.
CFieldMiniGame::~CFieldMiniGame() {
    ReleaseMovingPieces();
    ReleaseCellSprites();
}

bool CFieldMiniGame::Init() {
    CObjectActionGame::Init();
    m_particleName = GetGameParam("particle");
    // atof gives 0 for text without a number, and the header's default of 500 is overwritten
    // either way.
    m_pieceSpeed = static_cast<float>(std::atof(GetGameParam("effect_coeff").c_str()));
    m_trailOffset = hgeVector(static_cast<float>(std::atof(GetGameParam("effect_dx").c_str())),
                              static_cast<float>(std::atof(GetGameParam("effect_dy").c_str())));
    if (CBaseGui* skip = g_guiManager.FindGui(kHiddenObjectLayer, "SkipMiniWindowBtn")) {
        const CProfile* profile = g_profileManager.GetCurrentProfile();
        skip->SetEnabled(profile != nullptr && profile->settings.assistFlag3 != 0);
        skip->SetVisible(true);
    }
    CBaseGui* place = m_rightMenu != nullptr ? m_rightMenu->FindChild("place_desc") : nullptr;
    if (auto* text = dynamic_cast<CText*>(place); text != nullptr) {
        text->SetText(g_localizationTable.Localize(m_description.c_str()));
        if (!text->text.empty()) {
            text->SetVisible(true);
        }
    }
    return true;
}

// A control once found is kept; one still null is looked for again on the next call, so a control
// built later than the game is picked up.
void CFieldMiniGame::CacheControls() {
    if (m_placeDescControl == nullptr && m_rightMenu != nullptr) {
        m_placeDescControl = m_rightMenu->FindChild("place_desc");
    }
    if (m_closeButton == nullptr) {
        m_closeButton = g_guiManager.FindGui(kHiddenObjectLayer, "CloseMiniWindowBtn");
    }
    if (m_skipButton == nullptr) {
        m_skipButton = g_guiManager.FindGui(kHiddenObjectLayer, "SkipMiniWindowBtn");
    }
}

void CFieldMiniGame::Update(float dt) {
    if (m_owner == nullptr) {
        return;
    }
    CacheControls();
    ShowPlaceDescription(m_placeDescControl);
    const bool windowClosing = g_hidingObjectsGame != nullptr && g_hidingObjectsGame->m_subGameClosing;
    // The object phase neither starts nor goes on while the window closes.
    if (!windowClosing && (IsJustCompleted() || !m_fieldPhase)) {
        if (!RunObjectPhase(dt)) {
            return;
        }
        m_fieldSolved = true;
        m_fieldPhase = true;
        return;
    }
    const int frame = GetGameFrame(m_owner->n);
    if (frame < 3 && !(frame == kInsideFrame && !m_owner->path_inside.empty()) && m_skipButton != nullptr) {
        m_skipButton->SetVisible(true);
    }
    MovePieces(dt);
    // The object phase returns above, so an item held during it stays on the pointer.
    DropHeldItem();
}

// The world objects after the solved field; true once they are done.
bool CFieldMiniGame::RunObjectPhase(float dt) {
    if (m_objectsDone) {
        return true;
    }
    ShowMiniWindowButtons(false);
    // m_fieldPhase is still set on the first pass only, so the prepared objects are applied once,
    // before the first update of the objects; clearing it below is what prevents a second time.
    if (m_fieldPhase) {
        ApplyPreObjects();
    }
    CObjectActionGame::Update(dt);
    m_fieldPhase = false;
    return m_objectsDone;
}

// A mini-game takes no inventory item: one held on the pointer goes back to the strip.
void CFieldMiniGame::DropHeldItem() {
    if (g_selectedInventoryItem.empty()) {
        return;
    }
    if (auto* strip = dynamic_cast<CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"))) {
        strip->held = -1;
        strip->drag_state = CMultiElement::kIdle;
    }
    g_selectedInventoryItem.clear();
}

void CFieldMiniGame::ShowMiniWindowButtons(bool skipVisible) {
    ShowButton(m_closeButton, true);
    ShowButton(m_skipButton, skipVisible);
}

void CFieldMiniGame::UpdateMiniWindow(float dt) {
    if (m_owner == nullptr) {
        return;
    }
    CacheControls();
    if (g_debugFlags.finishObjects) {
        g_worldObjectManager.UpdateStateCounters(this);
        g_debugFlags.finishObjects = false;
    }
    ShowPlaceDescription(m_placeDescControl);
    // The base step runs on every frame; the object step below runs only in a view that has a
    // scene path.
    CBaseGame::Update(dt);
    const int frame = GetGameFrame(m_owner->n);
    const bool onTop = frame == kTopFrame && !m_owner->path_top.empty();
    const bool inside = frame == kInsideFrame && !m_owner->path_inside.empty();
    if (!onTop && !inside) {
        return;
    }
    CObjectActionGame::Update(dt);
    // Only the top view leads on. The second update and Init then work on the advanced frame, and
    // Init is virtual, so a derived game's own setup runs too.
    if (m_objectsDone && frame != kInsideFrame) {
        AdvanceGameFrame(m_owner->n);
        CObjectActionGame::Update(dt);
        Init();
        // The play frame has a search list of its own (or none): the HUD shows it now.
        if (g_hidingObjectsGame != nullptr) {
            g_hidingObjectsGame->RefreshSearchList(this, true);
        }
    }
    ShowButton(m_closeButton, true);
    // Asks for the frame afresh, because the variable above still holds the one from before the
    // advance.
    if (!IsGameOnPlayFrame(this)) {
        ShowButton(m_skipButton, false);
    }
}

void CFieldMiniGame::CheckEndAchievements() {
    for (const int kind : kEndAchievements) {
        CheckAchievement(kind);
    }
}

void CFieldMiniGame::RenderBackground() {
    CObjectActionGame::RenderBackground();
    hgeSprite* icon = nullptr;
    hgeVector position;
    if (GetIcon(&icon, &position) && icon != nullptr) {
        const uint32_t colour = SceneDrawColour();
        DrawSpriteWorld(icon, position.x, position.y, 0.0f, 1.0f, 1.0f, &colour);
    }
}

bool CFieldMiniGame::CanFinish() {
    return AllObjectsInFinalState() && CFindObject::IsCompleted();
}

bool CFieldMiniGame::LoadSceneFromGame(TGame* record) {
    if (record == nullptr) {
        return false;
    }
    switch (GetGameFrame(record->n)) {
        case kTopFrame:
            static_cast<void>(LoadTopScene(record));
            break;
        case kPlayFrame:
            static_cast<void>(LoadInsideScene(record));
            break;
        default:
            break;
    }
    // A view without a scene of its own is no failure here; only a null record gives false.
    return true;
}

bool CFieldMiniGame::LoadTopScene(TGame* record) {
    return LoadViewScene(record, &TGame::path_top);
}

bool CFieldMiniGame::LoadInsideScene(TGame* record) {
    return LoadViewScene(record, &TGame::path_inside);
}

bool CFieldMiniGame::LoadViewScene(TGame* record, const std::string TGame::*path) {
    if (record == nullptr || (record->*path).empty()) {
        return false;
    }
    // A copy takes the view's path, so the game's record keeps its own.
    TGame view = *record;
    view.path = record->*path;
    view.scenePath = view.path;
    // The qualified call matters: a virtual one would come back to this class's LoadSceneFromGame
    // and recurse without end.
    return CFindObject::LoadSceneFromGame(&view);
}

bool CFieldMiniGame::IsCompletedOnFrame() {
    // On the play frame the puzzle decides; on the other frames the world objects and the search
    // do.
    return IsGameOnPlayFrame(this) ? IsCompleted() : CanFinish();
}

bool CFieldMiniGame::StoreStateChecked(TLocationState* record) {
    if (m_owner == nullptr || !(IsJustCompleted() || GetGameFrame(m_owner->n) == kTopFrame)) {
        return false;
    }
    return CFindObject::StoreState(record);
}

bool CFieldMiniGame::ActivateFrame(TLocationState* record, bool flag) {
    if (record == nullptr) {
        return false;
    }
    const bool activated = HasSceneText(*record) && CFindObject::Activate(record, flag);
    // StoreStateChecked writes a record off the top frame only when IsJustCompleted() held, so a
    // scene restored there means a solved puzzle.
    if (activated && m_owner != nullptr && GetGameFrame(m_owner->n) != kTopFrame) {
        SetCompletedFlag(1);
    }
    // Solved but with objects left: the cleared phase sends Update straight to the objects, and
    // RunObjectPhase does not apply the prepared objects again.
    if (IsJustCompleted() && !m_objectsDone) {
        m_fieldPhase = false;
    }
    return activated;
}

// A game never stored has no scene text: reading one would only log an empty document.
bool CFieldMiniGame::HasSceneText(const TLocationState& record) {
    return !record.stateText1.empty() || !record.stateText2.empty() || !record.stateText3.empty();
}

void CFieldMiniGame::ApplyPreObjects() {
    if (m_owner == nullptr) {
        return;
    }
    for (const TActivateObj& entry : m_owner->pre_activated_objects) {
        ApplyActivatedObject(m_owner->n, entry.type);
    }
    for (const TActivateObj& entry : m_owner->pre_iterated_objects) {
        ApplyIteratedObject(m_owner->n, entry.type, entry.special_iter);
    }
    for (const TActivateObj& entry : m_owner->pre_accepted_objects) {
        ApplyAcceptedObject(m_owner->n, entry.type);
    }
}
