// The state effects of a world object: the particles, movies and videos drawn over its
// sprite, the state's movie and video modes, and the release of everything it made.
#include <cstring>
#include <utility>

#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/sprite_cache.h"
#include "game/state_resources.h"
#include "game/world_object.h"
#include "scenes/globals.h"
#include "services/camera.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/theora_object.h"

namespace {

// Moved to the point plus the offset scaled with the object, and drawn.
void DrawEmitter(int emitter, const hgeVector& point, const hgeVector& offset, float scale, const int* alpha) {
    // The offset grows with the object: an offset of 10 at scale 1.5 lands 15 pixels from the
    // point, so the emitter keeps its place on the scaled picture.
    const float at[2] = {point.x + offset.x * scale, point.y + offset.y * scale};
    g_particleManager.MoveTo(emitter, at, false);
    g_particleManager.SetScale(emitter, scale);
    g_particleManager.Render(emitter, alpha, false, nullptr, &scale);
}

// A new emitter, stopped at once so that the particle cycle decides when it fires.
int MakeStoppedEmitter(const std::string& name, const char* image) {
    const int emitter = g_particleManager.CreateEmitter(name.c_str(), image, nullptr);
    // The manager answers -1 when it made nothing; callers keep that value as "no emitter yet".
    if (emitter != -1) {
        g_particleManager.Stop(emitter, true);
    }
    return emitter;
}

// A null alpha leaves the movie's own value untouched, and a null scale picks the overload that
// draws without one.
void DrawMovie(CLayeredMovie* movie, const hgeVector& point, const float* scale, const int* alpha) {
    if (alpha != nullptr) {
        movie->alpha = static_cast<float>(*alpha);
    }
    if (scale != nullptr) {
        movie->Render(point, *scale);
    } else {
        movie->Render(point);
    }
}

// Outside free play every state passes. In free play a state passes only with one of the three
// listed modes, or with no mode and no cursor: a kModeToInventory state, for example, gets no
// particle there.
bool FreePlayParticle(const TStateHidingObjDesc& state) {
    const int mode = state.mode_number;
    return !g_freePlay || mode == kModeClick || mode == kModeGiveMap || mode == kModeToNotePadFly ||
           (mode == -1 && state.cursor.empty());
}

}  // namespace

// The movie is made on the first call and kept in the state. Later calls rebuild its layers only
// once it has finished, so calling this repeatedly does not restart a running movie.
void CWorldObject::PlayStateMovie() {
    TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr) {
        return;
    }
    if (state->mode_movie == nullptr) {
        state->mode_movie = g_movieLibrary.CreateMovie(state->mode_param.c_str());
    }
    if (state->mode_movie != nullptr && state->mode_movie->IsFinished()) {
        state->mode_movie->BuildLayers(true);
    }
}

void CWorldObject::StartStateVideo(bool loop) {
    TStateHidingObjDesc* state = GetCurrentState();
    if (videoSuppressed || state == nullptr) {
        return;
    }
    if (state->mode_video == nullptr) {
        TStateHidingObjDesc* previous = GetPreviousState();
        // When the previous state shows the same clip, its video object is handed over instead of
        // being opened again. The exchange leaves null behind, so just one state holds the object.
        if (previous != nullptr && previous != state && previous->mode_video != nullptr &&
            previous->mode == state->mode && previous->mode_param == state->mode_param) {
            state->mode_video = std::exchange(previous->mode_video, nullptr);
        } else {
            state->mode_video = new CTheoraObject;
            state->mode_video->Open(state->mode_param);
        }
    }
    CTheoraObject* video = state->mode_video;
    video->SetLoop(loop);
    // A clip that is already running, such as one just handed over, keeps its place; only its loop
    // flag changes.
    if (!video->IsPlaying()) {
        video->Stop(false);
        video->Play();
        video->Update(0.0f);
    }
}

