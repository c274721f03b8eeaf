/*
 * Finds records by kind and name and has them make their objects on request. The constructor fills
 * the per-kind lists from a script, parsed or copied from the script cache; each Get method then
 * looks up a record and asks it for its object. shareObjects decides ownership: when on, the
 * record keeps the handle; when off, a texture passes to the caller and a sprite to spriteCache_.
 * The lists own the records, while hashIndex_ and spriteCache_ only hold their addresses.
 */
#include "core/engine/resource_manager.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/engine/animation.h"
#include "core/engine/font.h"
#include "core/engine/particle_system.h"
#include "core/engine/resource_script.h"
#include "core/engine/sprite.h"
#include "core/text.h"

namespace {

// The cast is unchecked, so T must be the type that records of the looked-up kind produce.
template <typename T>
T* ObjectOf(hgeResourceManager& rm, ResDesc* record) {
    return record != nullptr ? static_cast<T*>(record->Get(rm)) : nullptr;
}

}  // namespace

// hashNames_ must be set before the script is read, because AddRes and ChangeScript depend on it.
hgeResourceManager::hgeResourceManager(const char* scriptName, bool hashNames) : hashNames_(hashNames) {
    ChangeScript(scriptName);
}

// The cache's keys are dangling once RemoveAll has run; PurgeSprites uses only the cached values,
// never the keys.
hgeResourceManager::~hgeResourceManager() {
    RemoveAll();
    // Owners are meant to purge their cached sprites first; what is left is freed here
    // rather than lost.
    PurgeSprites();
}

HTEXTURE hgeResourceManager::GetTexture(const char* name, int resgroup) {
    if (ResDesc* record = FindRes(kResTexture, name)) {
        auto* texture = static_cast<HTEXTURE>(record->Get(*this));
        if (!shareObjects) {
            // Forgetting the handle hands the texture to the caller, and the next request has to
            // make another.
            record->handle = nullptr;
        }
        return texture;
    }
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    HTEXTURE texture = hge_->Texture_Load(name, 0, false);
    if (texture == nullptr) {
        return nullptr;
    }
    // Declared even when not sharing, so later requests for this name go through the record.
    // resgroup is used only here and is ignored for a texture already declared.
    auto record = std::make_unique<RTexture>();
    record->name = name;
    record->filename = name;
    record->resgroup = resgroup;
    record->handle = shareObjects ? texture : nullptr;
    AddRes(kResTexture, std::move(record));
    return texture;
}

hgeSprite* hgeResourceManager::GetSprite(const char* name) {
    ResDesc* record = FindRes(kResSprite, name);
    if (record == nullptr) {
        return nullptr;
    }
    // Looked up first, since a cached sprite's record has no handle and would make a second
    // sprite.
    if (auto cached = spriteCache_.find(record); cached != spriteCache_.end()) {
        return cached->second.sprite;
    }
    // Must be read before the record is asked for its object, which can fill the handle. It tells
    // a sprite made for the cache from one already shared, whose texture is not the cache's to
    // free.
    const bool madeNow = record->handle == nullptr;
    auto* sprite = ObjectOf<hgeSprite>(*this, record);
    if (!shareObjects && sprite != nullptr) {
        spriteCache_[record] = {sprite, madeNow};
        // The cache owns the sprite from here on, so the record must not keep it too.
        record->handle = nullptr;
    }
    return sprite;
}

hgeAnimation* hgeResourceManager::GetAnimation(const char* name) {
    return ObjectOf<hgeAnimation>(*this, FindRes(kResAnimation, name));
}

hgeFont* hgeResourceManager::GetFont(const char* name) {
    return ObjectOf<hgeFont>(*this, FindRes(kResFont, name));
}

hgeParticleSystem* hgeResourceManager::GetParticleSystem(const char* name) {
    return ObjectOf<hgeParticleSystem>(*this, FindRes(kResParticle, name));
}

