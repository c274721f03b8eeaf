// The per-frame update of a layered movie: by speed (older movies) or by time (default).
#include <algorithm>
#include <cmath>
#include <set>

#include "core/globals.h"
#include "data/records/globals.h"
#include "engine/hge.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/geometry.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

namespace {

// Alphas move as tenths; speeds are in the point mover's units of 333 per second.
bool ApproachAlpha(float* alpha, float target, float speed) {
    // Both points have 0 as their second coordinate, so the point mover works along one axis. A
    // speed of 2 comes to 2 * 333 = 666 tenths, or 66.6 alpha, per second: a fade from 255 to 0
    // takes about 3.8 seconds.
    hgeVector point(*alpha * 10.0f, 0.0f);
    const hgeVector goal(target * 10.0f, 0.0f);
    const bool moving = ApproachPoint(&point, &goal, speed);
    *alpha = point.x / 10.0f;
    return moving;
}

// Rotation and scale move as thousandths at the action's speed, in the same units.
bool ApproachThousandths(float* value, float target, float speed) {
    // A speed of 0.1 comes to 33.3 thousandths per second, so a scale going from 1.0 to 2.0 takes
    // about 30 seconds.
    float scaled = *value * 1000.0f;
    const bool moving = ApproachValue(&scaled, target * 1000.0f, speed * 333.0f);
    *value = scaled / 1000.0f;
    return moving;
}

// Moves one action a frame further. The approach helpers return true while the value is still
// under way, so done is their result negated.
void StepActionBySpeed(MovieLayer* layer, MovieAction* action) {
    if (action->type == "move") {
        const bool moving = ApproachPoint(&layer->position, &action->target, action->speed);
        // These two results are dropped: the action ends when the layer's own position arrives,
        // wherever the other two points are by then.
        ApproachPoint(&layer->fxPosition, &action->fxTarget, action->speed);
        ApproachPoint(&layer->animPosition, &action->animTarget, action->speed);
        action->done = !moving;
    } else if (action->type == "rotate") {
        action->done = !ApproachThousandths(&layer->rotation, action->targetRotation, action->speed);
    } else if (action->type == "scale") {
        action->done = !ApproachThousandths(&layer->scale, action->targetScale, action->speed);
    }
}

// Walks the actions in list order. A started action that is not finished ends the walk, so the
// ones listed after it neither move nor count down their pause.
void RunActionsBySpeed(MovieLayer* layer, float dt) {
    for (MovieAction& action : layer->actions) {
        if (action.done) {
            continue;
        }
        if (!action.started) {
            action.waitTimer += dt;
            if (action.waitTimer >= action.onTime) {
                action.started = true;
                action.speed = 0.1f;
            }
            // The frame that ends the pause does not move the layer yet. The walk goes on, so the
            // pauses of several waiting actions can run side by side.
            continue;
        }
        StepActionBySpeed(layer, &action);
        if (!action.done) {
            return;  // later actions wait for this one
        }
    }
    if (layer->loop) {
        layer->position = layer->initialPosition;
        layer->fxPosition = layer->initialFxPosition;
        layer->animPosition = layer->initialAnimPosition;
        layer->rotation = 0.0f;
        layer->scale = 1.0f;
        for (MovieAction& action : layer->actions) {
            action.done = false;
        }
    }
}

// The point at progress percent of the straight way. From (0, 0) to (30, 40) the length is 50, so
// at 50 % it lies 25 along (0.6, 0.8), which is (15, 20). Equal points have no direction to
// normalise, so the start is returned.
hgeVector Along(const hgeVector& start, const hgeVector& target, float progress) {
    hgeVector direction = target - start;
    const float length = VecLength(direction);
    if (length <= 0.0f) {
        return start;
    }
    VecNormalize(&direction);
    return start + direction * (length * progress / 100.0f);
}

// The rotation's speed factor: accelerates over the first |smooth| of the turn and
// decelerates over the last, in hundredths.
float RotationFactor(const MovieLayer& layer, MovieAction* action) {
    // Magnitudes, so that turns in either direction compare alike. With a smooth value of 30 and a
    // turn from 0 to 90, the factor may rise until 30 has been turned and falls once 60 is
    // reached.
    const float smooth = std::abs(action->smoothStartValue);
    const float turned = std::abs(layer.rotation - action->startRotation);
    const float remaining = std::abs(action->targetRotation - layer.rotation);
    float hundredths = action->speed * 100.0f;
    if (!action->slowOff && smooth > 0.0f && remaining <= smooth) {
        // Stays set until StartActionByTime clears it, so the factor cannot start rising again
        // within the same turn.
        action->decelerating = true;
    }
    // Tested first, so the slowdown also applies to an action whose acceleration is off. The
    // factor falls towards 0.1 and not to 0: at 0 the elapsed time would stop growing and the turn
    // would not end.
    if (action->decelerating) {
        ApproachValue(&hundredths, 10.0f, 40.0f);
    } else if (action->accOff) {
        hundredths = 100.0f;
    } else if (smooth > 0.0f && turned < smooth) {
        action->accelerated = true;
        ApproachValue(&hundredths, 100.0f, 100.0f);
    }
    action->speed = hundredths / 100.0f;
    return action->speed;
}

// Hands the layer's new state to the actions as their starting point. Just the values of the
// finished type are written, so a scale still under way keeps its own start when a move ends.
void FinishAction(MovieLayer* layer, const MovieAction& finished) {
    for (MovieAction& action : layer->actions) {
        if (finished.type == "move") {
            action.startPosition = layer->position;
            action.startFxPosition = layer->fxPosition;
            action.startAnimPosition = layer->animPosition;
        } else if (finished.type == "rotate") {
            action.startRotation = layer->rotation;
        } else if (finished.type == "scale") {
            action.startScale = layer->scale;
        }
    }
}

void StepActionByTime(MovieLayer* layer, MovieAction* action, float delta) {
    if (action->type == "rotate") {
        // The factor stretches time and not the angle: at 0.5 a step of 0.02 seconds adds 0.01, so
        // the rotation lasts longer than coeff while it is below 1.
        action->elapsed += RotationFactor(*layer, action) * delta;
    } else {
        action->elapsed += delta;
    }
    // The share is taken after this step's time and held at 100 %: taken before it, the
    // step that ends the action left the layer one frame's share short of its target, and
    // the next action started from there; unheld, the last step would carry it past the
    // target. A zero duration ends the action at once instead of dividing by zero.
    const float progress =
        action->coeff > 0.0f ? std::min(action->elapsed / action->coeff, 1.0f) * 100.0f : 100.0f;
    if (action->type == "move") {
        layer->position = Along(action->startPosition, action->target, progress);
        layer->fxPosition = Along(action->startFxPosition, action->fxTarget, progress);
        layer->animPosition = Along(action->startAnimPosition, action->animTarget, progress);
    } else if (action->type == "rotate") {
        // Computed from the fixed start each time and not added to the last value, so rounding
        // does not pile up and 100 % gives the target.
        layer->rotation =
            action->startRotation + (action->targetRotation - action->startRotation) * progress / 100.0f;
    } else if (action->type == "scale") {
        layer->scale = action->startScale + (action->targetScale - action->startScale) * progress / 100.0f;
    }
    if (progress >= 100.0f) {
        action->done = true;
        FinishAction(layer, *action);
    }
}

// Takes the start values from the layer as it is now, because other actions may have moved it
// during the pause. The flags of the smooth turn are cleared here too, so each round of a looping
// layer accelerates and slows down anew.
void StartActionByTime(const MovieLayer& layer, MovieAction* action) {
    action->started = true;
    action->startPosition = layer.position;
    action->startFxPosition = layer.fxPosition;
    action->startAnimPosition = layer.animPosition;
    action->startRotation = layer.rotation;
    action->startScale = layer.scale;
    action->speed = 0.1f;
    action->accelerated = false;
    action->decelerating = false;
}

// Puts the layer and its actions back to their beginning, pauses included. Clearing soundStarted
// makes UpdateLayerByTime play the sound again on its next pass.
void RestartLoopingLayer(MovieLayer* layer) {
    layer->position = layer->initialPosition;
    layer->fxPosition = layer->initialFxPosition;
    layer->animPosition = layer->initialAnimPosition;
    layer->rotation = 0.0f;
    layer->scale = 1.0f;
    StopSoundDesc(layer->sound, false);
    StopSoundDescOnce(layer->sound, false);
    layer->soundStarted = false;
    for (MovieAction& action : layer->actions) {
        action.started = false;
        action.done = false;
        action.elapsed = 0.0f;
        action.waitTimer = 0.0f;
        action.speed = 0.1f;
    }
}

// The types of the actions under way. Taken before the walk: an action listed before a
// running one of its type must wait for it as well as one listed after.
std::set<std::string> RunningTypes(const MovieLayer& layer) {
    std::set<std::string> busy;
    for (const MovieAction& action : layer.actions) {
        if (action.started && !action.done) {
            busy.insert(action.type);
        }
    }
    return busy;
}

// Actions of different types run side by side, those of one type one after another. The busy set
// is kept current during the walk so that two actions of a type cannot start in the same frame.
void RunActionsByTime(MovieLayer* layer, float delta) {
    std::set<std::string> busy = RunningTypes(*layer);
    bool allDone = true;
    for (MovieAction& action : layer->actions) {
        if (action.done) {
            continue;
        }
        if (!action.started) {
            action.waitTimer += delta;
            if (action.waitTimer < action.onTime) {
                allDone = false;
                continue;
            }
            if (busy.contains(action.type)) {
                action.waitTimer = action.onTime;  // held until the running one is done
                allDone = false;
                continue;
            }
            StartActionByTime(*layer, &action);
        }
        StepActionByTime(layer, &action, delta);
        if (action.done) {
            // Frees the type at once: a waiting action of this type further down the list can
            // start in this same frame, one further up starts in the next.
            busy.erase(action.type);
        } else {
            busy.insert(action.type);
            allDone = false;
        }
    }
    if (allDone && layer->loop) {
        RestartLoopingLayer(layer);
    }
}

}  // namespace

