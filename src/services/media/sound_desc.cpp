// The run-time side of a sound description: its looped channel and its one-shot plays.
#include "services/media/sound_play.h"

#include <mutex>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"
#include "services/media/sound_manager.h"

namespace {

// Once stopped, the looped sound's countdown is pushed out of reach.
constexpr float kStoppedCountdown = 500000.0f;

// A fade-in is silenced first, so that it rises from zero.
int PlayAtSoundVolume(const TSoundDesc& sound, bool loop) {
    CSoundManager& manager = g_soundManager;
    const int channel = manager.PlaySoundByName(sound.name, loop, SoundVolume(), 1);
    if (sound.fade_in) {
        manager.SetChannelVolume(channel, 0);
        manager.FadeIn(channel);
    }
    return channel;
}

// With a fade, the channel is left to the manager's fade-out and is not stopped here.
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

// A one-shot is only armed here and sounds later, when UpdateSoundDesc has run its countdown out.
// A loop starts at once, unless it already has a channel, so repeated calls do not stack it.
void PlaySoundDesc(TSoundDesc& sound) {
    sound.started = true;
    if (!sound.loop) {
        sound.countdown = NextWait(sound);
        sound.armed = true;
    } else if (sound.loop_channel == -1) {
        sound.loop_channel = PlayAtSoundVolume(sound, true);
    }
}

void UpdateSoundDesc(TSoundDesc& sound, float dt) {
    if (sound.loop) {
        return;
    }
    sound.countdown -= dt;
    // The countdown goes on falling while the sound is disarmed or nameless.
    if (sound.countdown > 0.0f || sound.name.empty() || !sound.armed) {
        return;
    }
    sound.once_channel = PlayAtSoundVolume(sound, false);
    sound.countdown = NextWait(sound);
    // Without a period it plays once and then waits for another PlaySoundDesc; with one, the new
    // random wait leads to the next play.
    if (!sound.period) {
        sound.armed = false;
    }
}

void StopSoundDesc(TSoundDesc& sound, bool fade) {
    // Held from the channel check through to the reset, so both happen under one lock.
    const std::lock_guard lock(g_soundMapLock);
    if (sound.loop_channel == -1) {
        g_soundManager.FlagLoopRequest(&sound, fade);
        return;
    }
    StopChannel(sound.loop_channel, fade);
    sound.countdown = kStoppedCountdown;
    sound.loop_channel = -1;
}

// Ends just the latest play; the sound stays armed, so a periodic one sounds again after its wait.
void StopSoundDescOnce(TSoundDesc& sound, bool fade) {
    if (sound.once_channel == -1) {
        return;
    }
    StopChannel(sound.once_channel, fade);
    sound.once_channel = -1;
}

// Looks at the one-shot channel alone, so a running loop does not count.
bool IsSoundDescPlaying(const TSoundDesc& sound) {
    // Both 0 (the engine could not start it) and -1 (none, or an undeclared name) mean no
    // channel.
    if (sound.once_channel == 0 || sound.once_channel == -1) {
        return false;
    }
    return g_soundManager.IsChannelPlaying(sound.once_channel);
}
