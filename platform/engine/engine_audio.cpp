// Audio operations of the engine, served by the mixer. Files come through the game's read
// hooks like every other resource. Without a mixer (sound off, or before System_Initiate)
// loads fail and no channel plays.
#include <fstream>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/engine.h"
#include "engine/window_system.h"

// Deleting needs the full AudioMixer type, which audio_mixer.h brings in here.
void AudioMixerDeleter::operator()(AudioMixer* mixer) const {
    delete mixer;
}

namespace {

// Play calls that offer no pan or pitch get pan 0 and pitch 1.0, the values Effect_Play passes
// too.
PlayOptions Options(int volume, bool loop, int pan = 0, float pitch = 1.0f) {
    return PlayOptions{.volume = volume, .pan = pan, .pitch = pitch, .loop = loop};
}

// size 0: fileName is a file to read; otherwise it points at size bytes of the sound.
uint32_t LoadAudio(ResourceLoader& files, AudioMixer* mixer, const char* fileName, uint32_t size,
                   AudioGroup group) {
    // Checked before any reading, so that no file is loaded when there is no mixer to take it. 0
    // is the handle of a failed load.
    if (mixer == nullptr || fileName == nullptr) {
        return 0;
    }
    if (size > 0) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(fileName);
        // The bytes are copied into a vector that the mixer is given, so the load leaves the
        // caller's buffer as it was. Every sound loaded this way goes by the one name "in memory".
        return mixer->Load(std::vector<uint8_t>(bytes, bytes + size), group, "in memory");
    }
    uint32_t length = 0;
    void* data = files.LoadReported(fileName, &length);
    if (data == nullptr) {
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The data came from the resource loader and goes back through files.Free, so it must be
    // copied first; the vector is then moved on without a second copy.
    std::vector<uint8_t> copy(bytes, bytes + length);
    files.Free(data);
    return mixer->Load(std::move(copy), group, fileName);
}

}  // namespace

void Engine::StartAudio() {
    // Headless, the mix runs on the engine's clock; in a window the sound card's clock rules
    // (the window module brings the card's device; without it nothing is heard).
    IWindowSystem* system = config_.headless ? nullptr : WindowSystem();
    // With no window system the null device takes over at the same sample rate. The mixer is made
    // either way, so loads and plays still go through it.
    std::unique_ptr<IAudioDevice> device = system != nullptr
                                               ? system->CreateAudioDevice(AudioMixer::kSampleRate)
                                               : std::make_unique<NullAudioDevice>(AudioMixer::kSampleRate);
    // The callback keeps a pointer to this engine, so the mixer must not outlive it. The line goes
    // through "%s" because a percent sign in it, say from a file name, would otherwise be read as
    // a format.
    audio_.reset(new AudioMixer(std::move(device),
                                [this](const std::string& line) { System_Log("%s", line.c_str()); }));
    // A step of zero seconds gives the new mixer the current group volumes before any sound can
    // play.
    AdvanceAudio(0);
}

void Engine::AdvanceAudio(float seconds) {
    if (!audio_) {
        return;
    }
    // The volume states may change at any time; they take effect from the next frame.
    audio_->SetGroupVolume(AudioGroup::Effect, fxVolume_);
    audio_->SetGroupVolume(AudioGroup::Music, musicVolume_);
    audio_->SetGroupVolume(AudioGroup::Stream, streamVolume_);
    // Comes after the volumes, so that the step being advanced already uses them.
    audio_->Advance(seconds);
}

// Compares the names heard now with those of the call before and notes only the differences. If
// heard_ holds a and b, and b and c are heard in frame 12, the lines are "12 +c" and then "12 -a".
// Names form a set, so two channels playing the same name count as one, and the lines of each kind
// come out sorted.
void Engine::RecordHeard() {
    if (config_.audioRecordFile.empty() || !audio_) {
        return;
    }
    std::set<std::string> heard = audio_->TakeHeard();
    for (const std::string& name : heard) {
        if (!heard_.contains(name)) {
            audioRecord_.push_back(std::to_string(frameNumber_) + " +" + name);
        }
    }
    for (const std::string& name : heard_) {
        if (!heard.contains(name)) {
            audioRecord_.push_back(std::to_string(frameNumber_) + " -" + name);
        }
    }
    // Must follow both loops: they need the old set, and the next call compares against this one.
    heard_ = std::move(heard);
}

// The lines are gathered in memory and written in one go, replacing an earlier file. It needs no
// mixer, so it also works after StopAudio. A name still being heard at that point gets no closing
// "-" line here.
void Engine::WriteAudioRecord() {
    if (config_.audioRecordFile.empty()) {
        return;
    }
    std::ofstream file(config_.audioRecordFile, std::ios::trunc);
    for (const std::string& line : audioRecord_) {
        file << line << '\n';
    }
    if (!file) {
        System_Log("Can't write the audio record to %s", config_.audioRecordFile.c_str());
    }
}

