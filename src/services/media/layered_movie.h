// Layered movies: small scripted scenes of sprites, particles, animations, video clips and
// sounds that fade in, move, rotate and scale, and fade out; declared by name at start-up.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/media_desc.h"
#include "services/media/theora_object.h"

class hgeSprite;

// One affine action of a layer, run by speed or by time.
struct MovieAction {
    bool started = false;
    bool done = false;
    float waitTimer = 0.0f;
    float onTime = 0.0f;
    std::string type;    // "move", "rotate" or "scale"; other types do nothing
    float coeff = 0.0f;  // duration in seconds in the time-based update
    float startCoeff = 0.0f;
    float speed = 0.1f;
    float elapsed = 0.0f;
    hgeVector startPosition, startFxPosition, startAnimPosition;
    hgeVector target, fxTarget, animTarget;
    float startRotation = 0.0f;
    float targetRotation = 0.0f;
    float startScale = 1.0f;
    float targetScale = 1.0f;
    float smoothStartValue = 0.0f;
    bool slowOff = false;
    bool accOff = false;
    bool accelerated = false;
    bool decelerating = false;
};

struct MovieLayer {
    hgeSprite* sprite = nullptr;
    uint32_t cacheKey = 0;  // the sprite cache's entry; 0: the sprite came from an image file
    bool fromCache = false;
    hgeVector position;
    std::string particleName;
    int emitter = -1;
    hgeVector fxPosition;
    std::string animationName;
    int animation = -1;
    hgeVector animPosition;
    float rotation = 0.0f;
    float scale = 1.0f;
    float enableTime = 0.0f, enableTimer = 0.0f;
    float lifeTime = 0.0f, lifeTimer = 0.0f;
    bool disabled = false;
    bool enabled = false;
    bool hotSpot = false, hotSpotFull = false;
    float hotSpotX = 0.0f, hotSpotY = 0.0f;
    std::string videoName;
    float alpha = 0.0f;
    float maxAlpha = 255.0f;
    float enableSpeed = 100.0f, disableSpeed = 100.0f;
    bool loop = false;
    bool animLoop = false;
    hgeVector initialPosition, initialFxPosition, initialAnimPosition;
    TSoundDesc sound;
    bool soundStarted = false;
    std::unique_ptr<CTheoraObject> video = std::make_unique<CTheoraObject>();
    std::vector<MovieAction> actions;
};

class CLayeredMovie {
public:
    static constexpr int kLoop = 1;

    CLayeredMovie() = default;
    ~CLayeredMovie();
    CLayeredMovie(const CLayeredMovie&) = delete;
    CLayeredMovie& operator=(const CLayeredMovie&) = delete;

    bool SetDeclaration(const TTarvicMovie* movie);
    void SetFlags(int bits) { flags |= bits; }
    void Play();
    void Update(float dt);
    void Render(std::optional<hgeVector> position = std::nullopt, std::optional<float> scale = std::nullopt);
    void ReleaseLayers();
    // Without a declaration nothing happens; otherwise the movie starts over, rebuilding
    // its layers from the declaration when asked.
    void BuildLayers(bool fromDeclaration);

    [[nodiscard]] bool IsFinished() const { return finished; }

    int handleTag = 0;
    bool blackBackground = false;
    bool videoFade = false;
    bool keepSounds = false;
    bool soundsSuspended = false;
    const TTarvicMovie* declaration = nullptr;
    std::vector<MovieLayer> layers;
    int flags = 0;
    bool finished = false;
    float lifeTime = 0.0f;
    float elapsed = 0.0f;
    float alpha = 255.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool fastStop = false;
    int maxAlpha = 255;
    bool waiting = false;
    float clock = 0.0f;

private:
    void ResetLayer(MovieLayer* layer) const;
    // The movie's own life: true once it has ended this update.
    void StepLife(float delta);
    void UpdateBySpeed(float dt);
    void UpdateByTime(float dt);
    void UpdateLayerByTime(MovieLayer* layer, float dt, float delta);
    void RenderLayer(MovieLayer* layer, const hgeVector* position, float scale, bool modalOnTop);
    void SuspendOrResumeSound(MovieLayer* layer, bool modalOnTop);
};

// Null-safe.
void DestroyLayeredMovie(CLayeredMovie* movie);

class CMovieLibrary {
public:
    bool LoadDefault();
    // True when the declaration file was read; movie files that can't be read or have
    // another root are left out.
    bool Load(const char* path);
    [[nodiscard]] const TTarvicMovie* FindDeclaration(const std::string& name) const;
    // Null for a null or undeclared name; the caller frees it with DestroyLayeredMovie.
    [[nodiscard]] CLayeredMovie* CreateMovie(const char* name) const;

    std::vector<TMovieDesc> entries;
    std::map<std::string, TTarvicMovie> movies;
};

// Built before start-up; lives for the whole run.
extern CMovieLibrary g_movieLibrary;
