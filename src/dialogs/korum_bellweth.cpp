#include "dialogs/korum_bellweth.h"

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

namespace {

// The zoom moves in thousandths: from 1.0 towards 0.5 at 0.0069 per second.
constexpr float kZoomTarget = 500.0f;
constexpr float kZoomSpeed = 6.9f;
constexpr float kThousand = 1000.0f;

}  // namespace

void CKorumBellweth::Render() {
    RenderBlackOverlay(255.0f);
    if (photo_ != nullptr) {
        DrawSpriteAt(photo_, photoPos_, 0.0f, zoom_, zoom_);
    }
    CBlackBlender::Render();
}

// Once closed nothing moves: the black that closed the portrait stays over it.
void CKorumBellweth::Update(float dt) {
    CXDialog::Update(dt);
    float thousandths = zoom_ * kThousand;
    ApproachValue(&thousandths, kZoomTarget, kZoomSpeed);
    zoom_ = thousandths / kThousand;
    if (state == kClosed) {
        return;
    }
    CBlackBlender::Update(dt);
    remaining_ -= dt;
    if (remaining_ <= 0.0f && !closeRequested_) {
        closeRequested_ = true;
        Close(1);
    }
}

// Only the blender and the portrait's own keys: the dialog's frame, children, buttons and
// open and close effects are not its own, so its close is over once the screen is black.
bool CKorumBellweth::Load() {
    ListenForBlack();
    photo_ = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_korum") : nullptr;
    if (photo_ == nullptr) {
        g_hge->System_Log("Portrait dialog %s: no sprite spt_korum; only black is shown", name.c_str());
    }
    photoPos_ = hgeVector(GetPropertyFloat("photo_x"), GetPropertyFloat("photo_y"));
    showTime_ = GetPropertyFloat("time");
    remaining_ = showTime_;
    return true;
}

// Each showing runs its own time: a second one found the first's spent and its close already
// asked for, and never closed.
void CKorumBellweth::Show() {
    CXDialog::Show();
    remaining_ = showTime_;
    zoom_ = 1.0f;
    closeRequested_ = false;
    Start(true, true, false);
}
