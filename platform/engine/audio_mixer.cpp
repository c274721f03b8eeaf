/*
 * Mixes loaded sounds into the stereo frames an audio device asks for. Load keeps a sound's
 * encoded bytes under a handle, Play opens a separate decoder on those bytes and adds a channel,
 * and the device calls Render, which sums the channels and drops the finished ones. The device may
 * do so from its own thread, so sounds, channels, volumes and the peak are touched under mutex_.
 * Calls with an unknown handle change nothing, which lets callers keep the handle of a channel
 * that has already ended.
 */
#include "engine/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The most frames MixChannel can take at once, since scratch_ holds two floats for each of them.
constexpr int kMixFrames = 512;
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

int ClampVolume(int volume) {
    return std::clamp(volume, 0, 100);
}

int GroupIndex(AudioGroup group) {
    return static_cast<int>(group);
}

}  // namespace

AudioMixer::AudioMixer(std::unique_ptr<IAudioDevice> device, LogFunc log)
    : device_(std::move(device)), log_(std::move(log)), scratch_(2 * kMixFrames) {
    // The function captures this, so the mixer must stay at one address while the device is open.
    // A device may call it as soon as it opens; every member is initialised by then.
    auto render = [this](float* stereo, int frames) { Render(stereo, frames); };
    if (device_ && device_->Open(render)) {
        return;
    }
    if (device_ && log_) {
        log_("Sound device could not be opened; sound is mixed without output");
    }
    // Also reached when no device was passed in, so device_ is set from here on. The null device's
    // Open returns true, hence the ignored result.
    device_ = std::make_unique<NullAudioDevice>(kSampleRate);
    (void)device_->Open(render);
}

AudioMixer::~AudioMixer() {
    // Closing comes first so that no Render call is still using the channels and sounds when they
    // are destroyed.
    device_->Close();
}

uint32_t AudioMixer::Load(std::vector<uint8_t> bytes, AudioGroup group, const std::string& name) {
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    std::string error;
    // Opened only to find out now whether the bytes can be decoded; the source is dropped at once
    // and Play opens its own. A failure gives 0, the same value Play returns when nothing starts.
    if (!OpenAudioSource(shared, &error)) {
        if (log_) {
            log_("Can't load sound " + name + ": " + error);
        }
        return 0;
    }
    std::lock_guard lock(mutex_);
    const uint32_t handle = nextHandle_++;
    sounds_.emplace(handle, Sound{std::move(shared), group, name});
    return handle;
}

void AudioMixer::Free(uint32_t sound) {
    std::lock_guard lock(mutex_);
    // The sound's channels go under the same lock, so Render doesn't meet a channel whose sound
    // has just been freed.
    std::erase_if(channels_, [sound](const auto& entry) { return entry.second.sound == sound; });
    sounds_.erase(sound);
}

uint32_t AudioMixer::Play(uint32_t sound, const PlayOptions& options) {
    AudioBytes bytes;
    AudioGroup group;
    {
        std::lock_guard lock(mutex_);
        const auto found = sounds_.find(sound);
        if (found == sounds_.end()) {
            return 0;
        }
        // The bytes are shared, so this copy keeps them alive if Free removes the sound while the
        // lock is released.
        bytes = found->second.bytes;
        group = found->second.group;
    }
    // Decoding starts outside the lock so that the device thread is never kept waiting.
    std::string error;
    std::unique_ptr<AudioSource> source = OpenAudioSource(bytes, &error);
    if (!source) {
        return 0;
    }
    auto stream = std::make_unique<Resampler>(std::move(source), options.loop);
    std::lock_guard lock(mutex_);
    if (!sounds_.contains(sound)) {
        return 0;  // freed by another thread meanwhile
    }
    // Sounds and channels draw from one counter, so a channel's handle differs from those of the
    // sounds.
    const uint32_t handle = nextHandle_++;
    Channel& channel = channels_[handle] = Channel{sound, group, std::move(stream), options};
    channel.options.volume = ClampVolume(options.volume);
    channel.options.pan = std::clamp(options.pan, -100, 100);
    // Clamping would let NaN through, so a pitch that isn't finite is replaced by normal speed.
    channel.options.pitch =
        std::isfinite(options.pitch) ? std::clamp(options.pitch, kMinPitch, kMaxPitch) : 1.0f;
    return handle;
}

