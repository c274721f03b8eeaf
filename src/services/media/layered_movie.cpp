// The movie library, building a movie's layers from its declaration, drawing and releasing
// them. The per-frame updates are in movie_update.cpp.
#include "services/media/layered_movie.h"

#include <algorithm>

#include "core/data_files.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"
#include "services/media/animation_manager.h"
#include "services/media/black_blender.h"
#include "services/media/game_hooks.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_manager.h"
#include "services/media/sound_play.h"
#include "services/media/sprite_drawing.h"

CMovieLibrary g_movieLibrary;

namespace {

// A sprite of the whole image file; null (logged) when it can't be read or decoded.
hgeSprite* LoadImageSprite(const std::string& path) {
    D3DXIMAGE_INFO info{};
    const HTEXTURE texture = LoadTextureFileD3DX(path.c_str(), &info);
    if (texture == 0) {
        g_hge->System_Log("Movie: image %s cannot be loaded; the layer draws no sprite", path.c_str());
        return nullptr;
    }
    // The sprite does not release its texture itself, so FreeLayerSprite frees both.
    return new hgeSprite(texture, 0.0f, 0.0f, static_cast<float>(info.Width),
                         static_cast<float>(info.Height));
}

MovieAction MakeAction(const TAffineBehavior& behaviour, const TLayerMovie& desc) {
    MovieAction action;
    action.onTime = behaviour.on_time;
    action.type = behaviour.type;
    action.coeff = behaviour.coeff;
    action.startCoeff = behaviour.start_coeff;
    action.target = behaviour.move_position;
    // The particles and the animation get the sprite's displacement applied to their own starting
    // places, so they keep their distance from it. With create_position (100, 0), move_position
    // (300, 0) and create_fx_position (120, 10), the fx target is (320, 10).
    action.fxTarget = behaviour.move_position - desc.create_position + desc.create_fx_position;
    action.animTarget = behaviour.move_position - desc.create_position + desc.create_anim_position;
    action.targetRotation = behaviour.rotation;
    action.targetScale = behaviour.scale;
    action.smoothStartValue = behaviour.smooth_start_value;
    action.slowOff = behaviour.slow_off;
    action.accOff = behaviour.acc_off;
    return action;
}

// The cache is asked first; the image file is used when no sprite name is given or the acquire
// fails. fromCache records which way the sprite came, since FreeLayerSprite must give each kind
// back differently. With neither, sprite stays null and drawing skips it.
void AcquireLayerSprite(MovieLayer* layer, const TLayerMovie& desc) {
    if (!desc.sprite.empty() && g_gameHooks.acquireSprite(desc.sprite.c_str(), &layer->sprite, &layer->cacheKey)) {
        layer->fromCache = true;
    } else if (!desc.resource.empty()) {
        layer->sprite = LoadImageSprite(desc.resource);
    }
}

// Only the sprite is acquired here. The particle and animation names are stored with their handles
// still -1, and Play or RenderLayer creates those later; timers, current positions and the clip
// are set by ResetLayer, which BuildLayers runs next.
MovieLayer MakeLayer(const TLayerMovie& desc) {
    MovieLayer layer;
    AcquireLayerSprite(&layer, desc);
    layer.particleName = desc.particle;
    layer.animationName = desc.animation;
    layer.enableTime = desc.enable_time;
    layer.lifeTime = desc.life_time;
    layer.hotSpot = desc.hot_spot;
    layer.hotSpotFull = desc.hot_spot_full;
    layer.hotSpotX = desc.hot_spot_x;
    layer.hotSpotY = desc.hot_spot_y;
    layer.videoName = desc.movie_avi;
    layer.maxAlpha = desc.max_alpha;
    layer.enableSpeed = desc.alpha_enable_coeff;
    layer.disableSpeed = desc.alpha_disable_coeff;
    layer.loop = desc.loop;
    layer.animLoop = desc.anim_loop;
    layer.initialPosition = desc.create_position;
    layer.initialFxPosition = desc.create_fx_position;
    layer.initialAnimPosition = desc.create_anim_position;
    layer.sound = desc.sound;
    for (const TAffineBehavior& behaviour : desc.affine_behavior) {
        layer.actions.push_back(MakeAction(behaviour, desc));
    }
    return layer;
}

void FreeLayerSprite(MovieLayer* layer) {
    if (layer->sprite == nullptr) {
        return;
    }
    if (layer->fromCache) {
        g_gameHooks.releaseSprite(layer->cacheKey, &layer->sprite, 0);
    } else {
        // An image sprite has its own texture, freed while the sprite that names it still exists.
        g_hge->Texture_Free(layer->sprite->GetTexture());
        delete layer->sprite;
    }
    layer->sprite = nullptr;
}

void PlaceHotSpot(const MovieLayer& layer) {
    hgeSprite* sprite = layer.sprite;
    if (sprite == nullptr) {
        return;
    }
    // Later settings win: full over centre, centre over the explicit point. A 200 by 100 sprite
    // gets (100, 50) when centred and (200, 100) when full.
    sprite->SetHotSpot(layer.hotSpotX, layer.hotSpotY);
    if (layer.hotSpot) {
        sprite->SetHotSpot(sprite->GetWidth() / 2.0f, sprite->GetHeight() / 2.0f);
    }
    if (layer.hotSpotFull) {
        sprite->SetHotSpot(sprite->GetWidth(), sprite->GetHeight());
    }
}

// The loop channel wins when it is positive. The result can be zero or less, so the caller tests
// for > 0 before using it.
int SoundChannel(const TSoundDesc& sound) {
    return sound.loop_channel > 0 ? sound.loop_channel : sound.once_channel;
}

}  // namespace

