// Seedable generator with the same sequence on every machine (xorshift32).
#pragma once

#include <cstdint>

class RandomGenerator {
public:
    // seed 0: a seed from the clock.
    void Seed(int seed);
    // Inclusive bounds; min when max <= min.
    [[nodiscard]] int Int(int min, int max);
    // min + (max - min) x [0, 1).
    [[nodiscard]] float Float(float min, float max);

private:
    uint32_t Next();
    uint32_t state_ = 0x2545F491u;
};
