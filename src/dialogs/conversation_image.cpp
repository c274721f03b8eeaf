/*
 * Makes the pictures, clips, emitters and animations of a conversation from its file entries,
 * moves them on each frame, draws them and takes them down again. The functions keep no state of
 * their own: all of it lies in the caller's list, whose elements carry a private copy of the
 * entry, so elapsed time, alpha and handles are written straight into that copy. Clips and layered
 * movies belong to their element and go with it. Emitters and animations are bare numbers, so a
 * list holding them has to pass through ReleaseEffects before it is dropped or overwritten.
 */
#include "dialogs/conversation_image.h"

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

// The result may be zero or negative, so callers test for a channel above 0. With loop_channel 0
// and once_channel 5 it is 5; with both at -1 it is -1.
int ImageChannel(const ConversationImage& image) {
    const TSoundDesc& sound = image.desc.sound;
    return sound.loop_channel > 0 ? sound.loop_channel : sound.once_channel;
}

// The returned pointer leads into the vector, so it holds only until the list next grows or is
// cleared. Use it at once, as BuildPhraseMedia does.
ConversationImage* AddSpriteImage(ImageList& list, const TImage& entry, hgeResourceManager& resources) {
    // A phrase without a picture (a narration) names none: nothing is missing.
    if (entry.sprite.empty()) {
        return nullptr;
    }
    hgeSprite* sprite = resources.GetSprite(entry.sprite.c_str());
    if (sprite == nullptr) {
        g_hge->System_Log("Conversation: no sprite %s; the picture is left out", entry.sprite.c_str());
        return nullptr;
    }
    ConversationImage& image = list.emplace_back(entry);
    image.sprite = sprite;
    return &image;
}

// A clip that fails to open is logged, yet both objects stay in place, because EitherPlays reads
// the two without a null test. The loop clip is only prepared here; AdvanceClips starts it when
// its caller asks for that.
void StartClips(ConversationImage& image) {
    image.talkClip = std::make_unique<CTheoraObject>();
    image.loopClip = std::make_unique<CTheoraObject>();
    if (!image.desc.video_conversation.empty() && !image.talkClip->Open(image.desc.video_conversation)) {
        g_hge->System_Log("Conversation: clip %s cannot be opened", image.desc.video_conversation.c_str());
    }
    if (!image.desc.video_loop.empty() && !image.loopClip->Open(image.desc.video_loop)) {
        g_hge->System_Log("Conversation: clip %s cannot be opened", image.desc.video_loop.c_str());
    }
    image.loopClip->SetLoop(true);
    image.talkClip->Play();
    image.videoOn = true;
}

void StopSounds(ImageList& list) {
    for (ConversationImage& image : list) {
        StopSoundDesc(image.desc.sound, false);
        StopSoundDescOnce(image.desc.sound, false);
    }
}

void DeleteClips(ImageList& list) {
    for (ConversationImage& image : list) {
        image.talkClip.reset();
        image.loopClip.reset();
    }
}

namespace {

// Both clips must exist; AdvanceClips has tested for null before it asks.
bool EitherPlays(const ConversationImage& image) {
    return image.talkClip->IsPlaying() || image.loopClip->IsPlaying();
}

}  // namespace

void AdvanceClips(ImageList& list, float dt, bool restartLoop) {
    for (ConversationImage& image : list) {
        // The null tests are needed beside the flag: DeleteClips frees the clips but leaves
        // videoOn set.
        if (!image.videoOn || image.talkClip == nullptr || image.loopClip == nullptr) {
            continue;
        }
        for (CTheoraObject* clip : {image.talkClip.get(), image.loopClip.get()}) {
            if (clip->IsPlaying()) {
                clip->Update(dt);
            }
        }
        // Asked after the updates, so a clip that ends in this very step is followed by the loop
        // without an idle frame. Clearing videoOn when the loop does not play keeps it from being
        // tried again every frame.
        if (restartLoop && !EitherPlays(image)) {
            image.loopClip->Play();
            image.videoOn = EitherPlays(image);
        }
    }
}