bool CMovieLibrary::LoadDefault() {
    return Load("Data/Scripts/Objects/Tarvic_Movie/Declared.xml");
}

bool CMovieLibrary::Load(const char* path) {
    TMovieDescStr declared;
    if (!LoadXmlWithPackFallback(path, "Movies", &declared)) {
        g_hge->System_Log("Movies: %s cannot be read or has no <Movies>; no movie is declared",
                          path != nullptr ? path : "(null)");
        return false;
    }
    // entries is replaced as a whole, while movies is only added to: a name loaded before stays
    // unless it is read again, and of two entries with one name the last readable one is kept.
    entries = declared.Movies_array;
    for (const TMovieDesc& entry : entries) {
        // Only a movie read whole is kept: one missing its life time or its layers would
        // play what its file never gave.
        TTarvicMovie movie;
        if (LoadWholeXmlWithPackFallback(entry.Dir.c_str(), "Scene", &movie)) {
            movies[entry.Name] = std::move(movie);
        }
    }
    return true;
}

// The pointer leads into the map and stays valid when other names are added, but not once its own
// entry is removed.
const TTarvicMovie* CMovieLibrary::FindDeclaration(const std::string& name) const {
    const auto found = movies.find(name);
    return found == movies.end() ? nullptr : &found->second;
}

CLayeredMovie* CMovieLibrary::CreateMovie(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    const TTarvicMovie* declaration = FindDeclaration(name);
    if (declaration == nullptr) {
        return nullptr;
    }
    auto* movie = new CLayeredMovie;
    if (!movie->SetDeclaration(declaration)) {
        DestroyLayeredMovie(movie);
        return nullptr;
    }
    return movie;
}

CLayeredMovie::~CLayeredMovie() {
    // The layers hold raw sprites and manager handles, which destroying the vector alone would not
    // free.
    ReleaseLayers();
}

void DestroyLayeredMovie(CLayeredMovie* movie) {
    delete movie;
}

bool CLayeredMovie::SetDeclaration(const TTarvicMovie* movie) {
    if (movie == nullptr) {
        return false;
    }
    // Only the pointer is kept, and BuildLayers(true) reads through it again on a rebuild, so the
    // declaration must outlive the movie's use of it.
    declaration = movie;
    BuildLayers(true);
    return true;
}

