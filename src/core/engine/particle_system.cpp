/*
 * Loads an emitter's description and simulates, moves and draws its particles. Live particles fill
 * the first alive_ slots of a fixed array, and a dying one is replaced by the last. age_ doubles
 * as the state: 0 or more counts towards the lifetime, -1 runs without end and -2 is stopped, so
 * nothing is emitted before Fire. Each Update ages the emitter, moves the live particles, spawns
 * new ones between prevLocation_ and location_, and then makes the two equal. MoveTo is therefore
 * called before the Update that should spread particles along the move.
 */
#include "core/engine/particle_system.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// Built byte by byte, so neither the host's byte order nor the buffer's alignment matters. The
// caller guarantees that offset + 3 lies inside the buffer.
uint32_t Word(const uint8_t* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

float Real(const uint8_t* bytes, size_t offset) {
    return std::bit_cast<float>(Word(bytes, offset));
}

hgeParticleColor Color(const uint8_t* bytes, size_t offset) {
    return {Real(bytes, offset), Real(bytes, offset + 4), Real(bytes, offset + 8), Real(bytes, offset + 12)};
}

// Each component times 255 to the nearest integer, kept to its own byte: a component past
// 1 or below 0 would otherwise spill into the next channel.
uint32_t Channel(float v) {
    // The mask wraps and does not clamp: 1.2 gives 306, which is stored as 50.
    return static_cast<uint32_t>(static_cast<int64_t>(std::lround(v * 255.0f))) & 0xFF;
}

}  // namespace

bool ReadParticleSystemInfo(const uint8_t* bytes, size_t size, hgeParticleSystemInfo* info) {
    // One check covers every read below, the last being the four bytes at 124. It comes before the
    // first write, so a refused buffer leaves info as it was.
    if (bytes == nullptr || size < kParticleInfoSize) {
        return false;
    }
    info->emission = static_cast<int32_t>(Word(bytes, 4));
    info->lifetime = Real(bytes, 8);
    info->particleLifeMin = Real(bytes, 12);
    info->particleLifeMax = Real(bytes, 16);
    info->direction = Real(bytes, 20);
    info->spread = Real(bytes, 24);
    info->relative = bytes[28] != 0;
    info->speedMin = Real(bytes, 32);
    info->speedMax = Real(bytes, 36);
    info->gravityMin = Real(bytes, 40);
    info->gravityMax = Real(bytes, 44);
    info->radialAccelMin = Real(bytes, 48);
    info->radialAccelMax = Real(bytes, 52);
    info->tangentialAccelMin = Real(bytes, 56);
    info->tangentialAccelMax = Real(bytes, 60);
    info->sizeStart = Real(bytes, 64);
    info->sizeEnd = Real(bytes, 68);
    info->sizeVar = Real(bytes, 72);
    info->spinStart = Real(bytes, 76);
    info->spinEnd = Real(bytes, 80);
    info->spinVar = Real(bytes, 84);
    info->colorStart = Color(bytes, 88);
    info->colorEnd = Color(bytes, 104);
    info->colorVar = Real(bytes, 120);
    info->alphaVar = Real(bytes, 124);
    return true;
}

hgeParticleSystem::hgeParticleSystem(const char* fileName, hgeSprite* sprite) {
    uint32_t size = 0;
    void* data = hge_->Resource_Load(fileName, &size);
    // Only a file that loaded but is too short is logged here; a null result skips both the parse
    // and the message.
    if (data != nullptr && !ReadParticleSystemInfo(static_cast<const uint8_t*>(data), size, &info)) {
        hge_->System_Log("Particle system %s is %u bytes long, not %zu; it emits nothing.", fileName, size,
                         kParticleInfoSize);
    }
    if (data != nullptr) {
        // The fields were copied out by value, so nothing points into the buffer any more.
        hge_->Resource_Free(data);
    }
    info.sprite = sprite;
}

