/*
 * Plays named sounds through the engine and keeps the books on the channels they start. Loading
 * the settings declares the names; PlaySoundByName loads a sound whose handle is 0, starts a
 * channel and records it as looped or one-shot, and the sound is freed again when the name's last
 * channel goes. A worker thread starts queued looped sounds, while UpdateSound serves stop
 * requests, reaps finished one-shots and steps the fades. The two sides meet in the request maps
 * under the map lock; the channel books have their own lock, taken second when both are held.
 */
#include "services/media/sound_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "data/binding/document_loader.h"
#include "data/records/sound_desc.h"
#include "engine/hge.h"
#include "services/media/approach.h"
#include "services/media/sound_play.h"

CSoundManager g_soundManager;
os::CriticalSection g_soundMapLock;
os::CriticalSection g_soundChannelLock;
std::unique_ptr<os::Thread> g_loopedSoundThread;
std::atomic<bool> g_loopedSoundStop{false};
int g_lastFinishedChannel = 0;

namespace {

constexpr const char* kSettingsPath = "Data/Scripts/Sounds/SettingsSounds.xml";
constexpr const char* kDefaultMusic = "DefaultBackMusic";
constexpr const char* kSecondMusic = "DefaultBackMusic2";
constexpr int kSoundFamily = 1;
constexpr int kChannelFinished = 2;
constexpr float kFadeOutSpeed = 80.0f;
constexpr float kFadeInSpeed = 75.0f;

using Lock = std::lock_guard<os::CriticalSection>;

HCHANNEL Handle(int channel) {
    return static_cast<HCHANNEL>(channel);
}

// Each lock is released before PlaySoundByName is called, since that takes both locks itself. The
// name, factor and file are stored first because the call looks them up. An item without a name or
// a file declares nothing.
void DeclareSound(CSoundManager& manager, const TiXmlElement& item) {
    const char* name = ChildText(item, "Name");
    const char* file = ChildText(item, "Value");
    if (name == nullptr || file == nullptr) {
        return;
    }
    const bool defaultMusic = std::string(name) == kDefaultMusic;
    {
        const Lock lock(g_soundChannelLock);
        // Handle 0 marks a sound as declared but not loaded, so its first play loads it. The
        // default music is loaded here because it is started further down.
        manager.effects[name] = defaultMusic ? g_hge->Sound_Load(file) : 0;
    }
    // Without a VC element no factor is stored and the name plays at 1.0; an element with no text
    // stores 0, which scales its plays to volume 0.
    if (const TiXmlElement* factor = item.FirstChildElement("VC")) {
        manager.volumeFactors[name] =
            factor->GetText() != nullptr ? static_cast<float>(std::atof(factor->GetText())) : 0.0f;
    }
    {
        const Lock lock(g_soundMapLock);
        manager.soundFiles[name] = file;
    }
    if (defaultMusic) {
        // Started looped at volume 0 and paused at once, so the channel number is known from
        // loading on while nothing is heard.
        manager.defaultMusicChannel = manager.PlaySoundByName(name, true, 0, 0);
        g_hge->Channel_Pause(Handle(manager.defaultMusicChannel));
    }
    if (std::string(name) == kSecondMusic) {
        manager.secondMusicChannel = manager.musicChannel;
    }
}

bool HasProfile() {
    return CurrentProfileOptions() != nullptr;
}

float SoundLevel() {
    return static_cast<float>(SoundVolume());
}

// One pass of the looped-request worker: serves the first queued request, if any.
void ServeLoopRequest(CSoundManager& manager) {
    TSoundDesc* descriptor = nullptr;
    std::string name;
    {
        const Lock lock(g_soundMapLock);
        if (manager.loopRequests.empty()) {
            return;
        }
        // The map is ordered by descriptor address, so the request served first need not be the
        // one queued first.
        descriptor = manager.loopRequests.begin()->first;
        name = manager.loopRequests.begin()->second;
    }
    // Runs with the map lock released, because PlaySoundByName takes that lock to look up the
    // file. The request stays queued meanwhile.
    descriptor->loop_channel = manager.PlaySoundByName(name, true, SoundVolume(), 1);
    if (descriptor->fade_in) {
        // The channel starts at full sound volume and StepFadeIns touches it only on a later
        // frame, so it is silenced here before the fade is recorded.
        manager.SetChannelVolume(descriptor->loop_channel, 0);
        manager.FadeIn(descriptor->loop_channel);
    }
    const Lock lock(g_soundMapLock);
    // Erased only after loop_channel is written: ServeStopRequest takes a missing request to mean
    // that the sound has been started, and would otherwise stop a descriptor that has no channel
    // yet.
    manager.loopRequests.erase(descriptor);
}

// The first stop wish whose looped request is no longer queued, taken off the list.
void ServeStopRequest(CSoundManager& manager) {
    TSoundDesc* descriptor = nullptr;
    bool fade = false;
    {
        const Lock lock(g_soundMapLock);
        if (manager.stopRequests.empty()) {
            return;
        }
        const auto first = manager.stopRequests.begin();
        // Only the first entry is tested. While its start is still queued it stays in the map and
        // is tried again on the next frame.
        if (manager.loopRequests.contains(first->first)) {
            return;
        }
        descriptor = first->first;
        fade = first->second;
        manager.stopRequests.erase(first);
    }
    // Called with the map lock released, so that the stop can use functions that take it, as
    // FadeOut does.
    StopSoundDesc(*descriptor, fade);
}

}  // namespace

