// The bottom panel of the hidden-object screen: the search-list arrangement (the list with
// its description and the two tabs) and the drawer arrangement (the inventory strip, opened
// and closed by "InventoryBtn2" or by the mouse), and the rules that move between them.
#include <algorithm>
#include <array>
#include <utility>

#include "core/localization_table.h"
#include "core/mouse.h"
#include "data/records/game_desc.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/control_text.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "game/base_game.h"
#include "game/progress_use.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/multi_element.h"
#include "gui/text.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"

namespace {

constexpr int kButtonMoverType = 0;
constexpr int kBackMoverType = 1;
constexpr int kFixedStripType = 2;
constexpr int kAlwaysOpenGameType = 43;
constexpr float kAutoSwitchDelay = 1.0f;
constexpr float kDrawerHoldAfterFlight = 0.7f;

CBaseGui* Strip() {
    return HudControl("inventory");
}

CMultiElement* StripElements() {
    return dynamic_cast<CMultiElement*>(Strip());
}

// A strip at its target is a closed drawer.
bool DrawerOpen() {
    const CBaseGui* strip = Strip();
    return strip != nullptr && !strip->IsAtTarget();
}

int ButtonState(CBaseGui* control) {
    const auto* button = dynamic_cast<CButton*>(control);
    return button != nullptr ? button->state : -1;
}

void SetButtonState(CBaseGui* control, int state) {
    if (auto* button = dynamic_cast<CButton*>(control)) {
        button->SetState(state);
    }
}

bool IsPressed(CBaseGui* control) {
    const int state = ButtonState(control);
    return state == CButton::kPressed || state == CButton::kPressedHover;
}

bool Visible(const CBaseGui* control) {
    return control != nullptr && control->visible;
}

bool CurrentRecordIsSubGame() {
    return g_currentGameRecord != nullptr && g_currentGameRecord->sub_game;
}

bool CurrentRecordKeepsDrawerOpen() {
    return g_currentGameRecord != nullptr && g_currentGameRecord->game_type == kAlwaysOpenGameType;
}

void Appear(CBaseGui* control, bool show) {
    if (control != nullptr) {
        control->StartAppear(show);
    }
}

void MoveSideControl(CBaseGui* control, bool inventorySide, bool now) {
    if (control == nullptr) {
        return;
    }
    control->MoveToTarget(inventorySide, now);
    control->SetEnabled(!inventorySide);
    control->StartAppear(!inventorySide);
    if (auto* box = dynamic_cast<CCheckBox*>(control); box != nullptr && !inventorySide) {
        box->SetChecked(true);
    }
}

// The list arrangement is asked for every frame while a window's game plays: a list already
// up (or fading in) keeps its alpha, or its fade-in would start again each frame and never show.
void MoveListControl(CBaseGui* control, bool inventorySide, bool now) {
    if (control == nullptr) {
        return;
    }
    const bool alreadyUp = control->visible && control->appear_state != 2;
    control->MoveToTarget(inventorySide, now);
    control->SetEnabled(!inventorySide);
    control->SetVisible(!inventorySide);
    if (!inventorySide && !alreadyUp) {
        control->SetAlpha(255);
        control->StartAppear(true);
    }
}

void MoveStrip(bool inventorySide, bool now) {
    CBaseGui* strip = Strip();
    if (strip == nullptr) {
        return;
    }
    strip->MoveToTarget(inventorySide, now);
    strip->SetEnabled(inventorySide);
    strip->SetVisible(inventorySide);
    if (const CBaseGui* list = HudChild("list_game")) {
        strip->SetAlpha(255 - list->GetAlpha());
    }
    if (g_gameParams.inventory_type == kFixedStripType) {
        strip->SetEnabled(true);
        strip->SetVisible(true);
        strip->MoveToTarget(false, now);
        strip->StartAppear(true);
        strip->SetAlpha(255);
    }
    if (!inventorySide) {
        strip->MoveToTarget(true, now);
    }
}

// The find games, whose list the shared fill builds; a mini-game keeps a list of its own.
constexpr std::array<int, 10> kSharedListTypes = {0, 2, 3, 4, 6, 7, 8, 9, 25, 48};

bool FillsSharedList(const CBaseGame* game) {
    return game != nullptr && game->m_owner != nullptr && game->m_listBox != nullptr &&
           std::ranges::find(kSharedListTypes, game->m_owner->game_type) != kSharedListTypes.end();
}

// The game's own count of finds, and the sum of its found counts. Either alone misses finds:
// a game in the mini window takes over the scene game's found counts after each of its finds,
// and an item used up counts as found without a find.
std::pair<int, int> FindsOf(const CBaseGame& game) {
    int counted = 0;
    for (const auto& [type, count] : game.m_foundCounts) {
        counted += count;
    }
    return {game.m_attentiveness, counted};
}

}  // namespace