void AudioMixer::SetAmplification(uint32_t sound, int percent) {
    std::lock_guard lock(mutex_);
    if (const auto found = sounds_.find(sound); found != sounds_.end()) {
        // 50 leaves the sound as it is, 100 doubles it and 0 silences it; see Gain.
        found->second.amplification = ClampVolume(percent);
    }
}

int AudioMixer::Amplification(uint32_t sound) const {
    std::lock_guard lock(mutex_);
    const auto found = sounds_.find(sound);
    return found == sounds_.end() ? 0 : found->second.amplification;
}

void AudioMixer::SetGroupVolume(AudioGroup group, int volume) {
    std::lock_guard lock(mutex_);
    groupVolume_[GroupIndex(group)] = ClampVolume(volume);
}

void AudioMixer::SetVolume(uint32_t channel, int volume) {
    std::lock_guard lock(mutex_);
    if (Channel* found = FindChannel(channel)) {
        found->options.volume = ClampVolume(volume);
    }
}

void AudioMixer::SetPan(uint32_t channel, int pan) {
    std::lock_guard lock(mutex_);
    if (Channel* found = FindChannel(channel)) {
        found->options.pan = std::clamp(pan, -100, 100);
    }
}

void AudioMixer::SetPitch(uint32_t channel, float pitch) {
    std::lock_guard lock(mutex_);
    // A pitch that isn't finite leaves the channel's old one in force, where Play would fall back
    // to 1.0.
    if (Channel* found = FindChannel(channel); found != nullptr && std::isfinite(pitch)) {
        found->options.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    }
}

void AudioMixer::Pause(uint32_t channel) {
    std::lock_guard lock(mutex_);
    if (Channel* found = FindChannel(channel)) {
        found->paused = true;
    }
}

void AudioMixer::Resume(uint32_t channel) {
    std::lock_guard lock(mutex_);
    if (Channel* found = FindChannel(channel)) {
        found->paused = false;
    }
}

void AudioMixer::Stop(uint32_t channel) {
    std::lock_guard lock(mutex_);
    channels_.erase(channel);
}

void AudioMixer::PauseAll() {
    std::lock_guard lock(mutex_);
    // Kept apart from each channel's own paused flag, so ResumeAll doesn't wake channels that were
    // paused one by one.
    allPaused_ = true;
}

void AudioMixer::ResumeAll() {
    std::lock_guard lock(mutex_);
    allPaused_ = false;
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    channels_.clear();
}

bool AudioMixer::IsPlaying(uint32_t channel) const {
    std::lock_guard lock(mutex_);
    const Channel* found = FindChannel(channel);
    // Looks at the channel's own flag alone: PauseAll doesn't change the answer.
    return found != nullptr && !found->paused;
}

float AudioMixer::Length(uint32_t channel) const {
    std::lock_guard lock(mutex_);
    const Channel* found = FindChannel(channel);
    // -1 marks an unknown or ended channel, as it does in Position.
    return found == nullptr ? -1.0f : static_cast<float>(found->stream->Length());
}

float AudioMixer::Position(uint32_t channel) const {
    std::lock_guard lock(mutex_);
    const Channel* found = FindChannel(channel);
    return found == nullptr ? -1.0f : static_cast<float>(found->stream->Position());
}

void AudioMixer::SetPosition(uint32_t channel, float seconds) {
    std::lock_guard lock(mutex_);
    if (Channel* found = FindChannel(channel); found != nullptr && std::isfinite(seconds)) {
        found->stream->Seek(seconds);
    }
}

