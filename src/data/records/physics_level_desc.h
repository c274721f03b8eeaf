// The physics puzzle levels: one record per level, in play order, read from
// "Data/Scripts/Game/PhysicsLevels.xml" (root "PhysicsLevels").
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

// The lesson of a level that teaches one instrument.
struct TLevelQuest {
    std::string type_name;  // the instrument the lesson is about
    std::string take_text;  // not empty: the lesson starts at the component list
    b2Vec2 point;           // the target spot, world
    float radius = 0.0f;    // 0 or less: no spot
    std::string place_text;
    int action = 0;  // the editor action that completes the use step
    std::string note;
    std::string final_text;
};

constexpr auto XmlMembers(const TLevelQuest*) {
    using T = TLevelQuest;
    return XmlMemberList{XmlOptional("type_name", &T::type_name),
                         XmlOptional("take_text", &T::take_text),
                         XmlOptional("point", &T::point),
                         XmlOptional("radius", &T::radius),
                         XmlOptional("place_text", &T::place_text),
                         XmlOptional("action", &T::action),
                         XmlOptional("note", &T::note),
                         XmlOptional("final_text", &T::final_text)};
}

struct TPhysicsLevelDesc {
    float time_limit = 0.0f;  // seconds
    bool group_level = false;
    int number = 0;  // within its group
    int group = 0;   // 1-6
    std::string help_picture;
    std::string note;  // for the level's designers; the game does not show it
    std::string background;
    std::string help_text;
    std::string title;
    std::string resources;  // the level's ".res" script
    std::string scene;      // the level's scene file
    TLevelQuest quest;
};

constexpr auto XmlMembers(const TPhysicsLevelDesc*) {
    using T = TPhysicsLevelDesc;
    return XmlMemberList{XmlOptional("time_limit", &T::time_limit),
                         XmlOptional("group_level", &T::group_level),
                         XmlOptional("number", &T::number),
                         XmlOptional("group", &T::group),
                         XmlOptional("help_picture", &T::help_picture),
                         XmlOptional("note", &T::note),
                         XmlOptional("background", &T::background),
                         XmlOptional("help_text", &T::help_text),
                         XmlOptional("title", &T::title),
                         XmlOptional("resources", &T::resources),
                         XmlRequired("scene", &T::scene),
                         XmlOptional("quest", &T::quest)};
}
constexpr const char* XmlItemName(const TPhysicsLevelDesc*) {
    return "level";
}

struct TPhysicsLevels {
    std::vector<TPhysicsLevelDesc> levels;
};

constexpr auto XmlMembers(const TPhysicsLevels*) {
    return XmlMemberList{XmlOptional("levels", &TPhysicsLevels::levels)};
}
