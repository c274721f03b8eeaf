/*
 * Ties the option controls to the current player's settings and to the volumes of the profile
 * manager. Load stores the control ids and subscribes the handlers, Show fills the controls, and
 * the handlers pass sliders and live boxes on at once. Close with a nonzero result collects what
 * the controls show and saves the player. The table kOptionBoxes links a box name to its settings
 * field and drives subscribing, showing and storing alike, so a new on/off option mainly needs a
 * row there.
 */
#include "dialogs/setting_dialog.h"

#include <algorithm>
#include <iterator>

#include "core/globals.h"
#include "core/text.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/gui_manager.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"

namespace {

// What OK stores for a box that is greyed out.
enum class WhenDisabled { kReadBox, kStoreOn, kKeepPlayer };

// One row per on/off option. The pointer to member lets the same loops read and write whichever
// field the row names.
struct OptionBox {
    const char* name;
    uint8_t TProfileSettings::*member;
    // Changed at once when the box is clicked; then applied too.
    bool live;
    // Matters for live boxes: the widescreen row is live but not applied, so its click only
    // changes the stored value.
    bool applies;
    WhenDisabled disabled;
};

// Greyed, the full-screen box means the window mode is not allowed, so full screen stays;
// the widescreen box is greyed while the game runs windowed, where it means nothing.
constexpr OptionBox kOptionBoxes[] = {
    {"ch_fullscreen", &TProfileSettings::fullScreen, true, true, WhenDisabled::kStoreOn},
    {"ch_custom_cur", &TProfileSettings::custom_cursor, true, true, WhenDisabled::kReadBox},
    {"ch_play_back", &TProfileSettings::playBack, false, false, WhenDisabled::kReadBox},
    {"ch_relax_mode", &TProfileSettings::relaxMode, false, false, WhenDisabled::kReadBox},
    {"ch_widescreen", &TProfileSettings::wide_screen, true, false, WhenDisabled::kKeepPlayer},
};

// The mode boxes by mode number.
constexpr const char* kModeBoxes[] = {"ch_mode1", "ch_mode2", "ch_mode3"};

constexpr int kLargestWindowlessWidth = 1024;
constexpr int kLargestWindowlessHeight = 768;

// Asked for afresh at each use and may be null, which the callers check.
[[nodiscard]] CProfile* CurrentPlayer() {
    return g_profileManager.GetCurrentProfile();
}

// The result points into the constant table, so it stays valid; null means the name belongs to no
// option.
[[nodiscard]] const OptionBox* FindOptionBox(const std::string& boxName) {
    const auto found = std::find_if(std::begin(kOptionBoxes), std::end(kOptionBoxes),
                                    [&](const OptionBox& box) { return boxName == box.name; });
    return found != std::end(kOptionBoxes) ? found : nullptr;
}

// A box the layout lacks counts as unchecked; only the widescreen box, missing or greyed, keeps
// the player's value.
[[nodiscard]] uint8_t StoredValue(const OptionBox& option, const CCheckBox* box, uint8_t playerValue) {
    if (box == nullptr) {
        return option.disabled == WhenDisabled::kKeepPlayer ? playerValue : 0;
    }
    // An enabled box is read whatever its rule; the rule decides for a greyed one only. A greyed
    // full-screen box therefore stores 1 even if its mark is off.
    if (box->enable || option.disabled == WhenDisabled::kReadBox) {
        return box->IsChecked() ? 1 : 0;
    }
    return option.disabled == WhenDisabled::kStoreOn ? 1 : playerValue;
}

// Has to be called for both buttons of a pair, since it is also what takes the highlight off the
// one not chosen.
void SetButtonState(CXDialog& dialog, const char* buttonName, bool highlighted) {
    if (auto* button = dynamic_cast<CButton*>(dialog.FindChild(buttonName))) {
        button->SetState(highlighted ? CButton::kPassive : CButton::kNormal);
    }
}

}  // namespace

CSettingDialog::~CSettingDialog() {
    // The dispatcher was given this dialog as a raw pointer; left subscribed, a later event would
    // reach a destroyed object.
    g_eventDispatcher.RemoveSubscriber(this);
}

CCheckBox* CSettingDialog::Box(const char* boxName) {
    // The cast gives null both for a missing control and for one of another type, so callers test
    // just once.
    return dynamic_cast<CCheckBox*>(FindChild(boxName));
}

// An id of -1 is the fields' initial value and stands for no slider.
CStatusCheck* CSettingDialog::Slider(int32_t sliderId) {
    return sliderId != -1 ? dynamic_cast<CStatusCheck*>(FindChildById(sliderId)) : nullptr;
}

bool CSettingDialog::Load() {
    CXDialog::Load();
    music_text_id = FindChildIdByName("music_perc");
    music_slider_id = FindChildIdByName("music_status_check");
    sound_text_id = FindChildIdByName("sound_perc");
    sound_slider_id = FindChildIdByName("sound_status_check");
    // Must follow the id lookups above, because the sliders are found through those ids.
    SubscribeHandlers();
    return true;
}

