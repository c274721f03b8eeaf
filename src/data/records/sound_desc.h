// One sound use and a set of sounds replayed at random pauses.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"

struct TSoundDesc {
    std::string name;  // empty: the record is silent
    bool loop = false;
    bool period = false;  // one-shot sounds: play again after every wait
    float period_min = 0.0f;
    float period_max = 0.0f;

    // Run-time state of the sound manager, never read from or written to files.
    int loop_channel = -1;
    float countdown = 0.0f;
    bool armed = true;
    int once_channel = -1;
    bool started = false;
    bool fade_in = false;
    // Kept by the world object whose state plays the sound: replayed at random pauses.
    bool running = false;
    float wait = 0.0f;
};

constexpr auto XmlMembers(const TSoundDesc*) {
    using T = TSoundDesc;
    return XmlMemberList{XmlOptional("name", &T::name), XmlOptional("loop", &T::loop),
                         XmlOptional("period", &T::period), XmlOptional("period_min", &T::period_min),
                         XmlOptional("period_max", &T::period_max)};
}
constexpr const char* XmlItemName(const TSoundDesc*) {
    return "sound";
}

struct TSoundArray {
    std::vector<TSoundDesc> sounds;
    float min_limit_time = 0.0f;
    float max_limit_time = 0.0f;
};

constexpr auto XmlMembers(const TSoundArray*) {
    using T = TSoundArray;
    return XmlMemberList{XmlOptional("sounds", &T::sounds), XmlOptional("min_limit_time", &T::min_limit_time),
                         XmlOptional("max_limit_time", &T::max_limit_time)};
}
