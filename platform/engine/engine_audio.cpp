// Audio operations of the engine. The mixer is not built yet: every operation reports
// failure and no channel ever plays.
#include "engine/engine.h"

void AudioMixerDeleter::operator()(AudioMixer*) const {}

void Engine::StartAudio() {}
void Engine::AdvanceAudio(float) {}
void Engine::StopAudio() {}

HEFFECT Engine::Effect_Load(const char*, uint32_t) { return 0; }
void Engine::Effect_Free(HEFFECT) {}
HCHANNEL Engine::Effect_Play(HEFFECT) { return 0; }
HCHANNEL Engine::Effect_PlayEx(HEFFECT, int, int, float, bool) { return 0; }
bool Engine::Sound_Refresh() { return false; }
HSOUND Engine::Sound_Load(const char*) { return 0; }
void Engine::Sound_Free(HSOUND) {}
HCHANNEL Engine::Sound_Play(HSOUND, bool, int, int) { return 0; }
HMUSIC Engine::Music_Load(const char*, uint32_t) { return 0; }
void Engine::Music_Free(HMUSIC) {}
HCHANNEL Engine::Music_Play(HMUSIC, bool, int) { return 0; }
void Engine::Music_SetAmplification(HMUSIC, int) {}
int Engine::Music_GetAmplification(HMUSIC) { return 0; }
HSTREAM Engine::Stream_Load(const char*, uint32_t) { return 0; }
void Engine::Stream_Free(HSTREAM) {}
HCHANNEL Engine::Stream_Play(HSTREAM, bool, int) { return 0; }
void Engine::Channel_SetPanning(HCHANNEL, int) {}
void Engine::Channel_SetVolume(HCHANNEL, int) {}
void Engine::Channel_SetPitch(HCHANNEL, float) {}
void Engine::Channel_Pause(HCHANNEL) {}
void Engine::Channel_Resume(HCHANNEL) {}
void Engine::Channel_Stop(HCHANNEL) {}
void Engine::Channel_PauseAll() {}
void Engine::Channel_ResumeAll() {}
void Engine::Channel_StopAll() {}
bool Engine::Channel_IsPlaying(HCHANNEL) { return false; }
float Engine::Channel_GetLength(HCHANNEL) { return -1; }
float Engine::Channel_GetPos(HCHANNEL) { return -1; }
void Engine::Channel_SetPos(HCHANNEL, float) {}
