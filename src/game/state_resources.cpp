/*
 * Frees what the states of an object description gather while the game runs, and deletes the
 * description itself. DeleteDescription passes each state through ReleaseStateResources first,
 * because the records hold the handles needed to free these things.
 */
#include "game/state_resources.h"

#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "services/media/layered_movie.h"
#include "services/media/lightning_effect.h"
#include "services/media/particle_manager.h"
#include "services/media/theora_object.h"

namespace {

// The pointer comes by reference, so the record's own slot becomes null. LoadResources and
// EnterState test that slot and make a new movie when it is empty.
void DestroyMovie(CLayeredMovie*& movie) {
    DestroyLayeredMovie(movie);
    movie = nullptr;
}

void DestroyClip(CTheoraObject*& clip) {
    if (clip != nullptr) {
        clip->Stop(true);
        delete clip;
        clip = nullptr;
    }
}

}  // namespace

void ReleaseStateResources(TStateHidingObjDesc* state) {
    if (state->light_flash != nullptr) {
        g_lightning.RemoveFlash(state->light_flash);
        state->light_flash = nullptr;
    }
    g_particleManager.ReleaseEmitter(state->particle_emitter);
    g_particleManager.ReleaseEmitter(state->trans_emitter);
    g_particleManager.ReleaseEmitter(state->hidden_fx_emitter);
    DestroyMovie(state->movie_instance);
    DestroyMovie(state->mode_movie);
    DestroyMovie(state->transition_movie);
    DestroyClip(state->transition_clip);
    DestroyClip(state->mode_video);
    for (TObjectParticles& entry : state->particles_array) {
        g_particleManager.ReleaseEmitter(entry.emitter);
    }
}

void DeleteDescription(THidingObjectDesc* desc) {
    if (desc == nullptr) {
        return;
    }
    // Each state must be emptied before the delete below, which would take the handles with it.
    for (TStateHidingObjDesc& state : desc->states) {
        ReleaseStateResources(&state);
        state.FreeRuntimeBuffers();
    }
    delete desc;
}

float RandomBetween(float min, float max) {
    return g_hge != nullptr ? g_hge->Random_Float(min, max) : min;
}
