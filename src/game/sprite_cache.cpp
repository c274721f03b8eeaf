/*
 * Turns a sprite's name hash into a shared hgeSprite: the resource record is looked up, its
 * texture is read or reused, and the sprite cut from it is counted and put into the caller's slot.
 * A sprite reference pairs with a texture reference, so ReleaseSprite drops both, and the last
 * release clears pointers left in descriptions and cross-fades before the sprite is deleted.
 * LoadObjectDescSprites and ReleaseObjectDescSprites do this for all drawn sprites of a
 * description on behalf of one object. Loading also builds the states' hit masks from sprites held
 * just for that time.
 */
#include "game/sprite_cache.h"

#include <algorithm>
#include <mutex>

#include "core/data_files.h"
#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "services/media/game_hooks.h"

SpriteCache g_spriteCache;
// Held through the whole load or release of a description, whose inner AcquireSpriteWorker and
// ReleaseSprite calls take it again on the same thread, so it has to be a re-entrant lock.
os::CriticalSection g_spriteCacheLock;
// Owned by the sprite cache that builds the masks, for the program's life: made by a
// location's load and deleted at its end, a mask built while no location is loaded (this
// library's world objects need none) would take a lock that does not exist.
os::CriticalSection g_textureBuildLock;

namespace {

// The texture of the sprite record's texture resource, read and decoded; null, with a log
// line, when the file cannot be read or decoded.
HTEXTURE ReadTexture(const hgeResourceManager& rm, const RSprite& record) {
    const auto found = rm.hashIndex().find(record.texHash);
    // Sprites and textures share one hash index, so a hash that leads to a record of another kind
    // gives null here, just as an unknown one does.
    const auto* resource = found != rm.hashIndex().end() ? dynamic_cast<const RTexture*>(found->second) : nullptr;
    if (resource == nullptr) {
        g_hge->System_Log("Sprite cache: the sprite %s names no texture resource", record.name.c_str());
        return nullptr;
    }
    uint32_t size = 0;
    char* data = VfsReadFile(resource->filename.c_str(), &size);
    int width = 0, height = 0;
    HTEXTURE texture =
        data != nullptr ? LoadTextureFromMemory(reinterpret_cast<const uint8_t*>(data), size, &width, &height) : nullptr;
    // The file's bytes are needed for decoding only and are given back whether or not it worked.
    VfsFreeFile(data);
    if (texture == nullptr) {
        g_hge->System_Log("Sprite cache: the texture %s of the sprite %s cannot be read", resource->filename.c_str(),
                          record.name.c_str());
    }
    return texture;
}

hgeSprite* MakeSprite(HTEXTURE texture, const RSprite& record) {
    auto* sprite = new hgeSprite(texture, record.tx, record.ty, record.w, record.h);
    sprite->SetHotSpot(record.hotX, record.hotY);
    sprite->SetBlendMode(record.blend);
    return sprite;
}

// The texture under its key, shared; null when it cannot be had (remembered).
HTEXTURE TakeTexture(const hgeResourceManager& rm, const RSprite& record) {
    SpriteCache& cache = g_spriteCache;
    // Asked first, so that several sprites cut from one bad file cost one read and one log line
    // between them.
    if (cache.failedTextures.contains(record.texHash)) {
        return nullptr;
    }
    const auto cached = cache.textures.find(record.texHash);
    if (cached != cache.textures.end()) {
        // Counts sprite references, not sprites: two sprites of one texture, held twice and once,
        // make refs 3.
        ++cached->second.refs;
        return cached->second.texture;
    }
    HTEXTURE texture = ReadTexture(rm, record);
    if (texture == nullptr) {
        cache.failedTextures.insert(record.texHash);
        return nullptr;
    }
    cache.textures[record.texHash] = {texture, 1};
    // The reverse map lets DropTexture find the entry from the handle, which is all that a sprite
    // can give it.
    cache.textureKeys[texture] = record.texHash;
    return texture;
}

// Undoes one TakeTexture; a handle the cache did not hand out is left alone. The caller holds
// g_spriteCacheLock.
void DropTexture(HTEXTURE texture) {
    SpriteCache& cache = g_spriteCache;
    const auto key = cache.textureKeys.find(texture);
    if (key == cache.textureKeys.end()) {
        return;
    }
    const auto entry = cache.textures.find(key->second);
    if (entry != cache.textures.end() && --entry->second.refs > 0) {
        return;
    }
    // With the last reference the handle leaves both maps, since an entry left behind would make
    // the next TakeTexture return a freed texture.
    g_hge->Texture_Free(texture);
    if (entry != cache.textures.end()) {
        cache.textures.erase(entry);
    }
    cache.textureKeys.erase(key);
}

void ClearSlot(hgeSprite** slot, const hgeSprite* sprite) {
    if (*slot == sprite) {
        *slot = nullptr;
    }
}

// Rows y .. y + h - 1, columns x .. x + w - 1 of the texture: 1 where alpha is not 0.
void BuildMask(TClickMask* mask, hgeSprite* sprite) {
    HTEXTURE texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
    // A mask that has bytes is kept, so a repeated call does no work, and without a texture the
    // mask stays untouched.
    if (!mask->bytes.empty() || texture == nullptr) {
        return;
    }
    const int texWidth = g_hge->Texture_GetWidth(texture);
    const int texHeight = g_hge->Texture_GetHeight(texture);
    float fx = 0.0f, fy = 0.0f, fw = 0.0f, fh = 0.0f;
    sprite->GetTextureRect(&fx, &fy, &fw, &fh);
    // The rectangle is cut to the texture so that the loops below stay inside its pixels: in a
    // texture 256 wide, a sprite at x 200 with width 100 gets w = 56.
    const int x = std::clamp(static_cast<int>(fx), 0, texWidth);
    const int y = std::clamp(static_cast<int>(fy), 0, texHeight);
    const int w = std::clamp(static_cast<int>(fw), 0, texWidth - x);
    const int h = std::clamp(static_cast<int>(fh), 0, texHeight - y);
    sprite->GetHotSpot(&mask->hot_spot.x, &mask->hot_spot.y);
    mask->x = static_cast<float>(x);
    mask->y = static_cast<float>(y);
    mask->width = static_cast<float>(w);
    mask->height = static_cast<float>(h);
    // Place and size are set by now but the bytes stay empty; for a state's first mask,
    // CSpriteWorldObject::HitTest then tests the sprite's own pixels.
    if (w == 0 || h == 0) {
        return;
    }
    const uint32_t* pixels = g_hge->Texture_Lock(texture, true);
    if (pixels == nullptr) {
        return;
    }
    // From here on no path may leave before Texture_Unlock.
    mask->bytes.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    uint8_t* out = mask->bytes.data();
    for (int row = y; row < y + h; ++row) {
        // Rows of the locked texture lie texWidth pixels apart, not w: in a texture 256 wide, row
        // 3 starts at pixel 768.
        const uint32_t* line = pixels + static_cast<size_t>(row) * static_cast<size_t>(texWidth);
        for (int column = x; column < x + w; ++column) {
            *out++ = (line[column] >> 24) != 0 ? 1 : 0;
        }
    }
    g_hge->Texture_Unlock(texture);
}

// Acquires the sprite into the slot unless the holder has it already.
void AcquireFor(bool holder, uint32_t key, hgeSprite** slot) {
    // A holder whose slot is null tries again at each load, and CSpriteWorldObject::Render asks
    // for a load whenever it draws; failedSprites keeps those repeats from reading the file again.
    if (key != 0 && !(holder && *slot != nullptr)) {
        AcquireSpriteWorker(key, slot);
    }
}

// A mask sprite is held only while its mask is built.
void BuildMaskFrom(uint32_t key, hgeSprite** slot, TStateHidingObjDesc* state,
                   void (*build)(TStateHidingObjDesc*, hgeSprite*)) {
    if (key != 0 && AcquireSpriteWorker(key, slot)) {
        build(state, *slot);
        // Must follow build: if this was the only reference, the release deletes the sprite and
        // clears the slot.
        ReleaseSprite(key, slot, 0);
    }
}

}  // namespace

