/*
 * Offers the physics puzzle groups and starts the chosen one. Each Show works out afresh which
 * groups the player has reached and stores the first level of each in the groups map; null there
 * means locked, and the buttons, the captions and the click check all read it. A click goes from
 * OnGroupClicked through HasGroup to ChooseGroup, which hands the group and its first level to the
 * physics scene through globals.
 */
#include "dialogs/mini_game_dialog.h"

#include <algorithm>
#include <string>

#include "core/globals.h"
#include "core/text.h"
#include "dialogs/control_text.h"
#include "dialogs/dialog_helpers.h"
#include "scenes/globals.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

constexpr int kPhysicsScene = 2;
constexpr int kLockedAnimation = 1;

std::string ButtonName(int group) {
    return NumberedControlName("G", group);
}

int LevelsInGroup(int group) {
    return static_cast<int>(std::count_if(g_levelList.levels.begin(), g_levelList.levels.end(),
                                          [group](const CPhysicsLevel& level) {
                                              // Levels with a zero flag are left out here as in
                                              // FindReachedGroups, so the total in a caption
                                              // counts only flagged ones.
                                              return level.flag != 0 && level.group == group;
                                          }));
}

std::wstring Caption(const CPhysicsLevel& level) {
    std::wstring title;
    ToWide(level.GetTitle(), title);
    // A level numbered 1 in a group of 12 flagged levels gives its title followed by " (1/12)".
    return title + L" (" + std::to_wstring(level.number) + L"/" + std::to_wstring(LevelsInGroup(level.group)) + L")";
}

// 1-6 for exactly "G1" to "G6", else -1.
int GroupOf(const std::string& name) {
    for (int group = 1; group <= CMiniGameDialog::kGroups; ++group) {
        if (name == ButtonName(group)) {
            return group;
        }
    }
    return -1;
}

}  // namespace

bool CMiniGameDialog::Load() {
    CXDialog::Load();
    for (int group = 1; group <= kGroups; ++group) {
        if (CBaseGui* button = FindChild(ButtonName(group).c_str())) {
            // The handler is static, so the dialog goes along as the receiver and is cast back to
            // this class on a click.
            g_eventDispatcher.Subscribe(0, kGuiClick, button, this, OnGroupClicked);
        }
    }
    return true;
}

void CMiniGameDialog::Show() {
    CXDialog::Show();
    FindReachedGroups();
    for (int group = 1; group <= kGroups; ++group) {
        ShowGroup(group);
    }
}

// Each group's first flagged record up to and including the saved level. Nothing keeps a
// saved level yet, so a player without one reaches every group the list holds, each at its
// first level: the mode is entered from here alone, and a group's last level leads back to
// the menu, where the next group waits.
void CMiniGameDialog::FindReachedGroups() {
    for (int group = 1; group <= kGroups; ++group) {
        // Putting all six keys in first clears the last showing and lets the count test below turn
        // away levels of any group outside 1 to 6.
        groups[group] = nullptr;
    }
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    const CPhysicsLevel* saved = profile->GetSavedPhysicsLevel();
    for (CPhysicsLevel& level : g_levelList.levels) {
        // The level is recorded before the test for the saved one, so a saved level that opens
        // group 2 still unlocks group 2. With no saved level the break is never reached and the
        // whole list is read. The pointers lead into g_levelList, which must keep its records in
        // place while they are in use.
        if (level.flag != 0 && groups.count(level.group) != 0 && groups[level.group] == nullptr) {
            groups[level.group] = &level;
        }
        if (&level == saved) {
            break;
        }
    }
}

void CMiniGameDialog::ShowGroup(int group) {
    const CPhysicsLevel* level = groups[group];
    if (CBaseGui* button = FindChild(ButtonName(group).c_str())) {
        button->SetAnimation(level != nullptr ? 0 : kLockedAnimation);
        button->SetEnabled(level != nullptr);
    }
    if (CBaseGui* caption = FindChild(NumberedControlName("GT", group).c_str())) {
        SetControlText(caption, level != nullptr ? Caption(*level) : std::wstring());
    }
}

bool CMiniGameDialog::HasGroup(int group) const {
    // A lookup with find adds no entry, so the -1 that GroupOf gives for a foreign name simply
    // yields false.
    const auto found = groups.find(group);
    return found != groups.end() && found->second != nullptr;
}

void CMiniGameDialog::ChooseGroup(int group) {
    g_sceneManager.SetScene(kPhysicsScene, false);
    g_physicsGroup = group;
    // Call this only after HasGroup has said yes: for a locked group the start level would be
    // null, and an unknown number would add an entry to the map.
    g_physicsGroupStartLevel = groups[group];
    Close(1);
}

void CMiniGameDialog::OnGroupClicked(void* sender, void* dialog) {
    auto* self = static_cast<CMiniGameDialog*>(dialog);
    const int group = GroupOf(static_cast<CBaseGui*>(sender)->GetName());
    if (self->HasGroup(group)) {
        self->ChooseGroup(group);
    }
}