// The product is truncated, then clamped: 99 at factor 0.55 gives 54, and 70 at factor 1.5 gives
// 105, held to 100.
int ScaledVolume(int volume, float factor) {
    const auto scaled = static_cast<int>(static_cast<float>(volume) * factor);
    return std::clamp(scaled, 0, 100);
}

bool CSoundManager::HasSound(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const Lock lock(g_soundChannelLock);
    return effects.contains(name);
}

// Looks up the handle, loads the sound if the handle is 0, starts it and books the channel. The
// engine calls for loading and playing are made with neither lock held, so the caller may not rely
// on the books staying unchanged during the call.
int CSoundManager::PlaySoundByName(const std::string& name, bool loop, int volume, int flag) {
    g_hge->Sound_Refresh();
    uint32_t handle = 0;
    {
        const Lock lock(g_soundChannelLock);
        const auto found = effects.find(name);
        if (found == effects.end()) {
            return -1;
        }
        handle = found->second;
    }
    const auto factor = volumeFactors.find(name);
    const int scaled = ScaledVolume(volume, factor != volumeFactors.end() ? factor->second : 1.0f);
    if (handle == 0) {
        std::string file;
        {
            // The channel lock was released above; taking the map lock while still holding it
            // would reverse the lock order.
            const Lock lock(g_soundMapLock);
            file = soundFiles[name];
        }
        handle = g_hge->Sound_Load(file.c_str());
        const Lock lock(g_soundChannelLock);
        effects[name] = handle;
    }
    HCHANNEL channel = g_hge->Sound_Play(handle, loop, scaled, flag);
    // A start refused with the caller's flag is tried once more with flag 0. If that fails too, 0
    // is returned and nothing is booked.
    if (channel == 0) {
        channel = g_hge->Sound_Play(handle, loop, scaled, 0);
    }
    if (channel == 0) {
        return 0;
    }
    const Lock lock(g_soundChannelLock);
    RecordChannel(name, static_cast<int>(channel), loop);
    return static_cast<int>(channel);
}

// A looped channel also gets a reverse entry from channel to name, which StopSound needs to find
// its list. One-shots need none, as ReapFinishedOnce walks their lists.
void CSoundManager::RecordChannel(const std::string& name, int channel, bool loop) {
    if (loop) {
        loopChannels[name].push_back(channel);
        loopChannelNames[channel] = name;
    } else {
        onceChannels[name].push_back(channel);
    }
    startedChannels.insert(channel);
}

