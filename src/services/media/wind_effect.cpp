/*
 * Fills the scene with drifting, turning copies of a few sprites. LoadWindDeclarations reads the
 * named winds into a global table and must run before CreateWindEffect can find one, load its
 * images and spawn its particles. Update then moves the particles along the wind's vertical
 * gravity and brings back those that leave the view, while Render draws them at their world
 * places. Particles point at sprites the effect owns, so both are cleared together.
 */
#include "services/media/wind_effect.h"

#include <numbers>
#include <utility>

#include "core/data_files.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

std::map<std::string, TWindStruct> g_windDeclarations;

namespace {


// Wind positions are placed as if the camera had not scrolled.
template <class Map>
hgeVector Unscrolled(Map map, const hgeVector& point) {
    // The offsets are zeroed for this one mapping and put back before returning, because the
    // camera is shared.
    const float x = std::exchange(g_camera.offsetX, 0.0f);
    const float y = std::exchange(g_camera.offsetY, 0.0f);
    const hgeVector mapped = map(point);
    g_camera.offsetX = x;
    g_camera.offsetY = y;
    return mapped;
}

hgeVector ToWorld(float x, float y) {
    return Unscrolled(ScreenToWorld, hgeVector(x, y));
}

float Random(float min, float max) {
    return g_hge->Random_Float(min, max);
}

std::unique_ptr<hgeSprite> LoadWindSprite(const std::string& path) {
    D3DXIMAGE_INFO info{};
    const HTEXTURE texture = LoadTextureFileD3DX(path.c_str(), &info);
    if (texture == 0) {
        g_hge->System_Log("Wind: image %s cannot be loaded; it is left out", path.c_str());
        return nullptr;
    }
    return std::make_unique<hgeSprite>(texture, 0.0f, 0.0f, static_cast<float>(info.Width),
                                       static_cast<float>(info.Height));
}

}  // namespace

CWindEffect::~CWindEffect() {
    Clear();
}

void CWindEffect::Apply(const TWindStruct& declaration) {
    // Only the particles are dropped. The sprites must already be loaded, as density counts
    // particles for each of them: 30 with 4 sprites gives 120.
    particles.clear();
    speedCoefficient = declaration.coeff_speed;
    gravity = declaration.gravity;
    density = declaration.density;
    customArea = declaration.nostandart;
    area = declaration.rect;
    maxAlpha = declaration.max_alpha;
    for (const auto& sprite : sprites) {
        Spawn(sprite.get());
    }
}

void CWindEffect::Spawn(hgeSprite* sprite) {
    const auto bottom = customArea ? static_cast<float>(area.bottom) : g_camera.sceneHeight;
    for (int i = 0; i < density; ++i) {
        WindParticle particle;
        particle.sprite = sprite;
        particle.spinForward = g_hge->Random_Int(0, 1) != 0;
        const float x = customArea ? Random(static_cast<float>(area.left), static_cast<float>(area.right))
                                   : Random(0.0f, g_camera.screenWidthF);
        float y = 0.0f;
        // Falling particles in a custom area start spread over it; the others wait outside the
        // view. With a scene height of 768 they start at -768 to 0 when falling and at 768 to 1536
        // when rising, so they drift in gradually.
        if (customArea && gravity.y >= 0.0f) {
            y = Random(static_cast<float>(area.top), bottom);
        } else if (gravity.y >= 0.0f) {
            y = Random(-bottom, 0.0f);
        } else {
            y = Random(bottom, 2.0f * bottom);
        }
        const hgeVector world = ToWorld(x, y);
        particle.x = world.x;
        particle.y = world.y;
        particles.push_back(particle);
    }
}

void CWindEffect::Update(float) {
    for (WindParticle& particle : particles) {
        StepParticle(&particle);
    }
}

float CWindEffect::ReentryY(float top, float bottom) const {
    if (gravity.y < 0.0f) {
        return Random(bottom, 2.0f * bottom);
    }
    // In a custom area falling particles reappear within 20 of its top edge; otherwise they return
    // from up to a full scene height above, which spreads them out.
    return customArea ? Random(top + 20.0f, top - 20.0f) : Random(-bottom, top);
}

