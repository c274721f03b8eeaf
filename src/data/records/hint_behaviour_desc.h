// A level's guided hints: blocks of steps, each opened by one event of play and closed by
// another, with the window it shows.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

class hgeSprite;

// The events a step names, by number; the scripts spell them exactly like this.
inline constexpr std::array<std::string_view, 32> kHintEventNames = {
    "ET_ACTIVE_DLG",
    "ET_CLOSE_DIALOG",
    "ET_TIME",
    "ET_CHOICE_BTNS",
    "ET_CREATE_OBJ",
    "ET_OBJ_IN_RADIUS",
    "ET_BUTTON_CLICK",
    "ET_ACCEPT_LEVEL",
    "ET_OBJ_ROTATE",
    "ET_OK",
    "ET_TIME_MOD",
    "DRAG_COMBI_OBJ",
    "CREATE_COMBI_OBJ",
    "FIND_OBJ",
    "ET_FIRST_PLAY_PAIR_GAME",
    "ET_FIRST_PLAY_FALLEN_GAME",
    "ET_COMBINE_INVENTORY_OBJ",
    "ET_TEST_INVENTORY_OBJECT",
    "ET_NOTEBOOK_FIRST_WRITE",
    "ET_FIRST_HIDDEN_ACCEPT",
    "ET_GIVE_INVENTORY_OBJECT",
    "ET_INVENTORY_OPEN",
    "ET_CLICK_ACTIVE_OBJ",
    "ET_START_GAME",
    "ET_ITERATE_OBJECT",
    "ET_CREATE_PALETTE",
    "ET_COMBINE_DRAG_OBJ",
    "FIND_OBJ_WITH_INVENTORY",
    "ET_CLICK_HINT",
    "ET_TEST_ITERATE_OBJECT_STATE",
    "ET_NOTEBOOK_OPEN",
    "ET_MAP_OPEN",
};

