/*
 * Runs a layer's effects through the particle manager, each record holding its own emitter and
 * waiting state. StartSceneParticles must come first, as it creates the emitters the other
 * functions use; updates and draws follow, and the release ends the cycle.
 */
#include "gui/particle_layer.h"

#include "core/globals.h"
#include "engine/hge.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

void StartSceneParticles(ParticleLayer& layer) {
    for (TMagicParticleDescStruct& record : layer) {
        record.emitter = g_particleManager.CreateEmitter(record.name.c_str(), nullptr, nullptr);
        g_particleManager.Start(record.emitter);
        g_particleManager.SetLoopMode(record.emitter, record.loop ? 1 : 0);
        PlaySoundDesc(record.sound);
    }
}

void UpdateSceneParticles(ParticleLayer& layer, float dt) {
    for (TMagicParticleDescStruct& record : layer) {
        g_particleManager.Update(dt, record.emitter);
        UpdateSoundDesc(record.sound, dt);
        if (g_particleManager.IsPlaying(record.emitter)) {
            continue;
        }
        // The first frame after an effect ends only draws the pause; counting starts on the next.
        // With limits 2 and 5, a drawn 3 seconds and steps of 0.5, the sixth waiting frame reaches
        // zero and restarts it.
        if (!record.waiting) {
            StopSoundDesc(record.sound, false);
            record.waiting = true;
            record.countdown = g_hge->Random_Float(record.period_time_min_limit, record.period_time_max_limit);
            continue;
        }
        record.countdown -= dt;
        if (record.countdown <= 0.0f) {
            g_particleManager.Start(record.emitter);
            record.waiting = false;
            PlaySoundDesc(record.sound);
        }
    }
}

void RenderSceneParticles(ParticleLayer& layer) {
    for (TMagicParticleDescStruct& record : layer) {
        const float position[2] = {record.position.x, record.position.y};
        // Moved before every draw, so a changed record position takes effect at once.
        g_particleManager.MoveTo(record.emitter, position, true);
        g_particleManager.Render(record.emitter, nullptr, false, nullptr, nullptr);
    }
}

void ReleaseSceneParticles(ParticleLayer& layer) {
    for (TMagicParticleDescStruct& record : layer) {
        g_particleManager.ReleaseEmitter(record.emitter);
    }
    // Emptied so that no record keeps a released emitter.
    layer.clear();
}
