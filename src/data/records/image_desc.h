// One picture, animation, particle effect or clip of a conversation step, of a character
// dialog's decoration or of the global object panel.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/sound_desc.h"

// Which members matter depends on the list the entry stands in (images, animations,
// particles, movies). Each entry keeps its own clock from the start of its step.
struct TImage {
    std::string part_name;
    std::string sprite;  // sprite, or animation or emitter name
    hgeVector pos;
    float start_time = 0.0f;  // seconds before the entry shows
    float life_time = 0.0f;   // seconds before it fades out; 0 keeps it for the whole step
    float coeff_int = 0.0f;   // alpha units per second of the fade
    TSoundDesc sound;
    std::string video_conversation;  // played while the character speaks
    hgeVector video_conversation_pos;
    std::string video_loop;  // looped while the character is silent
    hgeVector video_loop_pos;

    // Run-time state of the dialog that shows the entry; not part of the file. The sound's
    // channels are the sound's own, the clips are kept by the conversation's image
    // (dialogs/conversation_image.h), so the entry carries no slot for them.
    float time = 0.0f;
    float alpha = 0.0f;
    int animation = -1;
    int emitter = -1;
};

constexpr auto XmlMembers(const TImage*) {
    using T = TImage;
    return XmlMemberList{XmlOptional("part_name", &T::part_name),
                         XmlOptional("sprite", &T::sprite),
                         XmlOptional("pos", &T::pos),
                         XmlOptional("start_time", &T::start_time),
                         XmlOptional("life_time", &T::life_time),
                         XmlOptional("coeff_int", &T::coeff_int),
                         XmlOptional("sound", &T::sound),
                         XmlOptional("video_conversation", &T::video_conversation),
                         XmlOptional("video_conversation_pos", &T::video_conversation_pos),
                         XmlOptional("video_loop", &T::video_loop),
                         XmlOptional("video_loop_pos", &T::video_loop_pos)};
}
constexpr const char* XmlItemName(const TImage*) {
    return "image";
}
