// The particle library: effect files opened from memory, emitters simulated step by step and
// drawn as textured rectangles placed in atlases. Emitters are known by ids above 0. The
// simulation depends only on the file, the calls and their time steps, never on the clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using HM_FILE = int;
using HM_EMITTER = int;

constexpr int MAGIC_SUCCESS = -1;
constexpr int MAGIC_ERROR = -2;

// How a position change treats the living particles.
constexpr int MAGIC_CHANGE_EMITTER_ONLY = 0;           // they stay where they are
constexpr int MAGIC_CHANGE_EMITTER_AND_PARTICLES = 1;  // they move along

struct MAGIC_POSITION {
    float x = 0.0f;
    float y = 0.0f;
};

// One particle as four corners (clockwise from the top left before rotation) and its colour.
struct MAGIC_VERTEX_RECTANGLE {
    float x1, y1, u1, v1;
    float x2, y2, u2, v2;
    float x3, y3, u3, v3;
    float x4, y4, u4, v4;
    uint32_t color;  // ARGB
};

// What an emitter's particles are drawn with.
struct MAGIC_RENDERING {
    int atlas = -1;  // -1 while its image has no place in an atlas yet
    bool intense = false;
    int count = 0;  // particles to draw
};

// One change the caller's atlases must follow, in order.
enum class MagicAtlasChange { Create, Load, Clean };
struct MAGIC_CHANGE_ATLAS {
    MagicAtlasChange type = MagicAtlasChange::Create;
    int atlas = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string file;           // Load: the image file in the textures folder, when not in memory
    std::vector<uint8_t> data;  // Load: the image file's bytes (PNG), when in memory
};

// Parses the whole file; MAGIC_ERROR for anything that is not a well-formed effect file.
HM_FILE Magic_OpenFileInMemory(const char* data, size_t size);
void Magic_CloseFile(HM_FILE file);
void Magic_CloseAllFiles();
// The emitters of an open file, folders first-to-last as written.
[[nodiscard]] int Magic_GetEmitterCount(HM_FILE file);
// A new emitter made from the file's emitter at index; 0 for an index outside the file.
HM_EMITTER Magic_LoadEmitter(HM_FILE file, int index);
[[nodiscard]] std::string Magic_GetEmitterName(HM_EMITTER emitter);
// A stopped copy with the same settings, image and position; 0 for an unknown emitter.
HM_EMITTER Magic_DuplicateEmitter(HM_EMITTER emitter);
int Magic_UnloadEmitter(HM_EMITTER emitter);
[[nodiscard]] bool Magic_IsEmitter(HM_EMITTER emitter);

// Starts over: no particles, time 0.
int Magic_Restart(HM_EMITTER emitter);
// While interrupted no particle is born.
int Magic_SetInterrupt(HM_EMITTER emitter, bool interrupt);
// Advances by ms milliseconds; false once the emitter has ended (not looping, or
// interrupted, and no particle is left).
bool Magic_Update(HM_EMITTER emitter, double ms);
[[nodiscard]] int Magic_GetParticleCount(HM_EMITTER emitter);

int Magic_SetEmitterPosition(HM_EMITTER emitter, const MAGIC_POSITION* position);
int Magic_GetEmitterPosition(HM_EMITTER emitter, MAGIC_POSITION* position);
// Moves the emitter; the particles born in the next update are spread along the way.
int Magic_SetEmitterPositionWithTail(HM_EMITTER emitter, const MAGIC_POSITION* position);
int Magic_SetEmitterPositionMode(HM_EMITTER emitter, int mode);
[[nodiscard]] int Magic_GetEmitterPositionMode(HM_EMITTER emitter);
// 1: new particles head along the emitter's last move instead of the file's direction.
int Magic_SetEmitterDirectionMode(HM_EMITTER emitter, int mode);
[[nodiscard]] int Magic_GetEmitterDirectionMode(HM_EMITTER emitter);
// The angle (degrees) by which the particles are turned around the emitter when drawn; a
// setting, so the same angle given every frame does not add up.
int Magic_RotateEmitterParticles(HM_EMITTER emitter, float degrees);
// Sizes, speeds and distances from the emitter drawn at this factor.
int Magic_SetScale(HM_EMITTER emitter, float scale);
int Magic_SetLoopMode(HM_EMITTER emitter, bool loop);
[[nodiscard]] bool Magic_GetLoopMode(HM_EMITTER emitter);
// Births spread over each update instead of all at its end.
int Magic_SetInterpolationMode(HM_EMITTER emitter, bool on);

// Replaces the particle image (index -1: every image of the emitter; there is one) with a
// white image whose alpha (bytesPerPixel 1) or ARGB (4) comes from pixels, row by row.
int Magic_ChangeImage(HM_EMITTER emitter, int index, int width, int height, const uint8_t* pixels,
                      int bytesPerPixel);

// Atlases: every image of the given emitters gets a place; the caller then takes the changes.
void Magic_SetStartingScaleForAtlas(float scale);
void Magic_SetCleverModeForAtlas(bool clever);
void Magic_CreateAtlasesForEmitters(int width, int height, int count, const HM_EMITTER* emitters, float step,
                                    float value);
bool Magic_GetNextAtlasChange(MAGIC_CHANGE_ATLAS* change);

// Drawing: the rendering record, then the vertices of each particle in birth order.
int Magic_GetRendering(HM_EMITTER emitter, MAGIC_RENDERING* rendering);
bool Magic_GetVertices(HM_EMITTER emitter, int index, MAGIC_VERTEX_RECTANGLE* vertices);

// Frees every emitter, file, image and atlas place (for tests and shutdown).
void Magic_DestroyAll();
