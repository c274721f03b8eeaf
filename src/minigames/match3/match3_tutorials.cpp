// The first-time tutorials of the match-3 game: once the board has been up for a moment, a
// play mode the profile has not met yet, and then a bonus item of the strip it has not had
// explained, each show their tutorial card once per profile.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/globals.h"
#include "dialogs/tutorial_dialog.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/hud/hud_controls.h"
#include "minigames/match3/match3.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

// The profile's keys of the goals whose hint the player has met.
constexpr char kFirstFallenKey[] = "match3_first_fallen_cells";
constexpr char kFirstPairKey[] = "match3_first_pair_cells";

bool Shown(const char* name) {
    const CBaseGui* control = HudControl(name);
    return control != nullptr && control->visible;
}

CTutorialDialog* TutorialCard(const char* name) {
    return dynamic_cast<CTutorialDialog*>(HudControl(name));
}

}  // namespace

void CMatch3::UpdateTutorials(float dt) {
    m_firstHintTimer -= dt;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (m_firstHintTimer > 0.0f || profile == nullptr || Shown("hint_splash")) {
        return;
    }
    std::vector<int32_t>& modes = profile->progress.hintSplashesShown;
    if (std::ranges::find(modes, m_mode) == modes.end()) {
        modes.push_back(m_mode);
        // Shown only with a card for the mode: without one the dialog has no page of its own.
        if (CTutorialDialog* card = TutorialCard("tutorial_splash"); card != nullptr && card->ShowByGameType(m_mode)) {
            card->Show();
        }
    }
    auto* strip = dynamic_cast<CMultiElement*>(HudControl("inventory"));
    const StripElement* element = strip != nullptr ? strip->GetCurrentElement() : nullptr;
    if (element == nullptr || element->name.empty() || Shown("laboratory_dialog")) {
        return;
    }
    std::vector<std::string>& items = profile->progress.tutorialsShown;
    if (std::ranges::find(items, element->name) == items.end()) {
        items.push_back(element->name);
        if (CTutorialDialog* card = TutorialCard("tutorial_hint_splash");
            card != nullptr && card->ShowByItemName(element->name)) {
            card->Show();
        }
    }
}

void CMatch3::RaiseGoalTutorial() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    const bool fallen = m_goalKind == kGoalFallenCells;
    if (profile == nullptr || (!fallen && m_goalKind != kGoalPairCells)) {
        return;
    }
    if (profile->progress.extraKeys.insert(fallen ? kFirstFallenKey : kFirstPairKey).second) {
        (fallen ? g_hintFirstFallenGame : g_hintFirstPairGame) = true;
    }
}
