/*
 * Writes the level's results into the window's text controls and draws a row of stars. Show does
 * both the texts and the star count once, from the fields the caller has set, so score, bonus and
 * time must be in place before it; a later change appears only at the next Show. Load fetches the
 * star sprite, and Render draws no stars without it.
 */
#include "dialogs/level_end_dialog.h"

#include "core/engine/number_format.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/control_text.h"
#include "dialogs/physics_progress.h"
#include "scenes/profile_manager.h"
#include "scenes/wide_text.h"

namespace {

constexpr float kStarStep = 30.0f;
constexpr float kStarLeft = 148.0f;
constexpr float kStarTop = 125.0f;

}  // namespace

bool CLevelEndDialog::Load() {
    CXDialog::Load();
    star_sprite = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_circle") : nullptr;
    return true;
}

void CLevelEndDialog::Clear() {
    CXDialog::Clear();
    star_sprite = nullptr;
}

void CLevelEndDialog::Show() {
    CXDialog::Show();
    FillTexts();
    CountStars();
}

void CLevelEndDialog::FillTexts() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    // Without a profile all five texts keep what they held, not just the rank, since the check
    // comes first.
    if (profile == nullptr) {
        return;
    }
    SetControlText(FindChild("game_score"), FormatThousands(score + bonus));
    SetControlText(FindChild("bonus"), FormatThousands(bonus));
    SetControlText(FindChild("scores"), FormatThousands(score));
    // The title is kept narrow; a text control draws only its wide text.
    SetControlText(FindChild("rank"), WideFromAnsi(profile->rankTitle));
    SetControlText(FindChild("time_btn_int"), FormatTimeShort(static_cast<int>(time)));
}

void CLevelEndDialog::CountStars() {
    PhysicsLevelProgress progress;
    if (RunningLevelProgress(&progress)) {
        star_count = LevelEndStars(progress);
    }
}

// The continue button stands aside while the bonus button shows.
void CLevelEndDialog::Update(float dt) {
    CXDialog::Update(dt);
    CBaseGui* ok = FindChild("button_ok");
    if (ok == nullptr) {
        return;
    }
    const CBaseGui* bonusButton = FindChild("button_bonus");
    const bool bonusShown = bonusButton != nullptr && bonusButton->visible;
    ok->SetPosV(bonusShown ? g_gameParams.default_continue_pos : g_gameParams.bonus_continue_pos);
}

void CLevelEndDialog::Render() {
    CXDialog::Render();
    if (star_sprite == nullptr) {
        return;
    }
    for (int i = 0; i < star_count; ++i) {
        // Star i stands 148 + 30 * i to the right of the window's corner: the third (i = 2) at
        // 208, a fourteenth at 538.
        star_sprite->RenderEx(pos.x + kStarStep * static_cast<float>(i) + kStarLeft, pos.y + kStarTop, 0.0f, 1.0f);
    }
}
