/*
 * Draws the icons of earned achievements and keeps the tool tip beside the mouse while it points
 * at one. Show rebuilds the list from the current player's progress, and Render and PointedAt both
 * walk that list. Load looks up the tool tip; without one, the icons are still drawn.
 */
#include "dialogs/achievements_dialog.h"

#include "core/mouse.h"
#include "gui/tool_tip.h"
#include "scenes/achievement_list.h"
#include "scenes/profile_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

const hgeVector kToolTipOffset(40.0f, 40.0f);

}  // namespace

void CAchievementsDialog::Render() {
    CXDialog::Render();
    for (TAchievement* achievement : shown_) {
        if (achievement->sprite != nullptr) {
            DrawSpriteAt(achievement->sprite, hgeVector(achievement->x, achievement->y), 0.0f, 1.0f, 1.0f);
        }
    }
    if (toolTip_ != nullptr && toolTip_->visible) {
        toolTip_->Render();
    }
    // Drawn last so that the fade also covers the icons and the tool tip.
    CBlackBlender::Render();
}

void CAchievementsDialog::Update(float dt) {
    CBlenderDialog::Update(dt);
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    if (toolTip_ == nullptr) {
        return;
    }
    // Closed first on each update, so the tip goes away once no icon is pointed at.
    toolTip_->Close(0);
    if (const TAchievement* pointed = PointedAt(mouse)) {
        toolTip_->Show();
        toolTip_->SetPos(mouse.x + kToolTipOffset.x, mouse.y + kToolTipOffset.y);
        toolTip_->SetTitle(pointed->textA);
        static_cast<void>(toolTip_->SetDesc(pointed->description));
    }
}

TAchievement* CAchievementsDialog::PointedAt(const hgeVector& mouse) const {
    for (TAchievement* achievement : shown_) {
        // Where circles overlap, the earliest in the list wins; the edge itself counts as a hit.
        if ((hgeVector(achievement->x, achievement->y) - mouse).Length() <= achievement->radius) {
            return achievement;
        }
    }
    return nullptr;
}

bool CAchievementsDialog::Load() {
    CBlenderDialog::Load();
    toolTip_ = dynamic_cast<CToolTip*>(FindChild("tool_tip"));
    return true;
}

void CAchievementsDialog::Show() {
    CXDialog::Show();
    // Cleared before the profile check, so without a player the list stays empty.
    shown_.clear();
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    static_cast<void>(profile->LoadProgress());
    for (const std::string& earned : profile->progress.achievements) {
        if (TAchievement* record = g_achievementList.Find(earned)) {
            shown_.push_back(record);
        }
    }
}