void ToggleInventoryPanel(CBaseGui* button) {
    CBaseGui* strip = Strip();
    CBaseGui* back = HudControl("back_inv");
    if (strip == nullptr || back == nullptr || button == nullptr) {
        return;
    }
    strip->SetVisible(true);
    strip->SetAlpha(255);
    strip->SetEnabled(true);
    const int type = g_gameParams.inventory_type;
    CBaseGui* mover = type == kButtonMoverType ? button : type == kBackMoverType ? back : nullptr;
    if (mover == nullptr) {
        g_inventoryPanel.open = true;
        return;
    }
    if (mover->IsAtTarget()) {
        strip->MoveToTarget(false, false);
        mover->MoveToTarget(false, false);
        PlayHudSound("press_inventory");
        g_inventoryPanel.open = true;
    } else if (!g_gameParams.inventory_always_on_top) {
        PlayHudSound("close_inventory");
        strip->MoveToTarget(true, false);
        mover->MoveToTarget(true, false);
        g_inventoryPanel.open = false;
    }
}

void CHidingObjectsGame::ShowInventoryTab() {
    if (CBaseGui* strip = Strip()) {
        PlayHudSound("press_list_inv");
        strip->StartAppear(true);
        strip->SetEnabled(true);
    }
    Appear(HudChild("list_game"), false);
    Appear(HudChild("place_desc"), false);
}

void CHidingObjectsGame::ShowSearchListTab() {
    Appear(Strip(), false);
    CBaseGui* list = HudChild("list_game");
    if (list != nullptr) {
        PlayHudSound("press_list_inv");
        list->StartAppear(true);
        list->SetEnabled(true);
    }
    if (CBaseGui* place = HudChild("place_desc")) {
        place->StartAppear(true);
        place->SetEnabled(true);
    }
}

void CHidingObjectsGame::SwapPanelTabs() {
    CBaseGui* listTab = HudControl("SearchListBtn");
    CBaseGui* stripTab = HudControl("InventoryBtn");
    if (listTab == nullptr || stripTab == nullptr) {
        return;
    }
    if (ButtonState(stripTab) == CButton::kNormal) {
        SetButtonState(stripTab, CButton::kPressed);
        SetButtonState(listTab, CButton::kNormal);
        ShowInventoryTab();
    } else if (ButtonState(listTab) == CButton::kNormal) {
        SetButtonState(stripTab, CButton::kNormal);
        SetButtonState(listTab, CButton::kPressed);
        ShowSearchListTab();
    }
}

void CHidingObjectsGame::LeaveSearchTabForGiveHint() {
    if (!CurrentRecordIsSubGame() || g_hintPendingEvent != ET_GIVE_INVENTORY_OBJECT) {
        return;
    }
    CBaseGui* listTab = HudControl("SearchListBtn");
    if (IsPressed(listTab)) {
        SwapPanelTabs();
    }
    if (listTab != nullptr) {
        listTab->SetEnabled(false);
    }
}

