/*
 * Holds what scenes share: a resource manager and the decorations, namely animations, particles
 * and layered movies loaded from XML files. The loaders fill the lists, Update advances them, and
 * RenderBack, RenderMiddle and RenderFront draw the lower, middle and upper layers. A loader
 * returns false without changing its lists when its file cannot be read. The lists hold animation
 * handles and movies that must be given back, so they are emptied through ReleaseDecorations,
 * which both Release and the destructor call.
 */
#include "scenes/base_scene.h"

#include "core/engine/resource_manager.h"
#include "data/binding/document_loader.h"
#include "gui/gui_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/layered_movie.h"

namespace {

// The two object types LoadSceneAnimations handles; an object of another type is passed over.
constexpr int kAnimationObject = 1;
constexpr int kMovieObject = 3;

// A null or empty path counts as no file and gives false before the loader is tried.
template <class T>
bool LoadLayerFile(const char* path, const char* root, T* target) {
    return path != nullptr && *path != '\0' && LoadXmlWithPackFallback(path, root, target);
}

using SceneMovieLayer = std::vector<TMagicParticleDescStruct>;

// The records hold plain pointers that DestroyLayerMovies must give back. One may be null, so
// updating and rendering test it.
void CreateLayerMovies(SceneMovieLayer& layer) {
    for (TMagicParticleDescStruct& record : layer) {
        record.movie = g_movieLibrary.CreateMovie(record.name.c_str());
    }
}

void UpdateLayerMovies(SceneMovieLayer& layer, float dt) {
    for (TMagicParticleDescStruct& record : layer) {
        if (record.movie != nullptr) {
            record.movie->Update(dt);
        }
    }
}

void RenderLayerMovies(SceneMovieLayer& layer) {
    for (TMagicParticleDescStruct& record : layer) {
        if (record.movie != nullptr) {
            record.movie->Render();
        }
    }
}

void DestroyLayerMovies(SceneMovieLayer& layer) {
    for (TMagicParticleDescStruct& record : layer) {
        DestroyLayeredMovie(record.movie);
    }
    layer.clear();
}

}  // namespace

void CBaseScene::MovieDeleter::operator()(CLayeredMovie* movie) const {
    if (movie != nullptr) {
        movie->ReleaseLayers();
    }
    DestroyLayeredMovie(movie);
}

CBaseScene::CBaseScene() = default;

CBaseScene::~CBaseScene() {
    ReleaseDecorations();
}

bool CBaseScene::Init(const char* resourceScript) {
    if (resourceScript == nullptr) {
        return false;
    }
    // An empty string is allowed: the manager is then built with null in place of a script name.
    // Only a null argument makes Init fail.
    resources = std::make_unique<hgeResourceManager>(*resourceScript != '\0' ? resourceScript : nullptr);
    return true;
}

bool CBaseScene::LoadSceneAnimations(const char* path) {
    TSceneAnimations file;
    if (!LoadLayerFile(path, "Animations", &file)) {
        return false;
    }
    // Each animation instance keeps a pointer into this vector, so it must not grow or be replaced
    // while the animations list holds entries.
    animationDescriptions = std::move(file.Objects);
    for (const THOObject& object : animationDescriptions) {
        if (object.type == kAnimationObject) {
            const int handle = g_animationManager.Create(object.name.c_str());
            // A handle of -1 means there is no animation to play; the object is skipped without
            // failing the load.
            if (handle != -1) {
                animations.push_back({handle, 0, object.anim_begin, object.under_gui, &object});
                g_animationManager.Start(handle, true, false, false);
            }
        } else if (object.type == kMovieObject) {
            if (CLayeredMovie* movie = g_movieLibrary.CreateMovie(object.name.c_str())) {
                if (object.loop) {
                    movie->SetFlags(CLayeredMovie::kLoop);
                }
                movie->offsetX = object.position.x;
                movie->offsetY = object.position.y;
                sceneMovies.emplace_back(movie);
            }
        }
    }
    return true;
}

