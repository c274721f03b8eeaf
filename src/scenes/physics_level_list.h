// The physics puzzle mode's list of level records, with the members the main menu reads.
// The physics mode is not built yet: nothing fills the list, so no group is reachable.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

class CPhysicsLevel {
public:
    [[nodiscard]] const std::string& GetName() const { return name; }
    [[nodiscard]] const std::string& GetTitle() const { return title; }

    uint8_t flag = 0;  // only flagged records form the groups
    int32_t number = 0;
    int32_t group = 0;
    std::string name;
    std::string title;  // UTF-8
};

class CLevelList {
public:
    // The record's position; with skipGroupLevels the flagged records up to and including it
    // are not counted (a flagged record first in the list gives -1). -1 for null or a record
    // not in the list.
    [[nodiscard]] int IndexOf(const CPhysicsLevel* level, bool skipGroupLevels) const;
    [[nodiscard]] int CountUnflagged() const;

    // Records keep their addresses while the list grows.
    std::deque<CPhysicsLevel> levels;
};

extern CLevelList g_levelList;
// The level the physics puzzle mode plays; null outside it. Set by that mode.
extern CPhysicsLevel* g_currentPhysicsLevel;