void CHidingObjectsGame::ShowSearchList(bool inventorySide, bool now) {
    CBaseGui* stripTab = HudControl("InventoryBtn");
    if (inventorySide && (IsPanelLocked() || IsMouseOverInventoryArea()) && DrawerOpen() && !Visible(stripTab)) {
        return;
    }
    if (g_rightMenu == nullptr) {
        return;
    }
    if (CBaseGui* back = HudControl("back_inv")) {
        back->MoveToTarget(true, now);
    }
    if (stripTab != nullptr && !inventorySide) {
        stripTab->MoveToTarget(true, now);
        stripTab->SetEnabled(false);
        stripTab->StartAppear(false);
    }
    MoveSideControl(HudControl("SearchListBtn"), inventorySide, now);
    MoveSideControl(HudControl("MiniGameBtn"), inventorySide, now);
    if (CBaseGui* drawerButton = HudControl("InventoryBtn2"); drawerButton != nullptr && inventorySide) {
        drawerButton->MoveToTarget(true, now);
    }
    // A screen without tabs has no way to switch the panel: a game without a list keeps its
    // words there and shows the strip whole beside them (its alpha would follow the list's).
    const bool shared = inventorySide && HudControl("SearchListBtn") == nullptr && g_currentGame != nullptr &&
                        !g_currentGame->HasSearchList();
    if (!shared) {
        MoveListControl(HudChild("list_game"), inventorySide, now);
        MoveListControl(HudChild("place_desc"), inventorySide, now);
    }
    MoveStrip(inventorySide, now);
    if (CBaseGui* strip = Strip(); strip != nullptr && shared) {
        strip->SetAlpha(255);
    }
}

void CHidingObjectsGame::CloseOpenDrawer() {
    CBaseGui* drawerButton = HudControl("InventoryBtn2");
    if (DrawerOpen() && Visible(drawerButton)) {
        ToggleInventoryPanel(drawerButton);
    }
}

void CHidingObjectsGame::RefreshSearchList(CBaseGame* game, bool now) {
    CBaseListBox* list = HudSearchList();
    if (game == nullptr || list == nullptr || CurrentRecordIsSubGame()) {
        return;
    }
    if (g_currentGame != nullptr && g_currentGame->HasSearchList() && IsGameOnPlayFrame(game)) {
        ShowSearchList(false, now);
    } else if (list->items.empty() && !Visible(HudControl("InventoryBtn2"))) {
        ShowSearchList(true, false);
    }
}

// A closed window leaves the panel in its drawer arrangement, which hides the list. A screen
// without "SearchListBtn" has no way back to it: there the list and the strip share the panel
// as when the scene started, or the player would no longer see what the scene asks for.
void CHidingObjectsGame::ShowScenesListAgain() {
    CBaseGui* list = HudChild("list_game");
    CBaseGui* strip = Strip();
    if (list == nullptr || strip == nullptr || HudControl("SearchListBtn") != nullptr || g_currentGame == nullptr ||
        !g_currentGame->HasSearchList() || CurrentRecordIsSubGame()) {
        return;
    }
    list->MoveToTarget(false, true);
    for (CBaseGui* control : {list, strip}) {
        control->SetVisible(true);
        control->SetEnabled(true);
        control->SetAlpha(255);
    }
}

void CHidingObjectsGame::RestoreSearchList() {
    if (Visible(HudControl("InventoryBtn2")) && !IsPanelLocked()) {
        ShowSearchList(true, false);
    }
}

void CHidingObjectsGame::AutoSwitchPanels(bool switchNow, bool force) {
    if (IsMouseOverInventoryArea() || IsPanelLocked() || g_gameParams.inventory_always_on_top ||
        g_gameParams.inventory_type == kFixedStripType) {
        return;
    }
    if (!switchNow) {
        m_panelSwitchTimer = kAutoSwitchDelay;
        return;
    }
    const CMultiElement* elements = StripElements();
    if (elements != nullptr && elements->held != -1 && !force) {
        return;
    }
    CBaseGui* drawerButton = HudControl("InventoryBtn2");
    if (!Visible(drawerButton)) {
        CBaseGui* stripTab = HudControl("InventoryBtn");
        if (ButtonState(stripTab) == CButton::kPressed) {
            SetButtonState(HudControl("SearchListBtn"), CButton::kPressed);
            SetButtonState(stripTab, CButton::kNormal);
            ShowSearchListTab();
        }
        return;
    }
    if (DrawerOpen() && !CurrentRecordKeepsDrawerOpen()) {
        ToggleInventoryPanel(drawerButton);
    }
}

