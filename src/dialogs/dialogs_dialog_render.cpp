// The drawing of the conversation dialog: the cut scene, the static pictures and effects,
// the previous phrase's pictures fading out under the current ones, the phrase's effects,
// the dialog's controls and the dips to black.
#include "dialogs/dialogs_dialog.h"

#include <algorithm>

#include "core/globals.h"
#include "dialogs/dialog_helpers.h"
#include "engine/hge.h"
#include "gui/text.h"
#include "services/media/black_blender.h"
#include "services/media/sprite_drawing.h"

namespace {

void DrawImage(const ConversationImage& image, int alpha) {
    const uint32_t colour = WhiteWithAlpha(alpha);
    DrawSpriteAt(image.sprite, image.desc.pos, 0.0f, 1.0f, 1.0f, &colour);
}

bool Reached(const ConversationImage& image) {
    return image.desc.time >= image.desc.start_time;
}

// An image that stays from one phrase to the next: the same sprite within a unit of the place.
bool SharesPlace(const ConversationImage& image, const ImageList& others) {
    return std::any_of(others.begin(), others.end(), [&](const ConversationImage& other) {
        return other.sprite == image.sprite && (other.desc.pos - image.desc.pos).Length() <= 1.0f;
    });
}

}  // namespace

void CDialogsDialog::Render() {
    if (cutScene_ != nullptr) {
        cutScene_->Render();
    }
    for (const ConversationImage& image : staticImages_) {
        DrawImage(image, 255);
    }
    RenderImageParticles(staticParticles_);
    RenderImageAnimations(staticAnimations_);
    RenderFading();
    RenderCurrent(g_hge->Timer_GetDelta());
    RenderImageParticles(phraseParticles_);
    RenderImageParticles(finishingParticles_);
    RenderImageAnimations(phraseAnimations_);
    RenderImageMovies(phraseMovies_);
    if (persText_ != nullptr && !persText_->text.empty()) {
        for (const ConversationImage& image : staticOver_) {
            DrawImage(image, 255);
        }
    }
    CXDialog::Render();
    RenderFadeSprite(blackAlpha_);
    CBlackBlender::Render();
}

void CDialogsDialog::RenderFading() {
    const int alpha = static_cast<int>(crossFadeAlpha_);
    for (ConversationImage& image : fading_) {
        if (!Reached(image) || SharesPlace(image, current_)) {
            continue;
        }
        DrawImage(image, alpha);
        RenderClips(image, alpha);
        if (alpha < 1) {
            image.talkClip.reset();
            image.loopClip.reset();
        }
    }
}

void CDialogsDialog::RenderCurrent(float dt) {
    for (ConversationImage& image : current_) {
        if (!Reached(image)) {
            continue;
        }
        const int alpha = SharesPlace(image, fading_) ? 255 : 255 - static_cast<int>(crossFadeAlpha_);
        DrawImage(image, alpha);
        if (image.videoOn && image.talkClip != nullptr && !image.talkClip->IsPlaying() &&
            !image.loopClip->IsPlaying()) {
            image.loopClip->Play();
            image.loopClip->Update(dt);
            image.videoOn = image.loopClip->IsPlaying();
        }
        RenderClips(image, alpha);
    }
}
