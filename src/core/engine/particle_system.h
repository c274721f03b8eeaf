// A 500-particle emitter whose behaviour comes from a 128-byte description file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/engine/engine_ref.h"
#include "core/engine/rect.h"
#include "core/engine/sprite.h"
#include "core/engine/vector.h"

struct hgeParticleColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// The description file's fields. The file's first word held a sprite address on the
// 32-bit original; here the sprite is a field of its own and that word is skipped.
struct hgeParticleSystemInfo {
    hgeSprite* sprite = nullptr;  // not owned
    int emission = 0;             // particles per second
    float lifetime = 0.0f;        // seconds, -1 endless
    float particleLifeMin = 0.0f, particleLifeMax = 0.0f;
    float direction = 0.0f, spread = 0.0f;  // radians
    bool relative = false;                  // direction relative to the movement
    float speedMin = 0.0f, speedMax = 0.0f;
    float gravityMin = 0.0f, gravityMax = 0.0f;
    float radialAccelMin = 0.0f, radialAccelMax = 0.0f;
    float tangentialAccelMin = 0.0f, tangentialAccelMax = 0.0f;
    float sizeStart = 0.0f, sizeEnd = 0.0f, sizeVar = 0.0f;
    float spinStart = 0.0f, spinEnd = 0.0f, spinVar = 0.0f;
    hgeParticleColor colorStart;  // r below 0: keep the sprite's colour
    hgeParticleColor colorEnd;
    float colorVar = 0.0f, alphaVar = 0.0f;
};

inline constexpr size_t kParticleInfoSize = 128;

// Reads the little-endian fields at their offsets; false (info untouched) for fewer than 128 bytes.
[[nodiscard]] bool ReadParticleSystemInfo(const uint8_t* bytes, size_t size, hgeParticleSystemInfo* info);

struct hgeParticle {
    hgeVector location;
    hgeVector velocity;
    float gravity = 0.0f;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    float spin = 0.0f, spinDelta = 0.0f;
    float size = 0.0f, sizeDelta = 0.0f;
    hgeParticleColor color;
    hgeParticleColor colorDelta;
    float age = 0.0f;
    float terminalAge = 0.0f;
};

class hgeParticleSystem {
public:
    static constexpr int kMaxParticles = 500;

    // A file that cannot be read or is short leaves every field 0 (nothing is emitted).
    hgeParticleSystem(const char* fileName, hgeSprite* sprite);

    void Fire();
    void Stop(bool killParticles = false);
    void Update(float dt);
    // With moveParticles the live particles move along; otherwise new ones are spread
    // along the path from the old position.
    void MoveTo(float x, float y, bool moveParticles = false);
    // alpha (0..255) replaces every particle's alpha when given.
    void Render(const int* alpha = nullptr);

    void SetOffset(float x, float y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    void SetScale(float scale) { scale_ = scale; }
    void TrackBoundingBox(bool track) { trackBox_ = track; }

    [[nodiscard]] int GetParticlesAlive() const { return alive_; }
    [[nodiscard]] float GetAge() const { return age_; }  // -1 endless, -2 stopped
    void GetPosition(float* x, float* y) const {
        *x = location_.x;
        *y = location_.y;
    }
    [[nodiscard]] const hgeRect& GetBoundingBox() const { return boundingBox_; }
    [[nodiscard]] const hgeParticle& GetParticle(int i) const { return particles_[i]; }

    hgeParticleSystemInfo info;

private:
    void UpdateParticles(float dt);
    void Emit(float dt);
    void Spawn(hgeParticle& p);

    EngineRef hge_;
    float age_ = -2.0f;
    float emissionResidue_ = 0.0f;
    hgeVector prevLocation_;
    hgeVector location_;
    float offsetX_ = 0.0f, offsetY_ = 0.0f;
    float scale_ = 1.0f;
    int alive_ = 0;
    hgeRect boundingBox_;
    bool trackBox_ = false;
    std::array<hgeParticle, kMaxParticles> particles_{};
};
