// Particle effects by name, as emitter handles (-1: none). Each declared effect file is
// loaded once as a master emitter; every handle given out is a duplicate of it.
#pragma once

#include <map>
#include <string>

#include "engine/hge.h"

class MP_Device_WRAP;

struct ParticleDecl {
    std::string file;
    bool loop = true;
    int need_level = 2;  // the highest effects level at which the effect is still made
};

struct ParticleOffset {
    float x = 0.0f;
    float y = 0.0f;
};

class CParticleManager {
public:
    // Declarations, then the kit on the engine's screen.
    void Init();
    void LoadDeclarations(const char* path);
    // -1 when nothing is made. With an image the effect file is loaded again.
    int CreateEmitter(const char* name, const char* image, const float* rect);
    void PreloadEffect(const char* name);
    void Start(int handle);
    // At once: stopped and emptied; otherwise no new particles and the living ones run out.
    void Stop(int handle, bool immediate);
    [[nodiscard]] bool IsPlaying(int handle);
    void Update(float dt, int handle);
    // The emitter's image offset is added; without jump, births follow the way.
    void MoveTo(int handle, const float* position, bool jump);
    void Render(int handle, const int* alphaCap, bool throughCamera, const float* rotation,
                const float* scale);
    void SetScale(int handle, float scale);
    void SetLoopMode(int handle, int loop);
    // Null for a handle the kit does not know.
    float* GetPosition(int handle, float* out);
    // The emitter's image becomes the alpha of the sprite's texture in rect (x1, y1, x2, y2),
    // or of the whole texture.
    void ChangeImage(int handle, const char* image, const float* rect);
    // The same from a texture the caller keeps.
    void ChangeImageFromTexture(int handle, HTEXTURE texture, const float* rect);
    // The caller's handle becomes -1.
    void ReleaseEmitter(int& handle);
    // Every emitter and the kit (shutdown, tests).
    void Shutdown();

    std::map<std::string, int> loadedEffects;
    std::map<std::string, ParticleDecl> declarations;
    MP_Device_WRAP* device = nullptr;  // owned by the kit's manager
    std::map<int, ParticleOffset> offsets;

private:
    int LoadEffect(const ParticleDecl& decl);
};

// Built before start-up; lives for the whole run.
extern CParticleManager g_particleManager;