void CHidingObjectsGame::UpdateInventoryDrawer() {
    CBaseGui* strip = Strip();
    if (g_hintPendingEvent == FIND_OBJ_WITH_INVENTORY || g_hintPendingEvent == ET_COMBINE_INVENTORY_OBJ ||
        Visible(HudControl("InventoryBtn")) || (strip != nullptr && strip->move_state != 0)) {
        return;
    }
    CBaseGui* drawerButton = HudControl("InventoryBtn2");
    if (g_gameParams.inventory_always_on_top) {
        if (Visible(drawerButton) && !DrawerOpen()) {
            ToggleInventoryPanel(drawerButton);
        }
        return;
    }
    if (drawerButton != nullptr) {
        drawerButton->SetEnabled(false);
    }
    const auto* receivedDialog = dynamic_cast<const CXDialog*>(HudControl("Get_Object"));
    const bool dialogShowing =
        receivedDialog != nullptr && receivedDialog->enable && receivedDialog->state != CXDialog::kClosed;
    const bool incoming = HasFlyingObjects() && !dialogShowing && !CurrentRecordIsSubGame();
    CMultiElement* elements = StripElements();
    const bool hinting = elements != nullptr && elements->IsHintPlaying();
    if (hinting || incoming) {
        const CBaseGui* back = HudControl("back_inv");
        if (drawerButton != nullptr && back != nullptr && back->IsAtTarget()) {
            ToggleInventoryPanel(drawerButton);
        }
        m_panelSwitchTimer = kDrawerHoldAfterFlight;
    }
    if (m_panelSwitchTimer > 0.0f) {
        return;
    }
    if (IsMouseOverInventoryArea() || CurrentRecordKeepsDrawerOpen() || IsPanelLocked()) {
        if (Visible(drawerButton) && !DrawerOpen()) {
            ToggleInventoryPanel(drawerButton);
        }
        return;
    }
    if (!hinting && !incoming && !CurrentRecordIsSubGame() && DrawerOpen()) {
        ToggleInventoryPanel(drawerButton);
    }
}

void CHidingObjectsGame::SyncBottomPanel() {
    CBaseGui* list = HudChild("list_game");
    CBaseGui* place = HudChild("place_desc");
    if (g_rightMenu == nullptr || list == nullptr || place == nullptr || Strip() == nullptr) {
        return;
    }
    if (DrawerOpen()) {
        g_hintInventoryOpened = true;
    }
    CBaseGui* listTab = HudControl("SearchListBtn");
    CBaseGui* stripTab = HudControl("InventoryBtn");
    if (listTab == nullptr || stripTab == nullptr) {
        return;
    }
    CBaseGui* drawerButton = HudControl("InventoryBtn2");
    if (listTab->IsAtTarget()) {
        for (CBaseGui* control : {list, place, listTab, stripTab}) {
            control->SetVisible(false);
        }
        if (drawerButton != nullptr && !drawerButton->visible) {
            drawerButton->SetVisible(true);
            drawerButton->SetEnabled(true);
            drawerButton->SnapToTarget();
        }
        return;
    }
    listTab->SetVisible(true);
    stripTab->SetVisible(true);
    const auto* placeText = dynamic_cast<const CText*>(place);
    if (placeText == nullptr || placeText->text.empty()) {
        list->SetVisible(true);
    }
    if (drawerButton != nullptr) {
        drawerButton->SetVisible(false);
        drawerButton->SetEnabled(false);
    }
}

void CHidingObjectsGame::DrawBottomPanel() {
    CBaseGui* strip = Strip();
    CBaseListBox* list = HudSearchList();
    if (Visible(strip)) {
        strip->Render();
    }
    // The list and the place's description are children of the right menu, placed against it
    // as the layer draws them: drawn where they lie, over the strip that shares their place.
    // Whichever game wrote the description, its words break into the rows of its box.
    auto* place = dynamic_cast<CText*>(HudChild("place_desc"));
    if (place != nullptr) {
        WrapControlText(*place);
    }
    for (CBaseGui* control : {static_cast<CBaseGui*>(list), static_cast<CBaseGui*>(place)}) {
        if (Visible(control) && g_rightMenu != nullptr) {
            control->pos += g_rightMenu->pos;
            control->Render();
            control->pos -= g_rightMenu->pos;
        }
    }
    if (list != nullptr && Visible(place) && !place->text.empty() && !list->items.empty()) {
        list->SetVisible(false);
    }
}

