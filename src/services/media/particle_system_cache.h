// Engine particle systems of "data/Scripts/Particles/main.res", made on demand and, when asked,
// kept under (owner, id) so that the same owner gets the same system again.
#pragma once

#include <map>
#include <utility>

class hgeParticleSystem;
class hgeResourceManager;

class CParticleSystemCache {
public:
    void Init();
    // Null for a null name, before Init, or a name the script does not declare. A kept
    // system belongs to the cache; another one to the caller.
    hgeParticleSystem* Get(const char* name, const void* owner, int id, bool keep);
    // A kept system leaves the cache and stays alive; another one is deleted and *system
    // becomes null.
    void Release(hgeParticleSystem** system);
    void ReleaseAll();
    void Shutdown();

    hgeResourceManager* resources = nullptr;
    std::map<std::pair<const void*, int>, hgeParticleSystem*> systems;
};

// Built before start-up; shut down at shutdown.
extern CParticleSystemCache g_particleSystemCache;
