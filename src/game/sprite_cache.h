// The shared sprite cache of the game objects: the sprites that a location's resource
// script declares, loaded on first use, shared by reference count under the name hash of
// the sprite, and freed with their last user; and the one-byte-per-pixel hit masks of
// object states. Acquiring runs on the location-load thread as well as the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "engine/hge.h"
#include "os/os.h"

class CWorldObject;
class hgeSprite;
struct THidingObjectDesc;
struct TStateHidingObjDesc;

struct SpriteCache {
    struct Sprite {
        hgeSprite* sprite = nullptr;
        int refs = 0;
    };
    struct Texture {
        HTEXTURE texture = nullptr;
        int refs = 0;
    };

    std::map<uint32_t, Sprite> sprites;  // by sprite key
    std::map<uint32_t, Texture> textures;  // by texture key
    std::map<HTEXTURE, uint32_t> textureKeys;
    std::set<uint32_t> failedSprites;   // names the resource script lacks, or whose texture failed
    std::set<uint32_t> failedTextures;  // files that could not be read or decoded
    // Objects holding one reference to each sprite of their description.
    std::set<const CWorldObject*> spriteHolders;
};

// Built before start-up; lives for the whole run. Every member is guarded by
// g_spriteCacheLock, since the location-load thread and the main thread both use it: separate
// locks for acquiring and releasing would let the two change the same maps at once.
extern SpriteCache g_spriteCache;
extern os::CriticalSection g_spriteCacheLock;
// Serialises building the first hit mask of a state.
extern os::CriticalSection g_textureBuildLock;

// The sprite of the location's resources under the name's hash (keyOut), shared; false
// when the name is unknown, its texture cannot be had, or there is no slot. A failure
// leaves the slot unchanged and is remembered, so it is not retried.
bool AcquireSprite(const char* name, hgeSprite** slot, uint32_t* keyOut);
bool AcquireSpriteWorker(uint32_t key, hgeSprite** slot);
// Gives one reference back; the slot becomes null once the last one is gone (or when the
// key is not cached). force is taken for the callers' sake: every release proceeds.
void ReleaseSprite(uint32_t key, hgeSprite** slot, int force);
// Clears every description slot and cross-fade that still points at a sprite being freed.
void ReleaseSpriteReferences(const hgeSprite* sprite);
// One reference to each sprite of the description for the object, and the hit masks of
// its states; nothing once the object holds them.
void LoadObjectDescSprites(THidingObjectDesc* desc, const CWorldObject* object);
// Gives back what LoadObjectDescSprites took for the object.
void ReleaseObjectDescSprites(THidingObjectDesc* desc, const CWorldObject* object);
// The state's first mask from its mask sprite, clipped to the texture (under
// g_textureBuildLock), and the second mask likewise; nothing when the mask is built.
void BuildSpriteAlphaMask(TStateHidingObjDesc* state, hgeSprite* sprite);
void BuildMaskSpriteAlphaMask(TStateHidingObjDesc* state, hgeSprite* sprite);
// Lends acquire and release to the media services (g_gameHooks).
void InstallSpriteCacheHooks();
