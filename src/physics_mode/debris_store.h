// The debris sets: named lists of sprites that show the pieces of a body an explosion
// breaks, each set with its own resource script.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "physics/types/math.h"

struct b2Body;
class hgeResourceManager;
class hgeSprite;

struct CDebrisSet {
    std::vector<hgeSprite*> sprites;  // in file order; owned by resources
    std::unique_ptr<hgeResourceManager> resources;
    std::string resourceScript;
    std::string name;
};

class ExplodeCrashStore {
public:
    static constexpr const char* kIndexFile = "data/Scripts/ExplodeCrash/Explodes.xml";

    ExplodeCrashStore();
    ~ExplodeCrashStore();
    ExplodeCrashStore(const ExplodeCrashStore&) = delete;
    ExplodeCrashStore& operator=(const ExplodeCrashStore&) = delete;

    void LoadDefault() { Load(kIndexFile); }
    // Replaces the sets by those the index names; the first set of a name that loads wins.
    void Load(const char* path);
    // The set's sprites; null for a null name or one without set.
    [[nodiscard]] const std::vector<hgeSprite*>* Find(const char* name) const;
    // The set named by the body's entity; null for a null body or one without entity.
    [[nodiscard]] const std::vector<hgeSprite*>* FindForBody(const b2Body* body) const;
    // The sets' sprites are no longer usable afterwards.
    void FreeResources();

    std::map<std::string, CDebrisSet> sets;

private:
    [[nodiscard]] static bool LoadSet(const char* path, CDebrisSet* set);
};

// Where fragment index (of count) of a broken body starts, from the body's centre: the
// first one step round from (0, 1), the others as far out as the setting radius less 15.
// A set of one sprite gives one fragment at the centre.
[[nodiscard]] b2Vec2 DebrisFragmentOffset(int index, int count, float settingRadius);
