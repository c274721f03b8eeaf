#include "window/sdl_audio_device.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "window/sdl_subsystem.h"

namespace {

// The kernel's list of sound cards; none when it is missing or says so.
bool SoundCardListed() {
    std::ifstream cards("/proc/asound/cards");
    const std::string text((std::istreambuf_iterator<char>(cards)), std::istreambuf_iterator<char>());
    return !text.empty() && text.find("no soundcards") == std::string::npos;
}

// Without a sound card ALSA's library writes its failures to the terminal, where the game's
// own log already says that sound is mixed without output: only the sound servers are asked
// then, and false means there is none to ask. A driver the user chose is left alone.
bool LeaveOutAlsaWithoutCard() {
    if (std::getenv("SDL_AUDIODRIVER") != nullptr || SoundCardListed()) {
        return true;
    }
    std::string servers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string driver = SDL_GetAudioDriver(i);
        if (driver == "pipewire" || driver == "pulseaudio" || driver == "jack") {
            servers += (servers.empty() ? "" : ",") + driver;
        }
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, servers.c_str());
    return !servers.empty();
}

constexpr int kChannels = 2;
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

bool SdlAudioDevice::Open(RenderFunc render) {
    Close();
    if (!LeaveOutAlsaWithoutCard() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    render_ = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate_;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to what the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
        render_ = nullptr;
        QuitSdlSubsystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_ == 0) {
        return;
    }
    // Returns once the callback has finished for good.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    render_ = nullptr;
    QuitSdlSubsystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->render_(reinterpret_cast<float*>(stream), bytes / static_cast<int>(kChannels * sizeof(float)));
}
