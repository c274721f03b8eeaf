// The run-time side of a sound description on the sound manager: the record only describes
// the sound, its looped channel and its one-shot plays are run here.
#pragma once

#include "data/records/sound_desc.h"

void PlaySoundDesc(TSoundDesc& sound);
// One-shot sounds count down and play; looped ones do nothing here.
void UpdateSoundDesc(TSoundDesc& sound, float dt);
void StopSoundDesc(TSoundDesc& sound, bool fade);
void StopSoundDescOnce(TSoundDesc& sound, bool fade);
[[nodiscard]] bool IsSoundDescPlaying(const TSoundDesc& sound);