void CWindEffect::StepParticle(WindParticle* particle) const {
    hgeVector position(particle->x, particle->y);
    // The target is set anew from the particle's own place on each step, so the drift goes on,
    // down or up by the sign of gravity.y, with a slight sideways tremble.
    const hgeVector target(particle->x + Random(-0.05f, 0.05f), particle->y + gravity.y);
    ApproachPoint(&position, &target, Random(5.0f, 16.0f));
    particle->x = position.x;
    particle->y = position.y;
    const hgeVector screen = Unscrolled(WorldToScreen, position);
    const float top = customArea ? static_cast<float>(area.top) : 0.0f;
    const float bottom = customArea ? static_cast<float>(area.bottom) : g_camera.sceneHeight;
    ApproachValueSnap(&particle->alpha, &maxAlpha, 80.0f);
    const bool leftBelow = gravity.y > 0.0f && screen.y >= bottom + 20.0f;
    const bool leftAbove = gravity.y < 0.0f && screen.y <= 0.0f;
    if (leftBelow || leftAbove) {
        if (leftBelow && customArea) {
            particle->rotation = 0.0f;
        }
        // Only y changes, so a particle comes back in the column where it left.
        particle->y = ToWorld(screen.x, ReentryY(top, bottom)).y;
    }
    // A target of 10 lies beyond a full turn, so the wrap below normally brings the angle back
    // first and the turning goes on: 6.30 becomes about 0.02.
    const float spinTarget = particle->spinForward ? 10.0f : -10.0f;
    if (!ApproachValueSnap(&particle->rotation, &spinTarget, Random(0.1f, 1.0f))) {
        particle->spinForward = !particle->spinForward;
    }
    if (particle->rotation > kTwoPi) {
        particle->rotation -= kTwoPi;
    } else if (particle->rotation < 0.0f) {
        particle->rotation += kTwoPi;
    }
}

void CWindEffect::Render() const {
    for (const WindParticle& particle : particles) {
        const uint32_t colour = (static_cast<uint32_t>(particle.alpha) << 24) | 0xFFFFFFu;
        DrawSpriteWorld(particle.sprite, particle.x, particle.y, particle.rotation, 1.0f, 0.0f, &colour);
    }
}

void CWindEffect::Clear() {
    // The sprites do not free their textures, and the handles are read from them, so this has to
    // come before the sprites go.
    for (const auto& sprite : sprites) {
        g_hge->Texture_Free(sprite->GetTexture());
    }
    sprites.clear();
    particles.clear();
}

void LoadWindDeclarations() {
    const char* path = "Data/Scripts/Wind/Declaration.xml";
    TDeclarations declared;
    if (!LoadXmlWithPackFallback(path, "Declarations", &declared)) {
        g_hge->System_Log("Wind: %s cannot be read or has no <Declarations>; no wind is declared", path);
        return;
    }
    for (const TDeclaration& entry : declared.declaration_array) {
        // Only a wind read whole is declared: one missing its density or gravity would
        // drift at values its file never gave.
        TWindStruct wind;
        if (LoadWholeXmlWithPackFallback(entry.Dir.c_str(), "Wind", &wind)) {
            // Of two readable winds with the same name, the later one is kept.
            g_windDeclarations[entry.Name] = std::move(wind);
        }
    }
}

CWindEffect* CreateWindEffect(const std::string& name) {
    const auto found = g_windDeclarations.find(name);
    if (found == g_windDeclarations.end()) {
        return nullptr;
    }
    auto* effect = new CWindEffect;
    for (const std::string& file : found->second.Sprites) {
        // An image that fails to load is skipped; if all of them fail, the effect exists but has
        // no particles.
        if (auto sprite = LoadWindSprite(file)) {
            effect->sprites.push_back(std::move(sprite));
        }
    }
    // This comes last because it spawns from the sprites loaded above. The caller owns the
    // returned effect.
    effect->Apply(found->second);
    return effect;
}
