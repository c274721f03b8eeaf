// The engine's sound: loaded sounds, the channels playing them, and the mix of all channels
// into 48 kHz stereo float for one output device. Thread-safe: the game calls in from several
// threads while a device thread renders.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>

#include "engine/audio_device.h"
#include "engine/audio_source.h"
#include "engine/resampler.h"

// Each group has its own master volume (effects, music, streams).
enum class AudioGroup { Effect, Music, Stream };

struct PlayOptions {
    int volume = 100;    // 0..100
    int pan = 0;         // -100 (left) .. 100 (right)
    float pitch = 1.0f;  // 1: as recorded
    bool loop = false;
};

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    // Handles of sounds and channels come from one counter and are never given out twice;
    // they start high so that they never look like the game's "no channel" values 0 and -1.
    static constexpr uint32_t kFirstHandle = 0x10001;

    using LogFunc = std::function<void(const std::string& line)>;

    // A device that cannot be opened is replaced by the null device.
    AudioMixer(std::unique_ptr<IAudioDevice> device, LogFunc log);
    ~AudioMixer();

    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // 0, with a log line naming `name`, for bytes that are not a sound this mixer can play.
    [[nodiscard]] uint32_t Load(std::vector<uint8_t> bytes, AudioGroup group, const std::string& name);
    // Stops the sound's channels too.
    void Free(uint32_t sound);
    // A new channel; 0 for an unknown sound.
    [[nodiscard]] uint32_t Play(uint32_t sound, const PlayOptions& options);
    // Percent; 50 plays the sound as recorded, 100 twice as loud.
    void SetAmplification(uint32_t sound, int percent);
    [[nodiscard]] int Amplification(uint32_t sound) const;
    void SetGroupVolume(AudioGroup group, int volume);

    // Calls on channels that are unknown or have ended do nothing.
    void SetVolume(uint32_t channel, int volume);
    void SetPan(uint32_t channel, int pan);
    void SetPitch(uint32_t channel, float pitch);
    void Pause(uint32_t channel);
    void Resume(uint32_t channel);
    void Stop(uint32_t channel);
    // Halts the whole mix; channels keep their own pause state, so a channel paused before
    // PauseAll stays paused after ResumeAll.
    void PauseAll();
    void ResumeAll();
    void StopAll();
    // False for a paused, ended or unknown channel.
    [[nodiscard]] bool IsPlaying(uint32_t channel) const;
    // Seconds; -1 for an unknown channel.
    [[nodiscard]] float Length(uint32_t channel) const;
    [[nodiscard]] float Position(uint32_t channel) const;
    void SetPosition(uint32_t channel, float seconds);

    // Mixes the next `frames` interleaved stereo frames into `stereo`; the device calls this.
    void Render(float* stereo, int frames);
    // Moves a device without a clock of its own (headless) on by the engine's frame time.
    void Advance(double seconds);
    // The largest sample magnitude mixed since the last Advance began.
    [[nodiscard]] float LastPeak() const;
    // The names (as loaded) of the sounds mixed with a gain above 0 since the last call: what a
    // listener heard meanwhile, whichever clock the device keeps.
    [[nodiscard]] std::set<std::string> TakeHeard();

private:
    struct Sound {
        AudioBytes bytes;
        AudioGroup group;
        std::string name;
        int amplification = 50;
    };
    struct Channel {
        uint32_t sound;
        AudioGroup group;
        std::unique_ptr<Resampler> stream;
        PlayOptions options;
        bool paused = false;
    };

    [[nodiscard]] Channel* FindChannel(uint32_t channel);
    [[nodiscard]] const Channel* FindChannel(uint32_t channel) const;
    void MixChannel(Channel& channel, float* stereo, int frames);
    [[nodiscard]] float Gain(const Channel& channel) const;

    mutable std::mutex mutex_;
    std::unique_ptr<IAudioDevice> device_;
    LogFunc log_;
    std::map<uint32_t, Sound> sounds_;
    std::map<uint32_t, Channel> channels_;
    uint32_t nextHandle_ = kFirstHandle;
    int groupVolume_[3] = {100, 100, 100};
    bool allPaused_ = false;
    float peak_ = 0.0f;
    std::set<std::string> heard_;
    std::vector<float> scratch_;
};

static_assert(!std::is_copy_constructible_v<AudioMixer>);