// Restarts the lifetime even while running. Live particles and the emission residue are kept. The
// -1 fails the age_ >= 0 test in Update, so an endless emitter never expires.
void hgeParticleSystem::Fire() {
    age_ = info.lifetime == -1.0f ? -1.0f : 0.0f;
}

// Without killParticles the live particles carry on in Update until their own terminalAge; only
// emission ends.
void hgeParticleSystem::Stop(bool killParticles) {
    age_ = -2.0f;
    if (killParticles) {
        alive_ = 0;
        boundingBox_.Clear();
    }
}

// Existing particles move before Emit, so new ones are first moved by the next call. The step in
// which the lifetime runs out emits nothing.
void hgeParticleSystem::Update(float dt) {
    if (age_ >= 0.0f) {
        age_ += dt;
        if (age_ >= info.lifetime) {
            age_ = -2.0f;
        }
    }
    // The box is rebuilt on each step from the surviving and the newly spawned particles; without
    // the clear it could only grow.
    if (trackBox_) {
        boundingBox_.Clear();
    }
    UpdateParticles(dt);
    if (age_ != -2.0f) {
        Emit(dt);
    }
    // Comes after Emit, because Spawn needs the old position to spread particles along the
    // movement.
    prevLocation_ = location_;
}

void hgeParticleSystem::UpdateParticles(float dt) {
    for (int i = 0; i < alive_;) {
        hgeParticle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.terminalAge) {
            // Order is not kept: the last particle fills the hole and is processed next.
            p = particles_[--alive_];
            continue;
        }
        // d is the direction from the emitter to the particle. Positive radialAccel pushes
        // outward, and tangentialAccel acts along d turned a quarter: for d = (1, 0) that is (0,
        // 1).
        hgeVector d = p.location - location_;
        d.Normalize();
        const hgeVector accel = d * p.radialAccel + hgeVector(-d.y, d.x) * p.tangentialAccel;
        p.velocity += accel * dt;
        p.velocity.y += p.gravity * dt;
        p.location += p.velocity * dt;
        p.spin += p.spinDelta * dt;
        p.size += p.sizeDelta * dt;
        p.color.r += p.colorDelta.r * dt;
        p.color.g += p.colorDelta.g * dt;
        p.color.b += p.colorDelta.b * dt;
        p.color.a += p.colorDelta.a * dt;
        if (trackBox_) {
            boundingBox_.Encapsulate(p.location.x, p.location.y);
        }
        ++i;
    }
}

void hgeParticleSystem::Emit(float dt) {
    // The rounding error is carried over, so the average rate holds at any frame time. With
    // emission 100 and dt 0.016, 1.6 rounds to 2 and leaves -0.4; the next step needs 1.2, creates
    // 1 and leaves 0.2.
    const float needed = static_cast<float>(info.emission) * dt + emissionResidue_;
    // Bounded so that a huge rate or frame time cannot overflow the count.
    const float created = std::round(std::clamp(needed, -1.0e6f, 1.0e6f));
    emissionResidue_ = needed - created;
    // Particles that find the array full are dropped, not made up later, since the residue already
    // counts them as created.
    for (int k = 0; k < static_cast<int>(created) && alive_ < kMaxParticles; ++k) {
        Spawn(particles_[alive_++]);
    }
}

