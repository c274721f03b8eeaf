// The physics puzzle mode's list of level records in play order, read at start-up from the
// level file, and the level the mode plays.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "data/records/physics_level_desc.h"

class hgeResourceManager;
class hgeSprite;

class CPhysicsLevel {
public:
    // These four are defined by the physics puzzle mode, which makes the scene's objects.
    // The level's resources, its scene's objects when withScene, and a full clock.
    void Load(bool withScene);
    void Unload();
    // The named sprites of the level's resources; null while the level is not loaded.
    [[nodiscard]] hgeSprite* HelpPicture() const;
    [[nodiscard]] hgeSprite* Background() const;

    // The scene file's path.
    [[nodiscard]] const std::string& GetName() const { return name; }
    void SetScenePath(const std::string& path) { name = path; }
    [[nodiscard]] const std::string& GetTitle() const { return title; }
    [[nodiscard]] const std::string& Title() const { return title; }
    [[nodiscard]] const std::string& HelpText() const { return helpText; }

    uint8_t flag = 0;  // a group level: only these form the mini-games dialog's groups
    int32_t number = 0;
    int32_t group = 0;  // 1-6
    std::string name;   // the scene file's path
    std::string title;  // UTF-8
    float timeLimit = 0.0f;
    float timeLeft = 0.0f;  // counted down by the controller
    std::string helpPicture;
    std::string note;  // for the level's designers
    std::string background;
    std::string helpText;
    std::string resourceScript;
    std::shared_ptr<hgeResourceManager> resources;  // while loaded
    TLevelQuest quest;
};

class CLevelList {
public:
    static constexpr const char* kDefaultFile = "Data/Scripts/Game/PhysicsLevels.xml";

    // Null for an empty list.
    [[nodiscard]] CPhysicsLevel* First();
    // The record's position; with skipGroupLevels the flagged records up to and including it
    // are not counted (a flagged record first in the list gives -1). -1 for null or a record
    // not in the list.
    [[nodiscard]] int IndexOf(const CPhysicsLevel* level, bool skipGroupLevels) const;
    // With group -1 the record after level; otherwise the next group level of that group.
    // Null at the end and for a level not in the list.
    [[nodiscard]] CPhysicsLevel* FindNext(const CPhysicsLevel* level, int group);
    [[nodiscard]] int CountUnflagged() const;
    // Appends the file's levels; false when it cannot be read (then the list is unchanged).
    [[nodiscard]] bool Load(const char* path);

    // Records keep their addresses while the list grows.
    std::deque<CPhysicsLevel> levels;
};

extern CLevelList g_levelList;
// The level the physics puzzle mode plays; null outside it. Set by that mode.
extern CPhysicsLevel* g_currentPhysicsLevel;