void CLayeredMovie::BuildLayers(bool fromDeclaration) {
    if (declaration == nullptr) {
        return;
    }
    alpha = 255.0f;
    finished = false;
    // A rebuild frees the old layers first and reads the declaration's times again; a plain
    // restart keeps the sprites, emitters and animations already made and only resets the layers'
    // state.
    if (fromDeclaration) {
        ReleaseLayers();
        lifeTime = declaration->life_time;
        fastStop = declaration->fast_stop;
        for (const TLayerMovie& desc : declaration->Layers) {
            layers.push_back(MakeLayer(desc));
        }
    }
    for (MovieLayer& layer : layers) {
        ResetLayer(&layer);
    }
    elapsed = 0.0f;
}

void CLayeredMovie::ResetLayer(MovieLayer* layer) const {
    layer->enableTimer = 0.0f;
    layer->lifeTimer = 0.0f;
    layer->enabled = false;
    layer->disabled = false;
    layer->alpha = 0.0f;
    layer->position = layer->initialPosition;
    layer->fxPosition = layer->initialFxPosition;
    layer->animPosition = layer->initialAnimPosition;
    layer->rotation = 0.0f;
    layer->scale = 1.0f;
    if (layer->animation != -1) {
        g_animationManager.Stop(layer->animation);
    }
    CTheoraObject& video = *layer->video;
    video.Stop(false);
    // The clip is opened again on each reset; a layer without a clip name, or whose clip fails to
    // open, is not played.
    if (!layer->videoName.empty() && video.Open(layer->videoName)) {
        video.Play();
    }
    // Looping of the clip follows animLoop, not the layer's loop flag, and videoFade is taken as
    // it stands at this reset.
    video.SetLoop(layer->animLoop);
    video.fade = videoFade;
    for (MovieAction& action : layer->actions) {
        action.waitTimer = 0.0f;
        action.started = false;
        action.done = false;
        // The start values come from the positions reset above, so this loop has to run after
        // them.
        action.startPosition = layer->position;
        action.startFxPosition = layer->fxPosition;
        action.startAnimPosition = layer->animPosition;
        action.startRotation = 0.0f;
        action.startScale = 1.0f;
        action.elapsed = 0.0f;
        action.speed = 0.1f;
    }
}

void CLayeredMovie::Play() {
    for (MovieLayer& layer : layers) {
        // A layer that has its animation is left alone, so a repeated call does not create a
        // second one. RenderLayer creates the animation itself if Play was not called first.
        if (layer.animationName.empty() || layer.animation != -1) {
            continue;
        }
        layer.animation = g_animationManager.Create(layer.animationName.c_str());
        g_animationManager.Stop(layer.animation);
        g_animationManager.Start(layer.animation, true, true, true);
        g_animationManager.SetLooping(layer.animation, layer.animLoop);
    }
}

// Gives back what each layer holds in the managers before clear() drops the handles. The vector is
// empty afterwards, so a second call, such as the destructor's after an explicit release, does
// nothing.
void CLayeredMovie::ReleaseLayers() {
    for (MovieLayer& layer : layers) {
        FreeLayerSprite(&layer);
        StopSoundDesc(layer.sound, false);
        StopSoundDescOnce(layer.sound, false);
        g_particleManager.ReleaseEmitter(layer.emitter);
        if (layer.animation != -1) {
            g_animationManager.Release(layer.animation, handleTag != 0);
        }
        layer.video->Stop(false);
    }
    layers.clear();
}

