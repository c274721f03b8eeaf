#include "game/sprite_cache.h"

#include "core/media/game_hooks.h"

os::CriticalSection g_spriteCacheLock;
os::CriticalSection g_spriteReleaseLock;
os::CriticalSection g_spriteLoadLock;
os::CriticalSection g_spriteFileLock;

bool AcquireSprite(const char*, hgeSprite**, uint32_t* keyOut) {
    if (keyOut != nullptr) {
        *keyOut = 0;
    }
    return false;
}

void ReleaseSprite(uint32_t, hgeSprite** slot, int) {
    if (slot != nullptr) {
        *slot = nullptr;
    }
}

void InstallSpriteCacheHooks() {
    g_gameHooks.acquireSprite = AcquireSprite;
    g_gameHooks.releaseSprite = ReleaseSprite;
}
