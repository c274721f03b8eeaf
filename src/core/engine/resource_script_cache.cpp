/*
 * Keeps the records of parsed scripts and hands out clones, so that an unchanged script is not
 * parsed again. Keep stores them under the script's name and text; CopyInto finds them, checks the
 * included scripts and fills a manager, both holding the same lock.
 */
#include "core/engine/resource_script_cache.h"

#include <algorithm>
#include <atomic>

#include "core/engine/resource_manager.h"
#include "core/engine/resource_script.h"

namespace {

std::atomic<ResourceScriptCache*> g_currentCache = nullptr;

std::string KeyOf(const std::string& name, const std::string& text) {
    std::string key = name;
    // The zero byte parts name from text; without it "a" with "bc" and "ab" with "c" would share
    // the key "abc".
    key += '\0';
    key += text;
    return key;
}

// Whether each included script still has the text it had when it was kept.
bool StillTheSame(const ResourceScriptCache::Includes& includes) {
    // An unreadable include reads as an empty optional, which equals no kept text, so it counts as
    // changed.
    return std::all_of(includes.begin(), includes.end(), [](const auto& include) {
        return RScript::Read(include.first.c_str()) == include.second;
    });
}

}  // namespace

ResourceScriptCache::ResourceScriptCache() {
    g_currentCache = this;
}

ResourceScriptCache::~ResourceScriptCache() {
    ResourceScriptCache* self = this;
    // Clears the pointer only if it still names this cache; a newer cache stays in use.
    g_currentCache.compare_exchange_strong(self, nullptr);
}

ResourceScriptCache* ResourceScriptCache::Current() {
    return g_currentCache;
}

bool ResourceScriptCache::CopyInto(const std::string& name, const std::string& text, hgeResourceManager& rm) {
    std::lock_guard lock(lock_);
    const auto kept = scripts_.find(KeyOf(name, text));
    if (kept == scripts_.end()) {
        return false;
    }
    if (!StillTheSame(kept->second.includes)) {
        return false;
    }
    for (const auto& [kind, record] : kept->second.records) {
        rm.AddRes(kind, record->Clone());
    }
    return true;
}

void ResourceScriptCache::Keep(const std::string& name, const std::string& text, Includes includes,
                               Records records) {
    std::lock_guard lock(lock_);
    scripts_.insert_or_assign(KeyOf(name, text), Parsed{std::move(includes), std::move(records)});
}