void CSoundManager::StopSound(int channel) {
    pausedChannels.erase(channel);
    g_hge->Channel_Stop(Handle(channel));
    const Lock lock(g_soundChannelLock);
    startedChannels.erase(channel);
    const auto named = loopChannelNames.find(channel);
    // A one-shot leaves here. Its list entry remains until ReapFinishedOnce finds it no longer
    // playing, removes it and fires the finished event, so a stopped one-shot is reported as well.
    if (named == loopChannelNames.end()) {
        return;
    }
    // A copy, because erasing the entry on the next line destroys the string it holds.
    const std::string name = named->second;
    loopChannelNames.erase(named);
    const auto list = loopChannels.find(name);
    if (list == loopChannels.end()) {
        return;
    }
    const auto at = std::find(list->second.begin(), list->second.end(), channel);
    if (at != list->second.end()) {
        list->second.erase(at);
    }
    if (list->second.empty()) {
        // The empty list has to go before FreeUnusedSound runs, which takes the mere presence of
        // the name as a sign that the sound is in use.
        loopChannels.erase(list);
        FreeUnusedSound(name);
    }
}

void CSoundManager::FreeUnusedSound(const std::string& name) {
    // One handle serves both kinds of channel: freeing it ends every channel of the name.
    if (onceChannels.contains(name) || loopChannels.contains(name)) {
        return;
    }
    const auto found = effects.find(name);
    if (found != effects.end() && found->second != 0) {
        g_hge->Sound_Free(found->second);
        // Back to 0, so that the next play loads the sound again instead of using a freed handle.
        found->second = 0;
    }
}

void CSoundManager::SetChannelVolume(int channel, int volume) {
    g_hge->Channel_SetVolume(Handle(channel), volume);
}

bool CSoundManager::IsChannelPlaying(int channel) {
    return g_hge->Channel_IsPlaying(Handle(channel));
}

void CSoundManager::PauseChannel(int channel) {
    g_hge->Channel_Pause(Handle(channel));
}

void CSoundManager::SuspendChannel(int channel) {
    g_hge->Channel_Pause(Handle(channel));
    pausedChannels.insert(channel);
}

void CSoundManager::ResumeChannel(int channel) {
    g_hge->Channel_Resume(Handle(channel));
    pausedChannels.erase(channel);
}

void CSoundManager::SetEffectsVolume(int volume) {
    const Lock lock(g_soundChannelLock);
    for (const int channel : startedChannels) {
        if (channel != defaultMusicChannel && channel != musicChannel) {
            SetChannelVolume(channel, volume);
        }
    }
}

void CSoundManager::FadeIn(int channel) {
    const Lock lock(g_soundMapLock);
    if (HasProfile()) {
        fadeIns[channel] = 0.0f;
    }
}

void CSoundManager::FadeOut(int channel) {
    if (HasProfile()) {
        const Lock lock(g_soundMapLock);
        // The fade starts from the current sound volume, whatever volume the channel was started
        // at.
        fadeOuts[channel] = SoundLevel();
    }
}

// Blocks until the worker has emptied the queue. The lock is dropped on each turn so that the
// worker can erase its request; a caller already holding the map lock would keep it from ever
// doing so.
void CSoundManager::WaitForLoopRequests() {
    for (;;) {
        std::this_thread::yield();
        const Lock lock(g_soundMapLock);
        if (loopRequests.empty()) {
            return;
        }
    }
}

void CSoundManager::FlagLoopRequest(TSoundDesc* descriptor, bool fade) {
    const Lock lock(g_soundMapLock);
    if (loopRequests.contains(descriptor)) {
        stopRequests[descriptor] = fade;
    }
}

void CSoundManager::ReapFinishedOnce() {
    // The events go out after the lock is released: their handlers may play sounds, which
    // takes the map lock.
    std::vector<int> finished;
    {
        const Lock lock(g_soundChannelLock);
        for (auto entry = onceChannels.begin(); entry != onceChannels.end(); ++entry) {
            std::erase_if(entry->second, [&](int channel) {
                const bool ended = !IsChannelPlaying(channel) && !pausedChannels.contains(channel);
                if (ended) {
                    finished.push_back(channel);
                    // Only a stop took channels out of the started set: every one-shot that
                    // ended by itself stayed there for good, one more with each sound played.
                    startedChannels.erase(channel);
                }
                return ended;
            });
            if (entry->second.empty()) {
                const std::string name = entry->first;
                onceChannels.erase(entry);
                FreeUnusedSound(name);
                // Erasing the entry invalidates the iterator, so the walk ends here. At most one
                // name is emptied per call; names further on are looked at on the next frame.
                break;
            }
        }
    }
    for (const int channel : finished) {
        // Set before each event, so that a handler can read which channel ended.
        g_lastFinishedChannel = channel;
        g_eventDispatcher.Fire(kSoundFamily, kChannelFinished, this);
    }
}

