// The run-time side of a sound description: its looped channel and its one-shot plays.
#include "data/records/sound_desc.h"

#include <mutex>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"
#include "services/media/sound_manager.h"

namespace {

// Once stopped, the looped sound's countdown is pushed out of reach.
constexpr float kStoppedCountdown = 500000.0f;

int PlayAtSoundVolume(const TSoundDesc& sound, bool loop) {
    CSoundManager& manager = g_soundManager;
    const int channel = manager.PlaySoundByName(sound.name, loop, SoundVolume(), 1);
    if (sound.fade_in) {
        manager.SetChannelVolume(channel, 0);
        manager.FadeIn(channel);
    }
    return channel;
}

void StopChannel(int channel, bool fade) {
    CSoundManager& manager = g_soundManager;
    if (fade) {
        manager.FadeOut(channel);
    } else {
        manager.SetChannelVolume(channel, 0);
        manager.StopSound(channel);
    }
}

float NextWait(const TSoundDesc& sound) {
    return g_hge->Random_Float(sound.period_min, sound.period_max);
}

}  // namespace

void TSoundDesc::Play() {
    started = true;
    if (!loop) {
        countdown = NextWait(*this);
        armed = true;
    } else if (loop_channel == -1) {
        loop_channel = PlayAtSoundVolume(*this, true);
    }
}

void TSoundDesc::Update(float dt) {
    if (loop) {
        return;
    }
    countdown -= dt;
    if (countdown > 0.0f || name.empty() || !armed) {
        return;
    }
    once_channel = PlayAtSoundVolume(*this, false);
    countdown = NextWait(*this);
    if (!period) {
        armed = false;
    }
}

void TSoundDesc::Stop(bool fade) {
    const std::lock_guard lock(g_soundMapLock);
    if (loop_channel == -1) {
        g_soundManager.FlagLoopRequest(this, fade);
        return;
    }
    StopChannel(loop_channel, fade);
    countdown = kStoppedCountdown;
    loop_channel = -1;
}

void TSoundDesc::StopOnce(bool fade) {
    if (once_channel == -1) {
        return;
    }
    StopChannel(once_channel, fade);
    once_channel = -1;
}

bool TSoundDesc::IsPlaying() const {
    // Both 0 (the engine could not start it) and -1 (none, or an undeclared name) mean no
    // channel.
    if (once_channel == 0 || once_channel == -1) {
        return false;
    }
    return g_soundManager.IsChannelPlaying(once_channel);
}