bool AcquireSprite(const char* name, hgeSprite** slot, uint32_t* keyOut) {
    const uint32_t key = hgeResourceManager::HashName(name);
    // The key is given out even when the sprite cannot be had, so a caller must go by the result
    // and not by a non-zero key.
    if (keyOut != nullptr) {
        *keyOut = key;
    }
    return AcquireSpriteWorker(key, slot);
}

bool AcquireSpriteWorker(uint32_t key, hgeSprite** slot) {
    const hgeResourceManager* rm = g_worldObjectManager.resources;
    if (rm == nullptr || slot == nullptr || key == 0) {
        return false;
    }
    std::lock_guard lock(g_spriteCacheLock);
    SpriteCache& cache = g_spriteCache;
    if (cache.failedSprites.contains(key)) {
        return false;
    }
    const auto found = rm->hashIndex().find(key);
    const auto* record = found != rm->hashIndex().end() ? dynamic_cast<const RSprite*>(found->second) : nullptr;
    if (record == nullptr) {
        g_hge->System_Log("Sprite cache: no sprite %08x in the location's resources", key);
        cache.failedSprites.insert(key);
        return false;
    }
    // Taken on each acquire, also when the sprite exists already, because ReleaseSprite drops one
    // texture reference each time.
    HTEXTURE texture = TakeTexture(*rm, *record);
    // No texture answers false: answered true with the slot unchanged, a caller would count a
    // reference it never took, and a failure would pass for success.
    if (texture == nullptr) {
        cache.failedSprites.insert(key);
        return false;
    }
    // The entry is made only once the texture is there, so a cached entry has a sprite, and
    // ReleaseSprite uses it without a null test.
    SpriteCache::Sprite& entry = cache.sprites[key];
    if (entry.sprite == nullptr) {
        entry.sprite = MakeSprite(texture, *record);
    }
    ++entry.refs;
    *slot = entry.sprite;
    return true;
}

