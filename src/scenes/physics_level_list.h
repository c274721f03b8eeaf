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
    // Records keep their addresses while the list grows.
    std::deque<CPhysicsLevel> levels;
};

extern CLevelList g_levelList;