void StepImageFades(ImageList& list, float dt) {
    for (ConversationImage& image : list) {
        TImage& desc = image.desc;
        desc.time += dt;
        if (desc.time <= desc.start_time) {
            continue;
        }
        // With start_time 2 and life_time 3 the image fades in while its time is above 2 and up to
        // 5, then fades out. A life_time of 0 or less means it never fades out.
        const bool living = desc.life_time <= 0.0f || desc.time - desc.start_time <= desc.life_time;
        if (living) {
            ApproachValue(&desc.alpha, 255.0f, desc.coeff_int);
        } else if (!ApproachValue(&desc.alpha, 0.0f, desc.coeff_int)) {
            StopSoundDesc(desc.sound, false);
            StopSoundDescOnce(desc.sound, false);
        }
    }
}

void RenderClips(ConversationImage& image, int alpha) {
    const std::pair<CTheoraObject*, const hgeVector*> clips[] = {
        {image.talkClip.get(), &image.desc.video_conversation_pos},
        {image.loopClip.get(), &image.desc.video_loop_pos}};
    for (const auto& [clip, at] : clips) {
        if (clip == nullptr) {
            continue;
        }
        // Position and alpha are fields of the clip rather than arguments of the draw, so they are
        // set anew before each Render.
        clip->maxAlpha = alpha;
        clip->x = at->x;
        clip->y = at->y;
        clip->Render();
    }
}

// Clearing the list makes a second call do nothing, so DropEverything and the destructor can both
// release the same lists.
void ReleaseEffects(ImageList& list) {
    for (ConversationImage& image : list) {
        g_particleManager.ReleaseEmitter(image.desc.emitter);
        if (image.desc.animation != -1) {
            g_animationManager.Release(image.desc.animation, false);
        }
    }
    list.clear();
}

// The emitter is made before the copy is added, so a failed entry leaves no element behind.
void CreateImageEmitters(ImageList& list, const std::vector<TImage>& entries) {
    for (const TImage& entry : entries) {
        const int emitter = g_particleManager.CreateEmitter(entry.sprite.c_str(), nullptr, nullptr);
        if (emitter == -1) {
            g_hge->System_Log("Conversation: no particle effect %s; left out", entry.sprite.c_str());
            continue;
        }
        list.emplace_back(entry).desc.emitter = emitter;
    }
}

int StartImageAnimation(const TImage& entry) {
    const int animation = g_animationManager.Create(entry.sprite.c_str());
    if (animation == -1) {
        g_hge->System_Log("Conversation: no animation %s", entry.sprite.c_str());
        return -1;
    }
    g_animationManager.Start(animation, true, false, true);
    return animation;
}

void CreateImageAnimations(ImageList& list, const std::vector<TImage>& entries) {
    for (const TImage& entry : entries) {
        if (const int animation = StartImageAnimation(entry); animation != -1) {
            list.emplace_back(entry).desc.animation = animation;
        }
    }
}

void StepParticles(ImageList& list, float dt) {
    for (ConversationImage& image : list) {
        image.desc.time += dt;
        // Start is called on every step after the start time, not just on the first. With
        // start_time 0.5 and steps of 0.2 the first call comes at the third step, at 0.6.
        if (image.desc.time > image.desc.start_time) {
            g_particleManager.Start(image.desc.emitter);
        }
        g_particleManager.Update(dt, image.desc.emitter);
    }
}

void RenderImageParticles(ImageList& list) {
    for (ConversationImage& image : list) {
        // BuildPhraseMedia adds its particle entries with -1, so a phrase's emitter comes into
        // being at its first draw.
        if (image.desc.emitter == -1) {
            image.desc.emitter = g_particleManager.CreateEmitter(image.desc.sprite.c_str(), nullptr, nullptr);
        }
        const float at[2] = {image.desc.pos.x, image.desc.pos.y};
        g_particleManager.MoveTo(image.desc.emitter, at, true);
        g_particleManager.Render(image.desc.emitter, nullptr, false, nullptr, nullptr);
    }
}

void RenderImageAnimations(const ImageList& list) {
    for (const ConversationImage& image : list) {
        g_animationManager.Render(image.desc.animation, image.desc.pos.x, image.desc.pos.y, 0.0f, nullptr,
                                  nullptr);
    }
}

void RenderImageMovies(const ImageList& list) {
    for (const ConversationImage& image : list) {
        // Only entries added for a layered movie own one; others in such a list are passed over.
        if (image.movie != nullptr) {
            image.movie->Render(image.desc.pos);
        }
    }
}
