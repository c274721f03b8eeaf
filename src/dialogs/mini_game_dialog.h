// The main menu's physics puzzle groups ("mini_games_dialog"): buttons "G1" to "G6" with
// captions "GT1" to "GT6". A group the player has got to, up to the saved physics level (the
// first group level while there is none), can be chosen and starts the physics puzzle mode
// with it.
#pragma once

#include <map>

#include "gui/dialog.h"

class CPhysicsLevel;

class CMiniGameDialog : public CXDialog {
public:
    static constexpr int kGroups = 6;

    bool Load() override;
    void Show() override;

    [[nodiscard]] bool HasGroup(int group) const;
    // The click handler of "G1" to "G6"; any other sender name is ignored.
    static void OnGroupClicked(void* sender, void* dialog);

    std::map<int, CPhysicsLevel*> groups;  // group 1-6 -> its first reached record, null while locked

private:
    void FindReachedGroups();
    void ShowGroup(int group);
    void ChooseGroup(int group);
};
