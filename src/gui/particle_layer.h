// One layer of particle effects: the scenes' decoration layers and a control's own effects.
// A finished effect waits a random time within its limits and starts again with its sound.
#pragma once

#include <vector>

#include "data/records/media_desc.h"

using ParticleLayer = std::vector<TMagicParticleDescStruct>;

void StartSceneParticles(ParticleLayer& layer);
void UpdateSceneParticles(ParticleLayer& layer, float dt);
// At each record's position, without a trail, camera, rotation or scale.
void RenderSceneParticles(ParticleLayer& layer);
// Every emitter is released and the layer emptied.
void ReleaseSceneParticles(ParticleLayer& layer);