void hgeParticleSystem::Spawn(hgeParticle& p) {
    auto rnd = [this](float min, float max) { return hge_->Random_Float(min, max); };
    p.age = 0.0f;
    p.terminalAge = rnd(info.particleLifeMin, info.particleLifeMax);
    // A random point on the path since the last update, so a fast emitter leaves a trail and not
    // separate clumps.
    p.location = prevLocation_ + (location_ - prevLocation_) * rnd(0.0f, 1.0f);
    p.location.x += rnd(-2.0f, 2.0f);
    p.location.y += rnd(-2.0f, 2.0f);
    // The quarter turn makes direction 0 point to negative y: cos(-pi/2) = 0 and sin(-pi/2) = -1.
    // The spread is centred, half of it to either side.
    float angle = info.direction - kHalfPi + rnd(0.0f, info.spread) - info.spread / 2.0f;
    if (info.relative) {
        // Adding kHalfPi cancels the quarter turn above, so direction is then counted from the
        // vector pointing back along the movement.
        angle += (prevLocation_ - location_).Angle() + kHalfPi;
    }
    p.velocity = hgeVector(std::cos(angle), std::sin(angle)) * rnd(info.speedMin, info.speedMax);
    p.gravity = rnd(info.gravityMin, info.gravityMax);
    p.radialAccel = rnd(info.radialAccelMin, info.radialAccelMax);
    p.tangentialAccel = rnd(info.tangentialAccelMin, info.tangentialAccelMax);
    // Each value starts between its start and a fraction (the variation) of the way to its end.
    auto start = [&](float from, float to, float variation, float* value, float* delta) {
        *value = rnd(from, from + (to - from) * variation);
        *delta = (to - *value) / p.terminalAge;
    };
    // Needs terminalAge set above, since the delta is what brings the value to its end at that
    // age. From 1 to 3 with variation 0.5, the size starts between 1 and 2; starting at 2 with 4
    // seconds to live, it grows by 0.25 a second.
    start(info.sizeStart, info.sizeEnd, info.sizeVar, &p.size, &p.sizeDelta);
    start(info.spinStart, info.spinEnd, info.spinVar, &p.spin, &p.spinDelta);
    start(info.colorStart.r, info.colorEnd.r, info.colorVar, &p.color.r, &p.colorDelta.r);
    start(info.colorStart.g, info.colorEnd.g, info.colorVar, &p.color.g, &p.colorDelta.g);
    start(info.colorStart.b, info.colorEnd.b, info.colorVar, &p.color.b, &p.colorDelta.b);
    start(info.colorStart.a, info.colorEnd.a, info.alphaVar, &p.color.a, &p.colorDelta.a);
    if (trackBox_) {
        boundingBox_.Encapsulate(p.location.x, p.location.y);
    }
}

void hgeParticleSystem::MoveTo(float x, float y, bool moveParticles) {
    const hgeVector target(x, y);
    if (moveParticles) {
        const hgeVector shift = target - location_;
        for (int i = 0; i < alive_; ++i) {
            particles_[i].location += shift;
        }
        // Shifted by the same amount, so the jump does not stretch the path that Spawn spreads
        // particles over.
        prevLocation_ += shift;
    } else {
        // A stopped emitter gets no path, so a Fire after the move starts at the target and not
        // along the way there. Must run before location_ is overwritten.
        prevLocation_ = age_ == -2.0f ? target : location_;
    }
    location_ = target;
}

void hgeParticleSystem::Render(const int* alpha) {
    hgeSprite* sprite = info.sprite;
    if (sprite == nullptr) {
        return;
    }
    // The sprite belongs to the caller and may be drawn elsewhere, so its colour is put back after
    // the loop.
    const uint32_t saved = sprite->GetColor(0);
    for (int i = 0; i < alive_; ++i) {
        const hgeParticle& p = particles_[i];
        uint32_t col = info.colorStart.r < 0.0f ? (saved & 0xFFFFFF) | Channel(p.color.a) << 24
                                                : Channel(p.color.a) << 24 | Channel(p.color.r) << 16 |
                                                      Channel(p.color.g) << 8 | Channel(p.color.b);
        if (alpha != nullptr) {
            // Only the low byte counts: 255 is opaque, 256 would give 0.
            col = (col & 0xFFFFFF) | static_cast<uint32_t>(*alpha & 0xFF) << 24;
        }
        sprite->SetColor(col);
        // The offset is added after scaling and so is not scaled itself. The rotation is the
        // current spin times the age, not a sum of past steps.
        sprite->RenderEx(p.location.x * scale_ + offsetX_, p.location.y * scale_ + offsetY_, p.spin * p.age,
                         p.size * scale_);
    }
    sprite->SetColor(saved);
}
