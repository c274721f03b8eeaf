// Wind: copies of a few sprites drifting down (or up) a scene, swaying, spinning and fading
// in, put back above (or below) the view when they leave it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/media_desc.h"

class hgeSprite;

struct WindParticle {
    float x = 0.0f, y = 0.0f;     // world coordinates
    hgeSprite* sprite = nullptr;  // owned by the effect
    float rotation = 0.0f;        // radians
    bool spinForward = false;
    float alpha = 0.0f;
};

class CWindEffect {
public:
    CWindEffect() = default;
    ~CWindEffect();
    CWindEffect(const CWindEffect&) = delete;
    CWindEffect& operator=(const CWindEffect&) = delete;

    // Copies the declaration's values and spawns density particles per sprite.
    void Apply(const TWindStruct& declaration);
    // dt is not used: the particles move a fixed step per update.
    void Update(float dt);
    void Render() const;
    // Frees the sprites and their textures and empties the particles.
    void Clear();

    std::vector<std::unique_ptr<hgeSprite>> sprites;
    std::vector<WindParticle> particles;
    float speedCoefficient = 10.0f;
    hgeVector gravity;
    int density = 0;
    bool customArea = false;
    TRECT area;
    float maxAlpha = 255.0f;

private:
    void Spawn(hgeSprite* sprite);
    void StepParticle(WindParticle* particle) const;
    // The y, in screen coordinates, where a particle re-enters from beyond the band.
    [[nodiscard]] float ReentryY(float top, float bottom) const;
};

// Every wind declared at start-up, by name.
extern std::map<std::string, TWindStruct> g_windDeclarations;

// Reads "Data/Scripts/Wind/Declaration.xml" and every wind file it names; unreadable files
// and other roots are skipped.
void LoadWindDeclarations();
// Null when the name isn't declared; the caller owns the effect.
[[nodiscard]] CWindEffect* CreateWindEffect(const std::string& name);