void ReleaseSprite(uint32_t key, hgeSprite** slot, int /*force*/) {
    if (key == 0 || slot == nullptr) {
        return;
    }
    std::lock_guard lock(g_spriteCacheLock);
    const auto found = g_spriteCache.sprites.find(key);
    if (found == g_spriteCache.sprites.end()) {
        *slot = nullptr;
        return;
    }
    hgeSprite* sprite = found->second.sprite;
    if (sprite->GetTexture() != nullptr) {
        DropTexture(sprite->GetTexture());
    }
    // While other references remain the slot keeps its pointer, since a description's slot serves
    // all the objects that share the description.
    if (--found->second.refs > 0) {
        return;
    }
    *slot = nullptr;
    g_spriteCache.sprites.erase(found);
    // Slots that kept the pointer after their own reference was given back are cleared before the
    // delete, or they would point at freed memory.
    ReleaseSpriteReferences(sprite);
    delete sprite;
}

void ReleaseSpriteReferences(const hgeSprite* sprite) {
    for (const auto& [name, desc] : g_worldObjectManager.descByName) {
        ClearSlot(&desc->sprite_slot, sprite);
        for (TStateHidingObjDesc& state : desc->states) {
            ClearSlot(&state.sprite_slot, sprite);
            ClearSlot(&state.over_sprite_slot, sprite);
            ClearSlot(&state.mask_sprite_slot, sprite);
        }
    }
    CSpriteWorldObject::ForgetCrossFadeSprite(sprite);
}

void LoadObjectDescSprites(THidingObjectDesc* desc, const CWorldObject* object) {
    if (desc == nullptr || desc->sprites_loading) {
        return;
    }
    std::lock_guard lock(g_spriteCacheLock);
    desc->sprites_loading = true;
    // Read before the object is entered below. For a new holder even a filled slot is acquired
    // again, because the pointer in it stands for other objects' references: two objects of one
    // description give its sprite two.
    const bool holder = g_spriteCache.spriteHolders.contains(object);
    if (!desc->sprite.empty()) {
        AcquireFor(holder, desc->sprite_key, &desc->sprite_slot);
    }
    for (TStateHidingObjDesc& state : desc->states) {
        AcquireFor(holder, state.sprite_key, &state.sprite_slot);
        AcquireFor(holder, state.over_sprite_key, &state.over_sprite_slot);
    }
    // Masks belong to the state, not to the object, so they are built once and outlast the release
    // of the sprites.
    for (TStateHidingObjDesc& state : desc->states) {
        if (state.mask.bytes.empty()) {
            BuildMaskFrom(state.mask_sprite_key, &state.mask_sprite_slot, &state, BuildSpriteAlphaMask);
        }
        if (state.second_mask.bytes.empty()) {
            BuildMaskFrom(state.mask_sprite_second_key, &state.mask_sprite_second_slot, &state,
                          BuildMaskSpriteAlphaMask);
        }
    }
    g_spriteCache.spriteHolders.insert(object);
    desc->sprites_loading = false;
}

void ReleaseObjectDescSprites(THidingObjectDesc* desc, const CWorldObject* object) {
    std::lock_guard lock(g_spriteCacheLock);
    // Only what the object took is given back, so one that never drew frees no one else's.
    if (desc == nullptr || g_spriteCache.spriteHolders.erase(object) == 0) {
        return;
    }
    ReleaseSprite(desc->sprite_key, &desc->sprite_slot, 0);
    // Mask sprites are left out here, as BuildMaskFrom has already given them back.
    for (TStateHidingObjDesc& state : desc->states) {
        ReleaseSprite(state.sprite_key, &state.sprite_slot, 0);
        ReleaseSprite(state.over_sprite_key, &state.over_sprite_slot, 0);
    }
}

void BuildSpriteAlphaMask(TStateHidingObjDesc* state, hgeSprite* sprite) {
    std::lock_guard lock(g_textureBuildLock);
    BuildMask(&state->mask, sprite);
}

void BuildMaskSpriteAlphaMask(TStateHidingObjDesc* state, hgeSprite* sprite) {
    BuildMask(&state->second_mask, sprite);
}

// Media code that takes a sprite through the hook shares these counts, so it has to give it back
// through the other hook.
void InstallSpriteCacheHooks() {
    g_gameHooks.acquireSprite = AcquireSprite;
    g_gameHooks.releaseSprite = ReleaseSprite;
}