void hgeResourceManager::PurgeSprites() {
    for (auto& [record, cached] : spriteCache_) {
        // A sprite made while sharing was on draws a texture its texture record still holds:
        // freed here too, that texture was freed twice and drawn freed by the record's users.
        if (cached.ownsTexture) {
            // Freed before the sprite is deleted, because the handle is read from it.
            hge_->Texture_Free(cached.sprite->GetTexture());
        }
        delete cached.sprite;
    }
    spriteCache_.clear();
}

uint32_t hgeResourceManager::HashName(const char* name) {
    return name != nullptr ? Crc32(name, std::strlen(name)) : 0;
}

ResDesc* hgeResourceManager::FindRes(int kind, const char* name) const {
    if (name == nullptr || kind < 0 || kind >= kResKinds) {
        return nullptr;
    }
    const auto& list = res_[kind];
    // Searched from the back, so a later declaration hides an earlier one of the same name.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->name == name) {
            return it->get();
        }
    }
    return nullptr;
}

void hgeResourceManager::AddRes(int kind, std::unique_ptr<ResDesc> record) {
    if (hashNames_) {
        record->nameHash = HashName(record->name.c_str());
        // Indexed before the move below empties record. The address stays valid when the vector
        // grows, as only the owning pointers move.
        hashIndex_[record->nameHash] = record.get();
    }
    res_[kind].push_back(std::move(record));
}

void hgeResourceManager::ChangeScript(const char* scriptName) {
    if (scriptName == nullptr) {
        return;
    }
    // With name hashes the order of the kinds' records matters to the index; the cache keeps
    // each kind's order only.
    ResourceScriptCache* cache = hashNames_ ? nullptr : ResourceScriptCache::Current();
    if (cache == nullptr) {
        RScript::Parse(this, nullptr, scriptName);
        RemoveKind(kResScript);
        return;
    }
    const std::optional<std::string> text = RScript::Load(scriptName, nullptr);
    // Without a text nothing is declared; on a cache hit the copied records make parsing needless.
    if (!text || cache->CopyInto(scriptName, *text, *this)) {
        return;
    }
    // Only a parse that succeeded is kept. KeepIn reads the script records, so they are removed
    // after it.
    if (RScript::ParseText(this, nullptr, scriptName, *text)) {
        KeepIn(*cache, scriptName, *text);
    }
    RemoveKind(kResScript);
}

void hgeResourceManager::KeepIn(ResourceScriptCache& cache, const char* scriptName,
                                const std::string& text) const {
    ResourceScriptCache::Includes includes;
    // The first script record is the script itself; the others are the ones it included.
    for (size_t i = 1; i < res_[kResScript].size(); ++i) {
        const std::string& name = res_[kResScript][i]->name;
        std::optional<std::string> included = RScript::Read(name.c_str());
        if (!included) {
            // One include that cannot be read again means nothing is cached, as the entry would
            // lack a text.
            return;
        }
        includes.emplace_back(name, std::move(*included));
    }
    cache.Keep(scriptName, text, std::move(includes), CopyRecords());
}

ResourceScriptCache::Records hgeResourceManager::CopyRecords() const {
    ResourceScriptCache::Records records;
    // Skipping the scripts this way relies on kResScript being the lowest kind.
    for (int kind = kResScript + 1; kind < kResKinds; ++kind) {
        for (const auto& record : res_[kind]) {
            records.emplace_back(kind, record->Clone());
        }
    }
    return records;
}

void hgeResourceManager::RemoveKind(int kind) {
    auto& list = res_[kind];
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        ResDesc* record = it->get();
        // Releases the record's object first; the record itself is deleted by the clear below.
        record->Free();
        // The index must not keep the address of a deleted record.
        if (auto entry = hashIndex_.find(record->nameHash);
            entry != hashIndex_.end() && entry->second == record) {
            hashIndex_.erase(entry);
        }
    }
    list.clear();
}

void hgeResourceManager::RemoveAll() {
    for (int kind = 0; kind < kResKinds; ++kind) {
        RemoveKind(kind);
    }
}