void CSettingDialog::SubscribeHandlers() {
    CEventDispatcher& events = g_eventDispatcher;
    if (CStatusCheck* music = Slider(music_slider_id)) {
        events.Subscribe(0, kGuiSliderMoved, music, this, OnMusicMoved);
    }
    if (CStatusCheck* sound = Slider(sound_slider_id)) {
        events.Subscribe(0, kGuiSliderMoved, sound, this, OnSoundMoved);
    }
    for (const OptionBox& option : kOptionBoxes) {
        // Boxes that are not live get no handler; BuildSettings reads them on OK.
        CCheckBox* box = option.live ? Box(option.name) : nullptr;
        if (box != nullptr) {
            // Both events share a handler that reads the box's state, so it need not know which of
            // them came.
            events.Subscribe(0, kGuiClick, box, this, OnOptionToggled);
            events.Subscribe(0, kGuiToggleOff, box, this, OnOptionToggled);
        }
    }
    if (CBaseGui* cover = FindChild("ch_fullscreen_up")) {
        events.Subscribe(0, kGuiClick, cover, this,
                         [](void*, void* dialog) { static_cast<CSettingDialog*>(dialog)->ShowWindowDenied(); });
    }
    if (CBaseGui* difficulty = FindChild("button_difficuity")) {
        events.Subscribe(0, kGuiClick, difficulty, this,
                         [](void*, void* dialog) { static_cast<CSettingDialog*>(dialog)->AskDifficulty(); });
    }
}

// The sender is the slider itself, as subscribed, so its percentage can be read without a lookup.
void CSettingDialog::OnMusicMoved(void* slider, void*) {
    if (CProfile* player = CurrentPlayer()) {
        player->SetMusicVolume(static_cast<CStatusCheck*>(slider)->cur_pos_per);
    }
}

void CSettingDialog::OnSoundMoved(void* slider, void*) {
    if (CProfile* player = CurrentPlayer()) {
        g_profileManager.soundVolume = static_cast<CStatusCheck*>(slider)->cur_pos_per;
        player->SetSoundVolume(g_profileManager.soundVolume);
    }
}

// One handler serves the live boxes: the name of the clicked box finds its table row, and the row
// names the field to write.
void CSettingDialog::OnOptionToggled(void* sender, void*) {
    const auto* box = static_cast<CCheckBox*>(sender);
    const OptionBox* option = FindOptionBox(box->GetName());
    CProfile* player = CurrentPlayer();
    if (option == nullptr || player == nullptr) {
        return;
    }
    // Written before ApplySettings, which takes no argument and so can work only from what the
    // player already holds.
    player->settings.*option->member = box->IsChecked() ? 1 : 0;
    if (option->applies) {
        player->ApplySettings();
    }
}

void CSettingDialog::ShowWindowDenied() {
    ShowLayerDialog(g_guiManager.currentLayer, "window_denide_dialog");
}

void CSettingDialog::AskDifficulty() {
    const CProfile* player = CurrentPlayer();
    CXDialog* offer = FindLayerDialog(g_guiManager.currentLayer, "offer_dialog2");
    if (player == nullptr || offer == nullptr) {
        return;
    }
    // The choice is made with the buttons alone: OK means casual, cancel expert.
    offer->ignore_enter = true;
    // Both buttons are set each time, which clears the highlight of an earlier opening. A playMode
    // other than 0 or 1 highlights neither.
    SetButtonState(*offer, "button_casual", player->settings.playMode == 0);
    SetButtonState(*offer, "button_expert", player->settings.playMode == 1);
    offer->Show();
}

void CSettingDialog::Show() {
    CXDialog::Show();
    // Done before the player check, so the button is right even without a player. It tests for the
    // same dialog that AskDifficulty opens.
    ShowDifficultyButton(FindLayerDialog(g_guiManager.currentLayer, "offer_dialog2") != nullptr);
    const CProfile* player = CurrentPlayer();
    if (player == nullptr) {
        return;
    }
    // The volumes come from the profile manager, the options below from the player's own settings.
    if (CStatusCheck* music = Slider(music_slider_id)) {
        music->SetPercent(g_profileManager.musicVolume);
    }
    if (CStatusCheck* sound = Slider(sound_slider_id)) {
        sound->SetPercent(g_profileManager.soundVolume);
    }
    ShowOptions(player->settings);
}

// A layer without the casual-or-expert question (the physics screen shares the menu's options
// file) hides the button that asks it: there it did nothing, a button a player pressed in vain.
void CSettingDialog::ShowDifficultyButton(bool shown) {
    for (const char* name : {"button_difficuity", "button_difficuity_label"}) {
        if (CBaseGui* control = FindChild(name)) {
            control->SetVisible(shown);
        }
    }
}