void AudioMixer::Render(float* stereo, int frames) {
    // MixChannel adds to what the buffer holds, so it has to start at zero. This also gives the
    // device silence while everything is paused, with the channels keeping their positions.
    std::fill(stereo, stereo + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(mutex_);
    if (allPaused_) {
        return;
    }
    // A request of 700 frames is mixed as 512 and then 188.
    for (int done = 0; done < frames; done += kMixFrames) {
        const int block = std::min(kMixFrames, frames - done);
        for (auto& [handle, channel] : channels_) {
            if (!channel.paused) {
                MixChannel(channel, stereo + 2 * done, block);
            }
        }
        // Removal waits until the loop over the channels is over, because erasing inside it would
        // invalidate its iterator.
        std::erase_if(channels_, [](const auto& entry) { return entry.second.stream->Finished(); });
    }
    // Clamped only after all channels are summed: 0.8 and 0.7 make 1.5, which goes out as 1.0. The
    // peak is taken after clamping, so it doesn't exceed 1.0, and it grows over all Render calls
    // since the last Advance.
    for (int i = 0; i < 2 * frames; ++i) {
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
        peak_ = std::max(peak_, std::abs(stereo[i]));
    }
}

void AudioMixer::Advance(double seconds) {
    {
        std::lock_guard lock(mutex_);
        peak_ = 0.0f;
    }
    // Called without the lock because the null device runs Render from inside this call, and
    // Render takes mutex_ itself.
    device_->Advance(seconds);
}

float AudioMixer::LastPeak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

std::set<std::string> AudioMixer::TakeHeard() {
    std::lock_guard lock(mutex_);
    // Hands over the names gathered since the previous call and starts again with an empty set.
    return std::exchange(heard_, {});
}

// The caller must hold mutex_ and use the pointer only while holding it, since Render and Stop
// erase channels.
AudioMixer::Channel* AudioMixer::FindChannel(uint32_t channel) {
    const auto found = channels_.find(channel);
    return found == channels_.end() ? nullptr : &found->second;
}

const AudioMixer::Channel* AudioMixer::FindChannel(uint32_t channel) const {
    const auto found = channels_.find(channel);
    return found == channels_.end() ? nullptr : &found->second;
}

void AudioMixer::MixChannel(Channel& channel, float* stereo, int frames) {
    // Source frames consumed per output frame. A sound recorded at half of kSampleRate gives 0.5
    // at pitch 1.0 and 1.0 at pitch 2.0.
    const double step =
        static_cast<double>(channel.stream->SampleRate()) * channel.options.pitch / kSampleRate;
    // Runs even when the gain is zero, so a muted channel keeps moving through its sound. It may
    // yield fewer frames than asked for, and only those are added below.
    const int got = channel.stream->Render(scratch_.data(), frames, step);
    const float gain = Gain(channel);
    if (got > 0 && gain > 0.0f) {
        const auto sound = sounds_.find(channel.sound);
        heard_.insert(sound != sounds_.end() ? sound->second.name : std::string());
    }
    const float pan = static_cast<float>(channel.options.pan) / 100.0f;
    // Panning lowers the far side and leaves the near one at full gain: a pan of -50 gives left
    // 1.0 and right 0.5 times the gain.
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);
    for (int i = 0; i < got; ++i) {
        stereo[2 * i] += scratch_[2 * i] * left;
        stereo[2 * i + 1] += scratch_[2 * i + 1] * right;
    }
}

float AudioMixer::Gain(const Channel& channel) const {
    const auto sound = sounds_.find(channel.sound);
    // A sound that can't be found counts as 50, the neutral amplification. Volume 80, group volume
    // 50 and amplification 100 give 0.8 x 0.5 x 2 = 0.8. The product can reach 2.0, which Render's
    // clamp takes care of.
    const int amplification = sound == sounds_.end() ? 50 : sound->second.amplification;
    return static_cast<float>(channel.options.volume) / 100.0f *
           static_cast<float>(groupVolume_[GroupIndex(channel.group)]) / 100.0f *
           static_cast<float>(amplification) / 50.0f;
}