// The event's number; -1 for a name not in the list (letter case counts), which never fires.
[[nodiscard]] constexpr int HintEventNumber(std::string_view name) {
    for (size_t i = 0; i < kHintEventNames.size(); ++i) {
        if (kHintEventNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The hint window of a step.
struct THintDesc {
    std::string back_spt;
    hgeVector back_positions;
    hgeVector check_positions;
    bool view_query_skip = false;
    hgeVector query_skip_pos;
    std::string image_spt;
    hgeVector image_local_pos;
    std::string text;  // translation key
    hgeVector text_local_pos;
    float text_width = 0.0f;
    float text_height = 0.0f;
    std::string font;
    bool ok_button = false;
    hgeVector ok_button_pos;
    bool yes_button = false;
    hgeVector yes_button_pos;
    bool no_button = false;
    hgeVector no_button_pos;
    std::string array_spt;  // the pointer arrows
    hgeVector array_pos;
    float array_rotate = 0.0f;
    std::string array_spt2;
    hgeVector array_pos2;
    float array_rotate2 = 0.0f;
    float range_arrow_modulations = 10.0f;  // how far the arrows swing
    float coeff_speed_arrow_modulations = 0.1f;
    bool upper_gui = false;
    bool global = false;
    float time_close = 0.0f;  // above 0: the open step closes by itself after this many seconds
    int hiding_policy = 0;    // 1: a left click outside the window hides it

    // Run-time: the sprites named above, looked up in the hint engine's resources as a script
    // is loaded (theirs, not owned); never in files.
    hgeSprite* back_sprite = nullptr;
    hgeSprite* image_sprite = nullptr;
    hgeSprite* arrow_sprite = nullptr;
    hgeSprite* arrow_sprite2 = nullptr;
};

constexpr auto XmlMembers(const THintDesc*) {
    using T = THintDesc;
    return XmlMemberList{XmlOptional("back_spt", &T::back_spt),
                         XmlOptional("back_positions", &T::back_positions),
                         XmlOptional("check_positions", &T::check_positions),
                         XmlOptional("view_query_skip", &T::view_query_skip),
                         XmlOptional("query_skip_pos", &T::query_skip_pos),
                         XmlOptional("image_spt", &T::image_spt),
                         XmlOptional("image_local_pos", &T::image_local_pos),
                         XmlOptional("text", &T::text),
                         XmlOptional("text_local_pos", &T::text_local_pos),
                         XmlOptional("text_width", &T::text_width),
                         XmlOptional("text_height", &T::text_height),
                         XmlOptional("font", &T::font),
                         XmlOptional("ok_button", &T::ok_button),
                         XmlOptional("ok_button_pos", &T::ok_button_pos),
                         XmlOptional("yes_button", &T::yes_button),
                         XmlOptional("yes_button_pos", &T::yes_button_pos),
                         XmlOptional("no_button", &T::no_button),
                         XmlOptional("no_button_pos", &T::no_button_pos),
                         XmlOptional("array_spt", &T::array_spt),
                         XmlOptional("array_pos", &T::array_pos),
                         XmlOptional("array_rotate", &T::array_rotate),
                         XmlOptional("array_spt2", &T::array_spt2),
                         XmlOptional("array_pos2", &T::array_pos2),
                         XmlOptional("array_rotate2", &T::array_rotate2),
                         XmlOptional("range_arrow_modulations", &T::range_arrow_modulations),
                         XmlOptional("coeff_speed_arrow_modulations", &T::coeff_speed_arrow_modulations),
                         XmlOptional("upper_gui", &T::upper_gui),
                         XmlOptional("global", &T::global),
                         XmlOptional("time_close", &T::time_close),
                         XmlOptional("hiding_policy", &T::hiding_policy)};
}

struct TStepHint {
    std::string type_action;  // event that opens the step
    std::string close_type;   // event that closes it and moves the block on
    std::string param1;       // first parameter of the opening event
    std::string param2;       // first parameter of the closing event
    std::string param3;       // second parameter of the opening event
    std::string param4;       // second parameter of the closing event
    std::string param13;
    float radius = 0.0f;
    hgeVector radius_in_pos;
    THintDesc hint_desc;

    // Run-time state of the hint engine, never in files.
    int type_action_event = -1;
    int close_type_event = -1;
    bool is_open = false;
    float open_time = 0.0f;
    float event_timer = 0.0f;  // the timed events' clock

    // Turns the two event names into their numbers, as a script is loaded.
    void ResolveEvents() {
        type_action_event = HintEventNumber(type_action);
        close_type_event = HintEventNumber(close_type);
    }
};

constexpr auto XmlMembers(const TStepHint*) {
    using T = TStepHint;
    return XmlMemberList{XmlRequired("type_action", &T::type_action),
                         XmlRequired("close_type", &T::close_type),
                         XmlOptional("param1", &T::param1),
                         XmlOptional("param2", &T::param2),
                         XmlOptional("param3", &T::param3),
                         XmlOptional("param4", &T::param4),
                         XmlOptional("param13", &T::param13),
                         XmlOptional("radius", &T::radius),
                         XmlOptional("radius_in_pos", &T::radius_in_pos),
                         XmlOptional("hint_desc", &T::hint_desc)};
}
constexpr const char* XmlItemName(const TStepHint*) {
    return "step";
}

struct TBlockHint {
    std::vector<TStepHint> steps;

    int current_step = 0;  // run-time, never in files
};

constexpr auto XmlMembers(const TBlockHint*) {
    return XmlMemberList{XmlRequired("steps", &TBlockHint::steps)};
}
constexpr const char* XmlItemName(const TBlockHint*) {
    return "Block";
}

// Root "hint_behavior". The blocks run side by side, each its steps in order.
struct THintBehavior {
    std::vector<TBlockHint> Blocks;
};

constexpr auto XmlMembers(const THintBehavior*) {
    return XmlMemberList{XmlRequired("Blocks", &THintBehavior::Blocks)};
}
