// Sounds and music by name: the names of the sound settings file, the channels they were
// started on, fades, and the end-of-channel event.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "os/os.h"

struct TSoundDesc;

// Every operation acts on the one global manager; the fields are public because the scene
// and options code set the music switches directly.
class CSoundManager {
public:
    // The channel started; -1 for an undeclared name, 0 when the engine cannot start it.
    int PlaySoundByName(const std::string& name, bool loop, int volume, int flag);
    // Stops and forgets the channel; the name's sound is freed once no channel of it is left.
    void StopSound(int channel);
    void SetChannelVolume(int channel, int volume);
    // The name is declared (loaded or not); false for null.
    [[nodiscard]] bool HasSound(const char* name);
    [[nodiscard]] bool IsChannelPlaying(int channel);
    // Pauses without recording it: the one-shot reaper treats the channel as finished.
    void PauseChannel(int channel);
    // A suspended channel is neither reaped nor replaced as music until it is resumed.
    void SuspendChannel(int channel);
    void ResumeChannel(int channel);
    // Every started channel but the two music channels; volume factors are not applied.
    void SetEffectsVolume(int volume);
    // Both record nothing without a current profile. FadeIn's caller silences the channel.
    void FadeIn(int channel);
    void FadeOut(int channel);
    void WaitForLoopRequests();
    void FlagLoopRequest(TSoundDesc* descriptor, bool fade);

    // Music (music.cpp).
    void PlayMusic(const std::string& name, bool afterFade, bool onThread);
    void StopMusic();
    void PauseMusic();
    void SwitchSecondMusic(int channel);
    [[nodiscard]] int GetDefaultMusicChannel() const { return defaultMusicChannel; }
    [[nodiscard]] int GetMusicChannel() const { return musicChannel; }
    // Static because the scene manager calls it before the game has started; it mixes the
    // music of g_soundManager.
    static void UpdateMusicMix(float dt);
    // The music fade-out and the next-track step of the frame update.
    void UpdateMusicTrack();
    // Shutdown: joins every music-start thread and marks the start done.
    void JoinMusicStarts();

    std::map<TSoundDesc*, bool> stopRequests;
    std::string pendingMusic;
    float musicFadeLevel = 0.0f;
    bool musicFading = false;
    std::set<int> pausedChannels;
    bool holdMusicForDialogs = false;
    std::map<int, float> fadeOuts;
    std::map<int, float> fadeIns;
    // Every declared name; handle 0 while its sound is not loaded.
    std::map<std::string, uint32_t> effects;
    std::map<std::string, float> volumeFactors;
    std::map<std::string, std::string> soundFiles;
    std::set<int> startedChannels;
    float musicMix = 0.0f;
    int defaultMusicChannel = 0;
    // Written by the music-start thread while the frame reads it.
    std::atomic<int> musicChannel{2};
    std::map<std::string, std::vector<int>> onceChannels;
    std::map<std::string, std::vector<int>> loopChannels;
    std::map<int, std::string> loopChannelNames;
    bool defaultMusicActive = true;
    int secondMusicChannel = -1;
    std::map<TSoundDesc*, std::string> loopRequests;

private:
    friend void UpdateSound(float dt);

    void ReapFinishedOnce();
    void StepFadeOuts();
    void StepFadeIns();
    // Frees the name's sound unless a one-shot or looped channel still uses it. Called under
    // g_soundChannelLock.
    void FreeUnusedSound(const std::string& name);
    // Called under g_soundChannelLock.
    void RecordChannel(const std::string& name, int channel, bool loop);
};

// The volume given to the engine: volume x factor truncated, within 0..100.
[[nodiscard]] int ScaledVolume(int volume, float factor);

// False for a null path, an unreadable file or one without the root "Settings".
[[nodiscard]] bool LoadSoundSettings(const char* path);
// Start-up: loads "Data/Scripts/Sounds/SettingsSounds.xml" and starts the looped-sound worker.
void InitSound();
// Once per frame after the scenes, on the main thread.
void UpdateSound(float dt);
// Joins every sound thread, then frees every loaded sound.
void ShutdownSound();
void LoopedSoundThread(const std::atomic<bool>& stopRequested);

// Constructed at program start; lives for the whole run.
extern CSoundManager g_soundManager;
// Lock order: g_soundMapLock before g_soundChannelLock. The map lock guards soundFiles
// during a load, the fades and the loop and stop requests; the channel lock guards
// effects, startedChannels and the channel lists.
extern os::CriticalSection g_soundMapLock;
extern os::CriticalSection g_soundChannelLock;
// Started by InitSound, joined by ShutdownSound; null when none.
extern std::unique_ptr<os::Thread> g_loopedSoundThread;
extern std::atomic<bool> g_loopedSoundStop;
// The channel named by the last end-of-one-shot event (family 1, event 2).
extern int g_lastFinishedChannel;
