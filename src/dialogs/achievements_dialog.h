// The achievements ("achievements_dialog"): the icons of what the current player has earned;
// pointing at one shows its title and description in the tool tip "tool_tip".
#pragma once

#include <vector>

#include "dialogs/blender_dialog.h"

class CToolTip;
struct TAchievement;

class CAchievementsDialog : public CBlenderDialog {
public:
    void Render() override;
    void Update(float dt) override;
    bool Load() override;
    // Reads the player's progress again and lists the earned achievements in name order.
    void Show() override;

    [[nodiscard]] const std::vector<TAchievement*>& GetShown() const { return shown_; }

private:
    [[nodiscard]] TAchievement* PointedAt(const hgeVector& mouse) const;

    std::vector<TAchievement*> shown_;  // records of g_achievementList
    CToolTip* toolTip_ = nullptr;
};