void CSettingDialog::ShowOptions(const TProfileSettings& settings) {
    for (const OptionBox& option : kOptionBoxes) {
        if (CCheckBox* box = Box(option.name)) {
            box->SetChecked(settings.*option.member != 0);
        }
    }
    for (size_t mode = 0; mode < std::size(kModeBoxes); ++mode) {
        if (CCheckBox* box = Box(kModeBoxes[mode])) {
            // Checks at most one box. A gameMode outside 0 to 2 checks none, and OK would then
            // store 0.
            box->SetChecked(static_cast<size_t>(settings.gameMode) == mode);
        }
    }
}

void CSettingDialog::Render() {
    // The texts are set before the dialog is drawn, so they match the sliders in the same frame.
    ShowVolumeText(music_text_id, music_slider_id);
    ShowVolumeText(sound_text_id, sound_slider_id);
    CXDialog::Render();
}

void CSettingDialog::ShowVolumeText(int32_t textId, int32_t sliderId) {
    auto* text = textId != -1 ? dynamic_cast<CText*>(FindChildById(textId)) : nullptr;
    const CStatusCheck* slider = Slider(sliderId);
    if (text != nullptr && slider != nullptr) {
        text->SetText(FormatTextW(L"%d%%", slider->cur_pos_per));
    }
}

// Both boxes are brought up to date on each update, since a click on the full-screen box can
// change their conditions while the dialog is open.
void CSettingDialog::Update(float dt) {
    CXDialog::Update(dt);
    UpdateFullScreenBox();
    UpdateWideScreenBox();
}

// Where the desktop is no larger than the game's screen the game runs in full screen only:
// the box is then greyed and covered by a button that says why.
void CSettingDialog::UpdateFullScreenBox() {
    CCheckBox* box = Box("ch_fullscreen");
    const CProfile* player = CurrentPlayer();
    if (box == nullptr || player == nullptr) {
        return;
    }
    const bool fullScreen = player->settings.fullScreen != 0;
    CBaseGui* cover = FindChild("ch_fullscreen_up");
    // Either dimension is enough, and the limits count as too small: 1280 by 768 is held to full
    // screen, 1280 by 800 is not.
    if (g_desktopWidth <= kLargestWindowlessWidth || g_desktopHeight <= kLargestWindowlessHeight) {
        // A player whose setting is still windowed keeps an enabled, uncovered box, and can switch
        // to full screen; after that it greys.
        box->SetEnabled(!fullScreen);
        SetControlShown(cover, fullScreen);
        return;
    }
    // Only a box coming back from grey has its mark set again; at other times the mark is left to
    // the player's clicks.
    if (!box->enable) {
        box->SetEnabled(true);
        box->SetChecked(fullScreen);
    }
    SetControlShown(cover, false);
}

void CSettingDialog::UpdateWideScreenBox() {
    CCheckBox* box = Box("ch_widescreen");
    if (box == nullptr) {
        return;
    }
    // While windowed the box is just greyed. Its mark is taken from the stored setting once the
    // box is enabled again, or cleared without a player.
    if (g_hge->System_GetStateBool(HGE_WINDOWED)) {
        box->SetEnabled(false);
    } else if (!box->enable) {
        const CProfile* player = CurrentPlayer();
        box->SetEnabled(true);
        box->SetChecked(player != nullptr && player->settings.wide_screen != 0);
    }
}

void CSettingDialog::Close(int result) {
    CXDialog::Close(result);
    CProfile* player = CurrentPlayer();
    // Zero is cancel. Live options are already in the player's settings by now, so applying them
    // keeps those clicks.
    if (result == 0) {
        if (player != nullptr) {
            player->ApplySettings();
        }
        return;
    }
    // The volumes belong to the profile manager and are stored even when there is no current
    // player.
    StoreVolumes();
    if (player != nullptr) {
        // The settings go in before Save, so that the file gets the new values.
        player->SetSettings(BuildSettings(*player));
        player->Save();
    }
}

void CSettingDialog::StoreVolumes() {
    if (const CStatusCheck* music = Slider(music_slider_id)) {
        g_profileManager.musicVolume = music->cur_pos_per;
    }
    if (const CStatusCheck* sound = Slider(sound_slider_id)) {
        g_profileManager.soundVolume = sound->cur_pos_per;
    }
}

// Options the dialog does not show keep the player's values: the difficulty offer and the
// games set some of them, and OK must not undo that.
TProfileSettings CSettingDialog::BuildSettings(const CProfile& player) {
    TProfileSettings settings = player.settings;
    for (const OptionBox& option : kOptionBoxes) {
        // The field's present value is passed in as the fallback for a box whose rule keeps the
        // player's choice.
        settings.*option.member = StoredValue(option, Box(option.name), settings.*option.member);
    }
    const auto checked = [this](size_t mode) {
        const CCheckBox* box = Box(kModeBoxes[mode]);
        return box != nullptr && box->IsChecked();
    };
    // The highest checked mode wins: boxes 2 and 3 together give 2, box 2 alone gives 1. The first
    // box is not read, as 0 is also the result when none is checked.
    settings.gameMode = checked(2) ? 2 : checked(1) ? 1 : 0;
    return settings;
}
