/*
 * Runs a xorshift32 state: Seed mixes the seed into it, Next advances it, and Int and Float each
 * spend one step per number, except that Int spends none when max <= min.
 */
#include "engine/random_generator.h"

#include <chrono>

void RandomGenerator::Seed(int seed) {
    uint32_t value = static_cast<uint32_t>(seed);
    if (value == 0) {
        value = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    // xorshift never leaves 0; mix so that neighbouring seeds start far apart.
    state_ = (value * 0x9E3779B9u) ^ 0x6A09E667u;
    // The multiplier is odd, so exactly one seed mixes to 0.
    if (state_ == 0) {
        state_ = 0x2545F491u;
    }
}

uint32_t RandomGenerator::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

int RandomGenerator::Int(int min, int max) {
    if (max <= min) {
        return min;
    }
    // In 64 bits, because the full int range spans 2^32 values.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float RandomGenerator::Float(float min, float max) {
    float unit = static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
    return min + (max - min) * unit;
}
