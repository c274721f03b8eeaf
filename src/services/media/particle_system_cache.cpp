/*
 * Hands out copies of the particle systems declared in a resource script. Init has to run before
 * Get can make anything; Get then either gives the copy away or records it under its owner and id,
 * and Release tells the two cases apart by searching that record.
 */
#include "services/media/particle_system_cache.h"

#include "core/engine/particle_system.h"
#include "core/engine/resource_manager.h"

CParticleSystemCache g_particleSystemCache;

void CParticleSystemCache::Init() {
    if (resources == nullptr) {
        resources = new hgeResourceManager("data/Scripts/Particles/main.res", false);
    }
}

hgeParticleSystem* CParticleSystemCache::Get(const char* name, const void* owner, int id, bool keep) {
    if (name == nullptr || resources == nullptr) {
        return nullptr;
    }
    // The key alone decides: a kept pair returns its first system even when another name is asked
    // for.
    const auto kept = systems.find({owner, id});
    if (kept != systems.end()) {
        return kept->second;
    }
    const hgeParticleSystem* source = resources->GetParticleSystem(name);
    if (source == nullptr) {
        return nullptr;
    }
    // The resource's system is never run, so a copy is a fresh system with its description.
    auto* system = new hgeParticleSystem(*source);
    if (keep) {
        systems[{owner, id}] = system;
    }
    return system;
}

void CParticleSystemCache::Release(hgeParticleSystem** system) {
    if (system == nullptr || *system == nullptr) {
        return;
    }
    // Found by pointer, since the caller passes no key; the return skips the delete below.
    for (auto entry = systems.begin(); entry != systems.end(); ++entry) {
        if (entry->second == *system) {
            systems.erase(entry);
            return;
        }
    }
    delete *system;
    *system = nullptr;
}

void CParticleSystemCache::ReleaseAll() {
    for (auto& [key, system] : systems) {
        delete system;
    }
    systems.clear();
}

void CParticleSystemCache::Shutdown() {
    delete resources;
    resources = nullptr;
    ReleaseAll();
}
