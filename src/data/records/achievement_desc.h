// The achievements a game can award, as "Data/Scripts/Game/Achievements.xml" declares them.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

struct TAchievementDesc {
    std::string name;  // the games' "achievements" rules and the profile name it by this
    std::string sprite;
    hgeVector position;  // the icon's screen place in the achievements dialog
    float radius = 0.0f;
    int points = 0;
    std::string title;  // UTF-8 texts
    std::string description;
    std::string effect;
    hgeVector effect_position;
};

constexpr auto XmlMembers(const TAchievementDesc*) {
    using T = TAchievementDesc;
    return XmlMemberList{XmlRequired("name", &T::name),
                         XmlRequired("sprite", &T::sprite),
                         XmlRequired("position", &T::position),
                         XmlOptional("radius", &T::radius),
                         XmlOptional("points", &T::points),
                         XmlOptional("title", &T::title),
                         XmlOptional("description", &T::description),
                         XmlOptional("effect", &T::effect),
                         XmlOptional("effect_position", &T::effect_position)};
}
constexpr const char* XmlItemName(const TAchievementDesc*) {
    return "achievement";
}

// Root "Achievements": the icons come from a resource script of the list's own.
struct TAchievementsDesc {
    std::string Resources;
    std::vector<TAchievementDesc> list;
};

constexpr auto XmlMembers(const TAchievementsDesc*) {
    using T = TAchievementsDesc;
    return XmlMemberList{XmlRequired("Resources", &T::Resources), XmlRequired("list", &T::list)};
}
