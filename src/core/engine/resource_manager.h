// Named resources from a ".res" script: the records it declares and the engine objects made
// from them on first request. See docs/resource-scripts.md.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/engine/engine_ref.h"
#include "core/engine/resource_records.h"
#include "core/engine/resource_script_cache.h"

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;

class hgeResourceManager {
public:
    // scriptName may be null (an empty manager). With hashNames every record is also indexed
    // by the hash of its name, and sprites keep the hash of their texture's name.
    explicit hgeResourceManager(const char* scriptName = nullptr, bool hashNames = false);
    ~hgeResourceManager();
    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;

    // A declared texture, else the file of that name loaded and declared; null when neither.
    // Without shareObjects the caller owns the texture.
    [[nodiscard]] HTEXTURE GetTexture(const char* name, int resgroup = 0);
    // Without shareObjects the sprite goes into a cache with a texture of its own, and only
    // PurgeSprites (or the destructor) frees them.
    [[nodiscard]] hgeSprite* GetSprite(const char* name);
    [[nodiscard]] hgeAnimation* GetAnimation(const char* name);
    [[nodiscard]] hgeFont* GetFont(const char* name);
    [[nodiscard]] hgeParticleSystem* GetParticleSystem(const char* name);
    // Frees every cached sprite and its texture.
    void PurgeSprites();

    // The CRC-32 of the name's bytes (as zlib and PNG compute it); 0 for null.
    [[nodiscard]] static uint32_t HashName(const char* name);
    [[nodiscard]] bool HashesNames() const { return hashNames_; }
    // Records by name hash (with hashNames); a later record replaces one of the same hash.
    [[nodiscard]] const std::map<uint32_t, ResDesc*>& hashIndex() const { return hashIndex_; }

    // The most recently added record of that kind and exact name; null when none.
    [[nodiscard]] ResDesc* FindRes(int kind, const char* name) const;
    // Takes the record into the kind's list (the script parser declares through this).
    void AddRes(int kind, std::unique_ptr<ResDesc> record);

    // Owners switch this before requesting objects; see GetTexture and GetSprite.
    bool shareObjects = true;

private:
    struct CachedSprite {
        hgeSprite* sprite;
        // False for a sprite that was shared through its record before it was cached.
        bool ownsTexture;
    };

    // Parses the script into the records, or copies them from the cache in use (see
    // resource_script_cache.h).
    void ChangeScript(const char* scriptName);
    // Puts copies of the records just parsed from the script into the cache, with the texts of
    // the scripts it included.
    void KeepIn(ResourceScriptCache& cache, const char* scriptName, const std::string& text) const;
    // Copies of every record but the scripts'.
    [[nodiscard]] ResourceScriptCache::Records CopyRecords() const;
    // Frees and deletes every record of the kind, most recent first.
    void RemoveKind(int kind);
    void RemoveAll();

    EngineRef hge_;
    bool hashNames_;
    std::map<uint32_t, ResDesc*> hashIndex_;
    std::map<const ResDesc*, CachedSprite> spriteCache_;
    // Each kind's records in the order added; lookups run from the back.
    std::array<std::vector<std::unique_ptr<ResDesc>>, kResKinds> res_;
};

static_assert(!std::is_copy_constructible_v<hgeResourceManager>);