bool CHidingObjectsGame::IsMouseOverInventoryArea() {
    if (CurrentRecordIsSubGame()) {
        return false;
    }
    CBaseGui* strip = Strip();
    CBaseGui* drawerButton = HudControl("InventoryBtn2");
    CBaseGui* back = HudControl("back_inv");
    if (strip == nullptr || drawerButton == nullptr || HudControl("InventoryBtn") == nullptr || back == nullptr) {
        return false;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return strip->HitTest(mouse) || drawerButton->HitTest(mouse) || back->HitTest(mouse);
}

bool CHidingObjectsGame::NoChildOnPlayFrame() {
    if (g_currentGameRecord == nullptr || g_currentGameRecord->sub_game) {
        return false;
    }
    return FindPlayingChildGame() == nullptr;
}

bool CHidingObjectsGame::IsPanelLocked() {
    return NoChildOnPlayFrame() && m_lockButton != nullptr && IsPressed(m_lockButton);
}

void CHidingObjectsGame::ShowFrameDescription(CBaseGame* game) {
    auto* place = dynamic_cast<CText*>(HudChild("place_desc"));
    const TGame* record = game != nullptr ? game->m_owner : nullptr;
    if (place == nullptr || record == nullptr || (record->path_top.empty() && record->path_inside.empty())) {
        return;
    }
    const bool top = !record->path_top.empty();
    const bool inside = !record->path_inside.empty();
    switch (GetGameFrame(record->n)) {
        case 0:
            if (top) {
                SetLocalizedText(record->game_desc_local_top, place);
            }
            break;
        case 1:
            SetLocalizedText(record->game_desc_local, place);
            break;
        case 2:
            if (inside) {
                SetLocalizedText(record->game_desc_local_inside, place);
            }
            break;
        default:
            break;
    }
}

// A shown description stays until something clears it: a key never overwrites a text.
void CHidingObjectsGame::SetLocalizedText(const std::string& key, CText* control) {
    if (control != nullptr && (key.empty() || control->text.empty())) {
        control->SetText(g_localizationTable.Localize(key.c_str()));
    }
}

void CHidingObjectsGame::UpdateHudPanels(float dt) {
    m_panelSwitchTimer -= dt;
    UpdateEarthquake(dt);
    LeaveSearchTabForGiveHint();
    UpdateInventoryDrawer();
    SyncBottomPanel();
    ShowPlayerScore();
    RefillSearchList(false);
}

// A find hides its line but leaves the list's count of what is left as it was: only a fill
// counts again, and the map's "(found/all)" and the differences' counter read that count.
// A find game in the mini window has no view of its own to be on, so it is never a child on
// its play frame: it is the window's first live child.
void CHidingObjectsGame::RefillSearchList(bool now) {
    CBaseGame* child = FindPlayingChildGame();
    if (child == nullptr) {
        child = FirstLiveChildGame();
    }
    CBaseGame* game = now || child == nullptr ? g_currentGame : child;
    if (!FillsSharedList(game)) {
        return;
    }
    const std::pair<int, int> finds = FindsOf(*game);
    if (now || (game == m_listedGame && finds != m_listedFinds)) {
        game->FillSearchListBox();
    }
    m_listedGame = game;
    m_listedFinds = finds;
}

// The HUD's score is the profile's, which takes a won level's points at once: the result and
// the HUD agree from then on. The text is set only when it changes, as setting it restarts
// its effect.
void CHidingObjectsGame::ShowPlayerScore() const {
    auto* text = dynamic_cast<CText*>(m_scoresText);
    const std::wstring score = PlayerScoreText();
    if (text != nullptr && !score.empty() && text->text != score) {
        text->SetText(score);
    }
}
