// The base of every scene: its resource manager and its decoration layers read from the
// scene's files under "Data/Scripts/Scenes/": looping animations and layered movies
// ("Animations"), particle emitters in three depth layers ("ParticlesScene") and layered
// movies in three depth layers ("MoviesScene").
#pragma once

#include <memory>
#include <vector>

#include "data/records/media_desc.h"
#include "data/records/scene_desc.h"
#include "gui/particle_layer.h"

class CLayeredMovie;
class hgeResourceManager;

class CBaseScene {
public:
    CBaseScene();
    virtual ~CBaseScene();
    CBaseScene(const CBaseScene&) = delete;
    CBaseScene& operator=(const CBaseScene&) = delete;

    // The resource manager from the script (made even when the script does not load); false
    // only for a null path.
    virtual bool Init(const char* resourceScript);
    // Animations, particle layers, movie layers, scene movies.
    virtual void Update(float dt);
    // Under-GUI animations, the middle movie and particle layers.
    virtual void RenderMiddle();
    // The lower movie and particle layers.
    virtual void RenderBack();
    virtual void RenderTop() {}
    virtual void RenderOverlay() {}
    // The other animations, the scene movies, the upper movie and particle layers.
    virtual void RenderFront();
    virtual void RenderMain() {}
    // Frees everything the scene holds but the animation descriptions; unloads the current
    // GUI layer.
    virtual void Release();
    // The frame's step while a location loads behind the loading screen.
    virtual void Tick(float) {}
    // The only pass drawn while a location loads.
    virtual void RenderLast() {}
    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestored() {}
    [[nodiscard]] virtual bool HasSubGames() { return false; }
    [[nodiscard]] virtual bool IsMiniGameOpen() { return false; }
    // After the profiles were reset.
    virtual void Refresh() {}
    [[nodiscard]] virtual bool CanEscapeToMenu() { return true; }

    // Disk first, then the file-system module; false (the layer stays empty) for an empty
    // path, a missing or malformed file or another root.
    bool LoadSceneAnimations(const char* path);
    bool LoadSceneParticles(const char* path);
    bool LoadSceneMovies(const char* path);

    struct AnimationInstance {
        int handle = -1;
        int phase = 0;  // 0 waiting, 1 playing
        float countdown = 0.0f;
        bool under_gui = false;
        const THOObject* description = nullptr;  // in animationDescriptions
    };
    struct MovieDeleter {
        void operator()(CLayeredMovie* movie) const;
    };
    using MoviePointer = std::unique_ptr<CLayeredMovie, MovieDeleter>;

    std::unique_ptr<hgeResourceManager> resources;
    std::vector<THOObject> animationDescriptions;
    ParticleLayer particlesLower, particlesMiddle, particlesUpper;
    // Records whose name is a layered movie's; each owns its movie (null when undeclared).
    std::vector<TMagicParticleDescStruct> moviesLower, moviesMiddle, moviesUpper;
    std::vector<AnimationInstance> animations;
    std::vector<MoviePointer> sceneMovies;

private:
    void RenderAnimations(bool underGui);
    void ReleaseDecorations();
};
