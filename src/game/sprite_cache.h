// The shared sprite cache of the game objects.
#pragma once

#include <cstdint>

#include "os/os.h"

class hgeSprite;

// The cache's locks, taken in this nesting order. Not built yet: the cache itself, which
// takes them. They live for the whole run.
extern os::CriticalSection g_spriteCacheLock;
extern os::CriticalSection g_spriteReleaseLock;
extern os::CriticalSection g_spriteLoadLock;
extern os::CriticalSection g_spriteFileLock;

// Not built yet: no sprite is cached, so every name fails and slot stays unchanged.
bool AcquireSprite(const char* name, hgeSprite** slot, uint32_t* keyOut);
// Not built yet: clears the slot.
void ReleaseSprite(uint32_t key, hgeSprite** slot, int force);
// Lends the two above to the media services (g_gameHooks).
void InstallSpriteCacheHooks();