void CWorldObject::RenderStateEffects(const hgeVector& where, const int* alpha) {
    TStateHidingObjDesc* state = GetCurrentState();
    if (state == nullptr) {
        return;
    }
    const hgeVector p = WorldToScreen(where);
    // An unfinished mode movie replaces all the other effects. The early return also puts off
    // making the emitters and the movie below.
    if (state->mode_movie != nullptr && !state->mode_movie->IsFinished()) {
        DrawMovie(state->mode_movie, p, &scale, alpha);
        return;
    }
    if (CTheoraObject* video = state->mode_video) {
        video->x = p.x + state->mode_delta.x;
        video->y = p.y + state->mode_delta.y;
        // While the object vanishes its clip follows the same effect: 50 percent gives the video a
        // scale of 0.5.
        if (effectKind == 1) {
            video->SetScale(vanishEffect.GetPercent() / 100.0f);
            video->rotation = vanishEffect.GetAddedRotation();
            video->maxAlpha = static_cast<int>(vanishEffect.GetAlpha());
        }
        video->Render();
    }
    // The emitter is made on first need, but not while the object is busy. It is kept in the
    // state, whereas the countdown drawn below is kept in this object.
    if (state->particle_emitter == -1 && !IsBusy() && !state->particle.empty() && FreePlayParticle(*state)) {
        state->particle_emitter = MakeStoppedEmitter(state->particle, nullptr);
        particleWait = RandomBetween(state->particle_wait_min_limit, state->particle_wait_max_limit);
    }
    if (state->particle_emitter != -1) {
        DrawEmitter(state->particle_emitter, p, state->particle_pos, scale, alpha);
    }
    for (TObjectParticles& entry : state->particles_array) {
        // These entries are tested neither for free play nor for a busy object, and each keeps its
        // own countdown.
        if (entry.emitter == -1 && !entry.particle.empty()) {
            entry.emitter = MakeStoppedEmitter(entry.particle,
                                               entry.image_fx_spt.empty() ? nullptr : entry.image_fx_spt.c_str());
            entry.wait_countdown = RandomBetween(entry.particle_wait_min_limit, entry.particle_wait_max_limit);
        }
        if (entry.emitter != -1) {
            DrawEmitter(entry.emitter, p, entry.particle_pos, scale, alpha);
        }
    }
    if (transitionEmitter != -1) {
        DrawEmitter(transitionEmitter, p, transitionEmitterOffset, scale, alpha);
    }
    // Made in one call and drawn from the next one on, without the object's scale.
    if (state->movie_instance != nullptr) {
        DrawMovie(state->movie_instance, p, nullptr, alpha);
    } else {
        state->movie_instance = g_movieLibrary.CreateMovie(state->movie.c_str());
    }
    if (transitionMovie != nullptr) {
        DrawMovie(transitionMovie, p, &scale, alpha);
    }
    if (transitionVideo != nullptr) {
        transitionVideo->Render();
    }
}

void CWorldObject::ReleaseResources() {
    if (descriptor != nullptr) {
        // The states belong to the description every object of the name shares: another
        // object in its state change would go on playing the movie, clip and emitter freed here.
        DropBorrowedOfSharers();
        for (TStateHidingObjDesc& state : descriptor->states) {
            ReleaseStateResources(&state);
        }
        ReleaseObjectDescSprites(descriptor, this);
    }
    // Cleared but not released here: they are borrowed from the states released above, and keeping
    // them would leave pointers to freed media.
    transitionMovie = nullptr;
    transitionVideo = nullptr;
    transitionEmitter = -1;
    vanishEffect.Release();
    foundEffect.Release();
    g_particleManager.ReleaseEmitter(emitter);
    if (loopChannel != -1) {
        g_soundManager.StopSound(loopChannel);
        loopChannel = -1;
    }
    // One-shot sounds are cut off only in a bulk deletion, as DeletePending and UnregisterGame
    // flag it, or at shutdown. An object released on its own leaves the ones it has started
    // running.
    if (g_bulkDeleteInProgress || g_shuttingDown) {
        for (int channel : oneShotChannels) {
            g_soundManager.StopSound(channel);
        }
        oneShotChannels.clear();
    }
    PrepareStates();
}