void CSoundManager::StepFadeOuts() {
    const Lock lock(g_soundMapLock);
    std::vector<int> arrived;
    for (auto& [channel, level] : fadeOuts) {
        // A fade-out wins over a fade-in of the same channel; with both active, each frame would
        // set two volumes.
        fadeIns.erase(channel);
        const bool moving = ApproachValue(&level, 0.0f, kFadeOutSpeed);
        SetChannelVolume(channel, static_cast<int>(level));
        if (!moving) {
            // Takes the channel lock while the map lock is held, which is the permitted order. The
            // fade entry is erased after the loop, as removing it here would break the iteration.
            StopSound(channel);
            arrived.push_back(channel);
        }
    }
    for (const int channel : arrived) {
        fadeOuts.erase(channel);
    }
}

void CSoundManager::StepFadeIns() {
    const Lock lock(g_soundMapLock);
    std::vector<int> arrived;
    for (auto& [channel, level] : fadeIns) {
        // The target is read anew on each step, so a volume changed during the fade is followed.
        const bool moving = ApproachValue(&level, SoundLevel(), kFadeInSpeed);
        SetChannelVolume(channel, static_cast<int>(level));
        if (!moving) {
            arrived.push_back(channel);
        }
    }
    for (const int channel : arrived) {
        fadeIns.erase(channel);
    }
}

bool LoadSoundSettings(const char* path) {
    if (path == nullptr) {
        return false;
    }
    CSoundManager& manager = g_soundManager;
    {
        const Lock lock(g_soundChannelLock);
        // Cleared before the file is read: if reading fails, no name is declared and
        // PlaySoundByName returns -1 for whatever it is given.
        manager.effects.clear();
    }
    TiXmlDocument document(path);
    if (!LoadXmlDocument(&document, path, XmlSource::kVfsOnly)) {
        g_hge->System_Log("Sound settings %s cannot be read; no sound will play", path);
        return false;
    }
    const TiXmlElement* settings = document.FirstChildElement("Settings");
    if (settings == nullptr) {
        g_hge->System_Log("Sound settings %s have no <Settings>; no sound will play", path);
        return false;
    }
    for (const TiXmlElement* item = settings->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        DeclareSound(manager, *item);
    }
    return true;
}

// Serves at most one request per turn and sleeps a millisecond between turns, so an idle worker
// does not keep a core busy. Either flag ends it.
void LoopedSoundThread(const std::atomic<bool>& stopRequested) {
    while (!g_loopedSoundStop && !stopRequested) {
        ServeLoopRequest(g_soundManager);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void InitSound() {
    if (!LoadSoundSettings(kSettingsPath)) {
        return;
    }
    // Cleared before the thread starts, since a flag left set by ShutdownSound would end the new
    // worker at once.
    g_loopedSoundStop = false;
    g_loopedSoundThread = std::make_unique<os::Thread>();
    g_loopedSoundThread->Start(LoopedSoundThread);
}

void UpdateSound(float dt) {
    CSoundManager& manager = g_soundManager;
    ServeStopRequest(manager);
    manager.UpdateMusicTrack();
    manager.ReapFinishedOnce();
    CSoundManager::UpdateMusicMix(dt);
    // Fade-outs go first: they drop their channels from the fade-ins before those are stepped.
    manager.StepFadeOuts();
    manager.StepFadeIns();
}

void ShutdownSound() {
    // Threads first: a music start still loading would otherwise store a handle after the
    // sounds were freed.
    g_soundManager.JoinMusicStarts();
    if (g_loopedSoundThread) {
        // The flag must be set before Join, which waits for the worker's loop to see it.
        g_loopedSoundStop = true;
        g_loopedSoundThread->Join();
        g_loopedSoundThread.reset();
    }
    {
        const Lock lock(g_soundChannelLock);
        for (const auto& [name, handle] : g_soundManager.effects) {
            if (handle != 0) {
                g_hge->Sound_Free(handle);
            }
        }
        g_soundManager.effects.clear();
    }
}