void CLayeredMovie::Render(std::optional<hgeVector> position, std::optional<float> scale) {
    if (finished) {
        return;
    }
    // Asked once per call, so that every layer drawn gets the same answer.
    const bool modalOnTop = g_gameHooks.modalDialogOnTop();
    if (blackBackground && !videoFade) {
        RenderBlackOverlay(255.0f);
    }
    for (MovieLayer& layer : layers) {
        // A disabled layer is still drawn while it fades out: at alpha 40 it shows, at 0 it is
        // skipped.
        if (layer.enabled && !(layer.disabled && layer.alpha <= 0.0f)) {
            RenderLayer(&layer, position ? &*position : nullptr, scale.value_or(1.0f), modalOnTop);
        }
    }
}

void CLayeredMovie::SuspendOrResumeSound(MovieLayer* layer, bool modalOnTop) {
    const int channel = SoundChannel(layer->sound);
    if (modalOnTop) {
        if (channel > 0 && g_soundManager.IsChannelPlaying(channel)) {
            g_soundManager.SuspendChannel(channel);
        }
        soundsSuspended = true;
    } else if (soundsSuspended) {
        soundsSuspended = false;
        if (channel > 0 && layer->soundStarted && !g_soundManager.IsChannelPlaying(channel)) {
            g_soundManager.ResumeChannel(channel);
        }
    }
}

void CLayeredMovie::RenderLayer(MovieLayer* layer, const hgeVector* position, float scale, bool modalOnTop) {
    if (!keepSounds) {
        SuspendOrResumeSound(layer, modalOnTop);
    }
    PlaceHotSpot(*layer);
    // Made on the first draw rather than in MakeLayer; the -1 test keeps an existing emitter from
    // being made again.
    if (layer->emitter == -1 && !layer->particleName.empty()) {
        layer->emitter = g_particleManager.CreateEmitter(layer->particleName.c_str(), nullptr, nullptr);
        g_particleManager.Start(layer->emitter);
    }
    if (layer->emitter != -1) {
        const float at[2] = {layer->fxPosition.x, layer->fxPosition.y};
        g_particleManager.MoveTo(layer->emitter, at, true);
    }
    if (layer->animation == -1 && !layer->animationName.empty()) {
        layer->animation = g_animationManager.Create(layer->animationName.c_str());
        g_animationManager.Start(layer->animation, true, true, true);
    }
    // The lowest of the four limits wins: movie alpha 255, layer alpha 180.7, layer limit 200 and
    // movie limit 128 give 128, so colour is 0x80FFFFFF. The max with 0 keeps a negative value out
    // of the unsigned shift.
    const int shown =
        static_cast<int>(std::min({alpha, layer->alpha, layer->maxAlpha, static_cast<float>(maxAlpha)}));
    const uint32_t colour = (static_cast<uint32_t>(std::max(shown, 0)) << 24) | 0xFFFFFFu;
    // The movie's own offset applies without a position too: a scene movie is placed only by
    // it (its object's position), and is drawn without one.
    const hgeVector offset = hgeVector(offsetX, offsetY) + (position != nullptr ? *position : hgeVector());
    const hgeVector spriteAt = layer->position + offset;
    const hgeVector fxAt = layer->fxPosition + offset;
    const hgeVector animAt = layer->animPosition + offset;
    // The caller's scale and the layer's own multiply: 0.5 and 2 draw at 1.
    const float s = scale * layer->scale;
    if (layer->emitter != -1) {
        const float at[2] = {fxAt.x * s + spriteAt.x, fxAt.y * s + spriteAt.y};
        g_particleManager.MoveTo(layer->emitter, at, false);
        g_particleManager.SetScale(layer->emitter, s);
        g_particleManager.Render(layer->emitter, &shown, false, &layer->rotation, nullptr);
    }
    if (layer->sprite != nullptr) {
        DrawSpriteAt(layer->sprite, spriteAt, layer->rotation, s, 0.0f, &colour);
    }
    if (layer->animation != -1) {
        g_animationManager.Render(layer->animation, animAt.x * s, animAt.y * s, layer->rotation, &s, &shown);
    }
    // The clip has no position of its own in the layer and follows the animation's, without the
    // scale s.
    layer->video->x = animAt.x;
    layer->video->y = animAt.y;
    layer->video->Render();
}