void CLayeredMovie::Update(float dt) {
    if (g_gameParams.last_movie_system) {
        UpdateBySpeed(dt);
    } else {
        UpdateByTime(dt);
    }
}

void CLayeredMovie::StepLife(float delta) {
    elapsed += delta;
    if (elapsed < lifeTime) {
        return;
    }
    // Past its lifetime the movie fades out over several updates and is finished when the fade
    // reports no more movement. With fastStop it finishes at once and alpha keeps its value.
    if (fastStop || !ApproachAlpha(&alpha, 0.0f, 2.0f)) {
        finished = true;
    }
}

void CLayeredMovie::UpdateBySpeed(float dt) {
    if (finished && (flags & kLoop) == 0) {
        return;
    }
    // Cleared on each pass and set again by StepLife, so a looping movie that has just been
    // rebuilt does not count as finished.
    finished = false;
    StepLife(dt);
    for (MovieLayer& layer : layers) {
        // Emitter, animation and video advance even while the layer is waiting or fading out; in
        // the update by time the animation and the video wait until the layer is enabled.
        if (layer.emitter != -1) {
            g_particleManager.Update(dt, layer.emitter);
        }
        if (layer.animation != -1) {
            g_animationManager.Update(layer.animation, dt);
        }
        layer.video->Update(dt);
        // Disabled is tested before enabled because enabled stays set after a layer's life has
        // ended.
        if (layer.disabled) {
            ApproachAlpha(&layer.alpha, 0.0f, layer.disableSpeed);
        } else if (!layer.enabled) {
            layer.enableTimer += dt;
            layer.enabled = layer.enableTimer >= layer.enableTime;
        } else {
            ApproachAlpha(&layer.alpha, layer.maxAlpha, layer.enableSpeed);
            layer.lifeTimer += dt;
            if (layer.lifeTimer >= layer.lifeTime) {
                layer.disabled = true;
            } else {
                RunActionsBySpeed(&layer, dt);
            }
        }
    }
    // Done after the walk, so that BuildLayers does not run while the layers are being iterated.
    if (finished && (flags & kLoop) != 0) {
        BuildLayers(false);
    }
}

