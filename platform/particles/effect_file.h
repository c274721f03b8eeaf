// The text form of an effect file (".ptc"): named emitters in folders, each with its particle
// image and its settings. docs/particles.md describes the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct EffectImage {
    std::string file;            // in "Data/Sprites/fx_textures/"; empty for a drawn shape
    std::string shape = "disc";  // "disc", "ring", "spark" or "square"; empty for a file
    int size = 16;               // the side in pixels it takes in an atlas
};

struct EmitterDesc {
    std::string folder;  // "a/b" for nested folders, empty at the top
    std::string name;
    EffectImage image;
    bool loop = true;
    float duration = 1.0f;  // seconds of one emission pass
    float rate = 10.0f;     // particles per second
    float lifeMin = 1.0f, lifeMax = 1.0f;
    float speedMin = 0.0f, speedMax = 0.0f;               // pixels per second
    float direction = 0.0f;                               // degrees, 0 right, 90 down
    float spread = 360.0f;                                // degrees around direction
    float sizeStart = 8.0f, sizeEnd = 8.0f;               // pixels
    float spinMin = 0.0f, spinMax = 0.0f;                 // degrees per second
    uint32_t colorStart = 0xFFFFFF, colorEnd = 0xFFFFFF;  // RGB
    float alphaStart = 255.0f, alphaEnd = 255.0f;
    bool additive = false;
    int positionMode = 0;   // 0: particles stay where born; 1: they move with the emitter
    int directionMode = 0;  // 1: new particles head along the emitter's last move
    bool tail = true;       // births spread along a move made with a tail
};

// False, with a message naming the line, for anything but a well-formed file; out is then
// left empty.
bool ParseEffectFile(const char* data, size_t size, std::vector<EmitterDesc>* out, std::string* error);