bool CBaseScene::LoadSceneParticles(const char* path) {
    TSceneMagicParticles file;
    if (!LoadLayerFile(path, "ParticlesScene", &file)) {
        return false;
    }
    particlesLower = std::move(file.lower_layer);
    particlesMiddle = std::move(file.middle_layer);
    particlesUpper = std::move(file.upper_layer);
    for (ParticleLayer* layer : {&particlesLower, &particlesMiddle, &particlesUpper}) {
        StartSceneParticles(*layer);
    }
    return true;
}

bool CBaseScene::LoadSceneMovies(const char* path) {
    TSceneMagicParticles file;
    if (!LoadLayerFile(path, "MoviesScene", &file)) {
        return false;
    }
    // Moving in new layers drops the old records without destroying their movies, so these layers
    // must be empty before a load.
    moviesLower = std::move(file.lower_layer);
    moviesMiddle = std::move(file.middle_layer);
    moviesUpper = std::move(file.upper_layer);
    for (SceneMovieLayer* layer : {&moviesLower, &moviesMiddle, &moviesUpper}) {
        CreateLayerMovies(*layer);
    }
    return true;
}

// An animation waits its countdown (anim_begin, then anim_idle after every run), plays one
// run, and waits again.
void CBaseScene::Update(float dt) {
    static const float kZero = 0.0f;
    for (AnimationInstance& animation : animations) {
        if (animation.phase == 0) {
            if (!ApproachValueSnap(&animation.countdown, &kZero, 1.0f)) {
                animation.phase = 1;
            }
            // The update that ends the wait does not advance the animation; its run begins with
            // the next one.
            continue;
        }
        g_animationManager.Update(animation.handle, dt);
        // HasRunEnded takes no handle, so it has to be asked right after this animation's own
        // Update, before another one's.
        if (g_animationManager.HasRunEnded()) {
            g_animationManager.Stop(animation.handle);
            animation.phase = 0;
            animation.countdown = animation.description->anim_idle;
        }
    }
    for (ParticleLayer* layer : {&particlesLower, &particlesMiddle, &particlesUpper}) {
        UpdateSceneParticles(*layer, dt);
    }
    for (SceneMovieLayer* layer : {&moviesLower, &moviesMiddle, &moviesUpper}) {
        UpdateLayerMovies(*layer, dt);
    }
    // Needs no null test, because LoadSceneAnimations adds a movie only when it was created.
    for (const MoviePointer& movie : sceneMovies) {
        movie->Update(dt);
    }
}

// The phase plays no part here, so an animation is also drawn while it waits for its countdown.
void CBaseScene::RenderAnimations(bool underGui) {
    for (const AnimationInstance& animation : animations) {
        if (animation.under_gui == underGui) {
            const THOObject& object = *animation.description;
            g_animationManager.Render(animation.handle, object.position.x, object.position.y, object.rotation,
                                      nullptr, nullptr);
        }
    }
}

// Movies come first, so the particles of the same layer appear over them; the middle and front
// layers keep this order.
void CBaseScene::RenderBack() {
    RenderLayerMovies(moviesLower);
    RenderSceneParticles(particlesLower);
}

void CBaseScene::RenderMiddle() {
    RenderAnimations(true);
    RenderLayerMovies(moviesMiddle);
    RenderSceneParticles(particlesMiddle);
}

void CBaseScene::RenderFront() {
    RenderAnimations(false);
    for (const MoviePointer& movie : sceneMovies) {
        movie->Render();
    }
    RenderLayerMovies(moviesUpper);
    RenderSceneParticles(particlesUpper);
}

void CBaseScene::Release() {
    resources.reset();
    g_guiManager.UnloadLayer();
    ReleaseDecorations();
}

void CBaseScene::ReleaseDecorations() {
    // Each instance holds the handle needed to release its animation, so the list is cleared only
    // afterwards.
    for (AnimationInstance& animation : animations) {
        g_animationManager.Release(animation.handle, true);
    }
    animations.clear();
    sceneMovies.clear();
    for (ParticleLayer* layer : {&particlesLower, &particlesMiddle, &particlesUpper}) {
        ReleaseSceneParticles(*layer);
    }
    for (SceneMovieLayer* layer : {&moviesLower, &moviesMiddle, &moviesUpper}) {
        DestroyLayerMovies(*layer);
    }
}