void CLayeredMovie::UpdateByTime(float dt) {
    if (finished && (flags & kLoop) == 0) {
        return;
    }
    // Set again by each enabled layer with an animation. It then holds off the end of life for
    // that layer and for the ones after it in this pass.
    waiting = false;
    finished = false;
    // Two time steps are in use from here on: the engine's delta drives the movie's clocks,
    // alphas' timers and actions, while the caller's dt drives emitters, animations, videos and
    // sounds.
    const float delta = g_hge->Timer_GetDelta();
    clock += delta;
    StepLife(delta);
    for (MovieLayer& layer : layers) {
        UpdateLayerByTime(&layer, dt, delta);
    }
    if (finished && (flags & kLoop) != 0) {
        BuildLayers(false);
    }
}

// Advances one layer through its states: waiting, enabled, then disabled and fading out. The
// enabled flag is set near the end, so the work that depends on it begins with the next update.
void CLayeredMovie::UpdateLayerByTime(MovieLayer* layer, float dt, float delta) {
    if (layer->emitter != -1) {
        g_particleManager.Update(dt, layer->emitter);
    }
    if (!layer->animationName.empty() && layer->animation == -1) {
        layer->animation = g_animationManager.Create(layer->animationName.c_str());
        g_animationManager.Start(layer->animation, true, true, true);
        g_animationManager.SetLooping(layer->animation, layer->animLoop);
    }
    CTheoraObject& video = *layer->video;
    if (!video.IsPlaying() && !video.IsStopped() && !layer->videoName.empty()) {
        video.Open(layer->videoName);
    }
    if (layer->enabled) {
        if (layer->animation != -1) {
            g_animationManager.Update(layer->animation, dt);
            waiting = true;
        }
        // Play is called when the layer becomes enabled and this test first runs an update later,
        // so a video that is not playing here is taken as ended and finishes the whole movie.
        // Looping layers and those with a lifeTime of 1000 or more are exempt.
        if (!layer->videoName.empty() && !video.IsPlaying() && !layer->loop && layer->lifeTime < 1000.0f) {
            video.Stop(false);
            finished = true;
        }
        video.Update(dt);
        if (!layer->disabled) {
            if (!layer->soundStarted) {
                layer->soundStarted = true;
                layer->sound.fade_in = true;
                PlaySoundDesc(layer->sound);
            }
            UpdateSoundDesc(layer->sound, dt);
        }
    }
    if (layer->disabled) {
        ApproachAlpha(&layer->alpha, 0.0f, layer->disableSpeed);
    } else if (!layer->enabled) {
        layer->enableTimer += delta;
        if (layer->enableTimer >= layer->enableTime) {
            layer->enabled = true;
            // A video already playing goes on undisturbed and keeps the fade it has.
            if (!video.IsPlaying()) {
                video.fade = videoFade;
                video.Play();
            }
        }
    } else {
        ApproachAlpha(&layer->alpha, layer->maxAlpha, layer->enableSpeed);
        layer->lifeTimer += delta;
        // The timer has gone on counting while waiting, so a layer past its life is disabled on
        // the first pass that is not held.
        if (!waiting && layer->lifeTimer >= layer->lifeTime) {
            layer->disabled = true;
            StopSoundDesc(layer->sound, false);
            StopSoundDescOnce(layer->sound, false);
        } else {
            RunActionsByTime(layer, delta);
        }
    }
}