// Later calls from the game find audio_ null and return 0, false or -1, or do nothing.
void Engine::StopAudio() {
    audio_.reset();
}

// The effect, music and stream loads differ only in the group they pass, which decides which of
// the three volumes set in AdvanceAudio applies.
HEFFECT Engine::Effect_Load(const char* fileName, uint32_t size) {
    return LoadAudio(resources_, audio_.get(), fileName, size, AudioGroup::Effect);
}

// Also serves Sound_Free, Music_Free and Stream_Free, since the handles of all groups come from
// the same mixer.
void Engine::Effect_Free(HEFFECT effect) {
    if (audio_) {
        audio_->Free(effect);
    }
}

HCHANNEL Engine::Effect_Play(HEFFECT effect) {
    return Effect_PlayEx(effect, 100, 0, 1.0f, false);
}

HCHANNEL Engine::Effect_PlayEx(HEFFECT effect, int volume, int pan, float pitch, bool loop) {
    return audio_ ? audio_->Play(effect, Options(volume, loop, pan, pitch)) : 0;
}

// There is nothing to refresh; the answer only tells whether a mixer exists.
bool Engine::Sound_Refresh() {
    return audio_ != nullptr;
}

// Size 0 makes LoadAudio treat the argument as a file name. These sounds join the effect group, so
// fxVolume_ governs them.
HSOUND Engine::Sound_Load(const char* fileName) {
    return LoadAudio(resources_, audio_.get(), fileName, 0, AudioGroup::Effect);
}

void Engine::Sound_Free(HSOUND sound) {
    Effect_Free(sound);
}

// Every play gets a channel of its own, so flag 1 (a channel of its own) and 0 behave alike.
HCHANNEL Engine::Sound_Play(HSOUND sound, bool loop, int volume, int /*flag*/) {
    return audio_ ? audio_->Play(sound, Options(volume, loop)) : 0;
}

HMUSIC Engine::Music_Load(const char* fileName, uint32_t size) {
    return LoadAudio(resources_, audio_.get(), fileName, size, AudioGroup::Music);
}

void Engine::Music_Free(HMUSIC music) {
    Effect_Free(music);
}

HCHANNEL Engine::Music_Play(HMUSIC music, bool loop, int volume) {
    return audio_ ? audio_->Play(music, Options(volume, loop)) : 0;
}

void Engine::Music_SetAmplification(HMUSIC music, int amplification) {
    if (audio_) {
        audio_->SetAmplification(music, amplification);
    }
}

int Engine::Music_GetAmplification(HMUSIC music) {
    return audio_ ? audio_->Amplification(music) : 0;
}

HSTREAM Engine::Stream_Load(const char* fileName, uint32_t size) {
    return LoadAudio(resources_, audio_.get(), fileName, size, AudioGroup::Stream);
}

void Engine::Stream_Free(HSTREAM stream) {
    Effect_Free(stream);
}

HCHANNEL Engine::Stream_Play(HSTREAM stream, bool loop, int volume) {
    return audio_ ? audio_->Play(stream, Options(volume, loop)) : 0;
}

void Engine::Channel_SetPanning(HCHANNEL channel, int pan) {
    if (audio_) {
        audio_->SetPan(channel, pan);
    }
}

void Engine::Channel_SetVolume(HCHANNEL channel, int volume) {
    if (audio_) {
        audio_->SetVolume(channel, volume);
    }
}

void Engine::Channel_SetPitch(HCHANNEL channel, float pitch) {
    if (audio_) {
        audio_->SetPitch(channel, pitch);
    }
}

void Engine::Channel_Pause(HCHANNEL channel) {
    if (audio_) {
        audio_->Pause(channel);
    }
}

void Engine::Channel_Resume(HCHANNEL channel) {
    if (audio_) {
        audio_->Resume(channel);
    }
}

void Engine::Channel_Stop(HCHANNEL channel) {
    if (audio_) {
        audio_->Stop(channel);
    }
}

void Engine::Channel_PauseAll() {
    if (audio_) {
        audio_->PauseAll();
    }
}

void Engine::Channel_ResumeAll() {
    if (audio_) {
        audio_->ResumeAll();
    }
}

void Engine::Channel_StopAll() {
    if (audio_) {
        audio_->StopAll();
    }
}

bool Engine::Channel_IsPlaying(HCHANNEL channel) {
    return audio_ && audio_->IsPlaying(channel);
}

// Without a mixer the answer is -1, which can't be mistaken for a length of zero; Channel_GetPos
// does the same.
float Engine::Channel_GetLength(HCHANNEL channel) {
    return audio_ ? audio_->Length(channel) : -1.0f;
}

float Engine::Channel_GetPos(HCHANNEL channel) {
    return audio_ ? audio_->Position(channel) : -1.0f;
}

void Engine::Channel_SetPos(HCHANNEL channel, float seconds) {
    if (audio_) {
        audio_->SetPosition(channel, seconds);
    }
}
