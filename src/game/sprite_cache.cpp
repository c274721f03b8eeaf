#include "game/sprite_cache.h"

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
