// Resource scripts parsed once for a whole run: while a cache lives, a resource manager made
// from a script the cache holds (the same name and text, and the same texts of the scripts it
// includes) takes copies of the records that script's parse made instead of parsing it
// again. The GUI files name a few scripts over and over (every dialog of every layer names the
// common one, or one that includes it). A script whose parse made a complaint is parsed every
// time, so every complaint is still logged; so is every script of a manager that indexes its
// records by name hash.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/resource_records.h"

class hgeResourceManager;

class ResourceScriptCache {
public:
    // Each record with its kind, the kinds in order and each kind's records as added.
    using Records = std::vector<std::pair<int, std::unique_ptr<ResDesc>>>;
    // The name and text of each script the parse included.
    using Includes = std::vector<std::pair<std::string, std::string>>;

    // The new cache is the one in use until it is destroyed. Its records hold the engine, so
    // it must go before the engine is released.
    ResourceScriptCache();
    ~ResourceScriptCache();
    ResourceScriptCache(const ResourceScriptCache&) = delete;
    ResourceScriptCache& operator=(const ResourceScriptCache&) = delete;

    // The cache in use; null when none lives.
    [[nodiscard]] static ResourceScriptCache* Current();

    // Adds copies of the records kept for the script to rm; false when none are kept or an
    // included script's text is not the one kept.
    bool CopyInto(const std::string& name, const std::string& text, hgeResourceManager& rm);
    void Keep(const std::string& name, const std::string& text, Includes includes, Records records);

private:
    struct Parsed {
        Includes includes;
        Records records;
    };

    std::mutex lock_;
    // By the script's name, a zero byte and its text. Managers are made on the location
    // loader's thread too.
    std::map<std::string, Parsed> scripts_;
};
