/*
 * Plays one music track at a time and mixes it with the default music. A start clears
 * g_musicStartDone, and MusicStartThread, on its own thread or directly, writes musicChannel and
 * then sets the flag. UpdateMusicTrack finishes a pending fade and picks a new track when the
 * current one has ended, while UpdateMusicMix sets the volumes. Without a profile neither starts
 * anything.
 */
#include "services/media/music.h"

#include <algorithm>
#include <mutex>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"
#include "services/media/approach.h"
#include "services/media/game_hooks.h"
#include "services/media/sound_manager.h"

std::string g_currentMusicName;
std::vector<std::unique_ptr<os::Thread>> g_musicThread;
std::atomic<bool> g_musicStartDone{true};

namespace {

constexpr float kTrackFadeSpeed = 50.0f;
constexpr float kMixSpeed = 30.0f;
// With the settings dialog on top the mix moves ten times as fast: a change of 100 takes a third
// of a second instead of about 3.3.
constexpr float kSettingsMixSpeed = 300.0f;

bool HasMusicProfile() {
    return CurrentProfileOptions() != nullptr;
}

float MusicLevel() {
    return static_cast<float>(MusicVolume());
}

void StartTrackThread(CSoundManager* manager, const std::string& name) {
    auto thread = std::make_unique<os::Thread>();
    thread->Start([manager, name](const std::atomic<bool>&) { MusicStartThread(manager, name); });
    g_musicThread.push_back(std::move(thread));
}

// Joins the start threads that have ended; the others are joined later or at shutdown.
void JoinEndedStarts() {
    std::erase_if(g_musicThread, [](const std::unique_ptr<os::Thread>& thread) {
        if (thread->Running()) {
            return false;
        }
        thread->Join();
        return true;
    });
}

// Ended threads are joined here, on the main thread, once the flag says a start is done.
bool StartUnderWay() {
    if (g_musicStartDone && !g_musicThread.empty()) {
        JoinEndedStarts();
    }
    return !g_musicStartDone && !g_musicThread.empty();
}

float MixSpeed() {
    return g_gameHooks.settingsDialogOnTop() ? kSettingsMixSpeed : kMixSpeed;
}

void HoldMusic(CSoundManager& manager) {
    const bool held = g_gameHooks.dialogsHoldMusic();
    for (const int channel : {manager.defaultMusicChannel, manager.musicChannel.load()}) {
        const bool playing = manager.IsChannelPlaying(channel);
        if (held && playing) {
            manager.SuspendChannel(channel);
        } else if (!held && !playing) {
            manager.ResumeChannel(channel);
        }
    }
}

}  // namespace

void MusicStartThread(CSoundManager* manager, const std::string& name) {
    manager->musicChannel = manager->PlaySoundByName(name, false, 0, 0);
    // Set after the channel is written: UpdateMusicTrack would otherwise see the old channel 0 and
    // start another track.
    g_musicStartDone = true;
}

void CSoundManager::PlayMusic(const std::string& name, bool afterFade, bool onThread) {
    // While a fade runs further requests are dropped, so the first pending track wins.
    if (musicFading || !HasMusicProfile()) {
        return;
    }
    if (afterFade) {
        pendingMusic = name;
        musicFading = true;
        musicFadeLevel = MusicLevel();
        return;
    }
    // PauseMusic needs the channel and StopMusic the old name, so both come before the new name is
    // stored.
    PauseMusic();
    StopMusic();
    g_musicStartDone = false;
    g_currentMusicName = name;
    if (onThread) {
        StartTrackThread(this, name);
    } else {
        MusicStartThread(this, name);
    }
}

void CSoundManager::StopMusic() {
    {
        // The effects map is guarded because start threads load sounds meanwhile. The handle is
        // zeroed so that a second stop does not free it again.
        const std::lock_guard lock(g_soundChannelLock);
        const auto found = effects.find(g_currentMusicName);
        if (found != effects.end() && found->second != 0) {
            g_hge->Sound_Free(found->second);
            found->second = 0;
        }
    }
    g_currentMusicName.clear();
    musicChannel = 0;
}

void CSoundManager::PauseMusic() {
    g_hge->Channel_Pause(static_cast<HCHANNEL>(musicChannel.load()));
}

void CSoundManager::SwitchSecondMusic(int channel) {
    // With -1 the second music is just paused and its channel remembered.
    PauseChannel(secondMusicChannel);
    if (channel != -1) {
        secondMusicChannel = channel;
        ResumeChannel(channel);
    }
}

void CSoundManager::UpdateMusicTrack() {
    if (musicFading) {
        musicFading = ApproachValue(&musicFadeLevel, 0.0f, kTrackFadeSpeed);
        SetChannelVolume(musicChannel, static_cast<int>(musicFadeLevel));
        if (!musicFading) {
            // Called after musicFading has become false, since PlayMusic returns at once during a
            // fade. The start thread has its own copy of the name, so pendingMusic can be cleared.
            PlayMusic(pendingMusic, false, true);
            pendingMusic.clear();
        }
    }
    if (StartUnderWay() || !HasMusicProfile()) {
        return;
    }
    const int channel = musicChannel;
    // A paused track is not playing but has not ended either, so no successor is picked for it.
    // Channel 0 means there is no track.
    if (pausedChannels.contains(channel) || (channel != 0 && IsChannelPlaying(channel))) {
        return;
    }
    std::string next;
    if (g_gameHooks.pickNextMusic(next)) {
        StopMusic();
        g_musicStartDone = false;
        g_currentMusicName = next;
        StartTrackThread(this, next);
    }
}

void CSoundManager::JoinMusicStarts() {
    for (auto& thread : g_musicThread) {
        thread->Join();
    }
    g_musicThread.clear();
    g_musicStartDone = true;
}

void CSoundManager::UpdateMusicMix(float) {
    CSoundManager& manager = g_soundManager;
    if (!HasMusicProfile()) {
        return;
    }
    // The two volumes add up to the music level: at level 80 and a mix of 30 the default music
    // gets 30 and the track 50.
    ApproachValue(&manager.musicMix, manager.defaultMusicActive ? MusicLevel() : 0.0f, MixSpeed());
    manager.SetChannelVolume(manager.defaultMusicChannel, static_cast<int>(manager.musicMix));
    // During a fade the track's volume belongs to UpdateMusicTrack.
    if (!manager.musicFading) {
        manager.SetChannelVolume(manager.musicChannel, static_cast<int>(MusicLevel() - manager.musicMix));
    }
    if (manager.holdMusicForDialogs) {
        HoldMusic(manager);
    }
}
