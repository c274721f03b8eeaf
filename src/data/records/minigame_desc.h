// Root "TWordsDesc": the one description record of the word games, the template games and
// match-3. Each game reads the members it needs and ignores the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/minigame_cells_desc.h"

// Holds the description of a mini-game as plain records, each with a constexpr table that ties XML
// element names to its members. The binding picks an XmlMembers overload by the record's pointer
// type, and records used as list items also give their element name through XmlItemName.
// TWordsDesc is the root: its vectors gather the smaller records, so reading it reaches their
// tables in turn. A missing required member fails the read, while a missing optional one keeps the
// initial value given in the struct. Members absent from a table are working state that the
// running game fills in.
class hgeSprite;

// One kind of pair of the memory game: 2 x cnt objects of the named description.
struct TMemoryDesc {
    std::string name;
    // Counts pairs and not objects: a value of 3 stands for six objects on the board.
    int cnt = 0;
};

// The pointer parameter has no name and is never read; its type alone selects the overload, so a
// null pointer of that type is enough for the call. The other XmlMembers and XmlItemName functions
// here work the same way.
constexpr auto XmlMembers(const TMemoryDesc*) {
    // Both members are required, so an entry without its count fails the read instead of passing
    // as a kind with zero pairs.
    return XmlMemberList{XmlRequired("name", &TMemoryDesc::name), XmlRequired("cnt", &TMemoryDesc::cnt)};
}
// Names the element of one item when a vector of this record, such as Memory_Desc, is bound. It is
// independent of the C++ type name, so the struct can be renamed freely, but changing this text
// changes the file format.
constexpr const char* XmlItemName(const TMemoryDesc*) {
    return "object_pair";
}

struct TBonusDesc {
    // Stored in the entry itself and not taken from its place in bonuses_desc_array, so reordering
    // the entries does not change which number each one answers to.
    int index = -1;  // the bonus number a board cell carries
    // The initial -1 differs from 0, so an entry made in code without a type is not taken for a
    // score bonus.
    int type = -1;   // 0: a score bonus; others only clear the bonus when collected
    std::string animation;
    std::string object_name;
    // Bound as text, so the read accepts content that is not a number; turning "250" into 250
    // points is left to the code that uses the bonus.
    std::string param1;  // the points of a score bonus, as decimal text
};

constexpr auto XmlMembers(const TBonusDesc*) {
    using T = TBonusDesc;
    // The type is required because it decides whether param1 means points. The two optional texts
    // stay empty when their elements are left out, which a score bonus has to allow for.
    return XmlMemberList{XmlRequired("index", &T::index), XmlRequired("type", &T::type),
                         XmlRequired("animation", &T::animation), XmlOptional("object_name", &T::object_name),
                         XmlOptional("param1", &T::param1)};
}
// Element names are matched as spelled, so changing this spelling would stop files that use it
// from matching.
constexpr const char* XmlItemName(const TBonusDesc*) {
    return "promt";
}

// Places a counter on the grid by column and row. With the cell numbering of TWordsDesc, x = 2 and
// y = 3 on a grid 8 columns wide is cell 2 + 3 x 8 = 26.
struct TSpecialCounter {
    std::string type_name;
    int x = -1;           // column of its cell
    int y = -1;           // row of its cell
    bool random = false;  // false: a fixed counter kind of the game
};

constexpr auto XmlMembers(const TSpecialCounter*) {
    using T = TSpecialCounter;
    // Both coordinates are required, so after a successful read a -1 can only come from the file
    // itself. Leaving out random gives a fixed counter kind.
    return XmlMemberList{XmlRequired("type_name", &T::type_name), XmlRequired("x", &T::x),
                         XmlRequired("y", &T::y), XmlOptional("random", &T::random)};
}
constexpr const char* XmlItemName(const TSpecialCounter*) {
    return "special_counter";
}

// Mixes file data with a live tally: the first three members come from the description, and the
// last changes while the game runs.
struct TCellCounterGui {
    hgeVector position;
    std::string counter_type;
    int index = -1;  // object number reported among the objects in use; -1 none

    // Has no entry in the table below, so reading or writing the description never touches it. It
    // therefore has to be reset in code on a restart.
    int count = 0;  // run-time, reset when the game restarts; never in files
};

constexpr auto XmlMembers(const TCellCounterGui*) {
    using T = TCellCounterGui;
    // Only counter_type is required. A counter without an index element keeps -1 and so reports no
    // object.
    return XmlMemberList{XmlOptional("position", &T::position), XmlRequired("counter_type", &T::counter_type),
                         XmlOptional("index", &T::index)};
}
constexpr const char* XmlItemName(const TCellCounterGui*) {
    return "counter";
}

struct TSpecialObjectUp {
    std::string name;
    int index = -1;
};

constexpr auto XmlMembers(const TSpecialObjectUp*) {
    // With both members optional, an empty element still yields an entry, with an empty name and
    // index -1. Code that walks the list has to expect such entries.
    return XmlMemberList{XmlOptional("name", &TSpecialObjectUp::name),
                         XmlOptional("index", &TSpecialObjectUp::index)};
}
// TBonusesSpecArray uses the same element name. The two do not clash, because the vector being
// bound decides which record type an item becomes.
constexpr const char* XmlItemName(const TSpecialObjectUp*) {
    return "object";
}

// The two tile names have separate roles and may differ: one selects the tiles that report a
// required count, the other the new tiles that receive the effect.
struct TBonusesSpecArray {
    std::string type_bonus;  // tiles of this name report max as their required count
    std::string type_init;   // new tiles of this name get the bonus effect
    float percent = 0.0f;
    // Stays 0 when the file leaves it out, and 0 is then the required count that tiles named by
    // type_bonus report.
    int max = 0;
    std::string special_bonus_cell_fx;
    hgeVector special_bonus_cell_fx_delta;
    float min_limit_start = 0.0f;
    float max_limit_start = 0.0f;
    std::string no_active_cell_spt;
    int no_active_cell_index = 0;

    // A raw pointer that the record does not release. Copying the record, which can also happen
    // when its vector grows, copies only the pointer, so the copies refer to the same sprite.
    hgeSprite* no_active_cell_sprite = nullptr;  // run-time, never in files
};

constexpr auto XmlMembers(const TBonusesSpecArray*) {
    using T = TBonusesSpecArray;
    // All entries are optional, so a misspelled element does not fail the read; the member just
    // keeps its initial value. The sprite pointer is left out because an address has no meaning
    // outside the running process.
    return XmlMemberList{XmlOptional("type_bonus", &T::type_bonus),
                         XmlOptional("type_init", &T::type_init),
                         XmlOptional("percent", &T::percent),
                         XmlOptional("max", &T::max),
                         XmlOptional("special_bonus_cell_fx", &T::special_bonus_cell_fx),
                         XmlOptional("special_bonus_cell_fx_delta", &T::special_bonus_cell_fx_delta),
                         XmlOptional("min_limit_start", &T::min_limit_start),
                         XmlOptional("max_limit_start", &T::max_limit_start),
                         XmlOptional("no_active_cell_spt", &T::no_active_cell_spt),
                         XmlOptional("no_active_cell_index", &T::no_active_cell_index)};
}
constexpr const char* XmlItemName(const TBonusesSpecArray*) {
    return "object";
}

// Owns its texts and lists by value, so copying it duplicates them, while the sprite pointers and
// effect handles at its end are copied as they are and still refer to the same resources.
struct TWordsDesc {
    // The only required member of this record; a file holding nothing else still reads, with
    // everything below at its initial value.
    TPuzzleDesc Puzzle;
    hgeVector start_origin;
    std::string border_spt;
    hgeVector border_local_position;
    std::string dynamic_border_spt;
    hgeVector dynamic_border_local_position;
    std::vector<TMemoryDesc> Memory_Desc;
    bool CheckButtonNeed = false;
    std::vector<TSpriteStates> Sprites_Desc_States;  // the cells, in cell order
    std::vector<TUniVec> int_vec_array;
    std::vector<std::string> user_data_string_array1;
    std::vector<int> pre_press_array;
    std::vector<hgeVector> points;
    std::vector<TSpriteStates> Second_Sprites_Desc_States;
    std::vector<hgeVector> final_cells;
    float coeff_swap = 0.0f;
    std::string user_particle1;
    std::string user_particle2;
    hgeVector user_particle_fx_delta;
    std::string particle_effect;
    float particle_effect_time = 0.0f;
    int max_count = 0;
    std::string mask_boiler;
    std::string fire_anim;
    hgeVector fire_position;
    std::string steam_def_anim;
    std::string steam_right_anim;
    std::string steam_wrong_anim;
    hgeVector steam_position;
    float steam_time = 0.0f;
    float wait_press_demo = 0.0f;
    float wait_demo_step = 0.0f;
    std::string mask_spt;
    hgeVector mask_position;
    float pause_time = 0.0f;
    // Letters follow the cell numbering: on a grid 10 columns wide, the letter at index 23 belongs
    // to column 23 % 10 = 3 and row 23 / 10 = 2.
    std::string words;  // the grid's letters, one per cell; also a matrix text of some games
    std::vector<std::string> words_array;
    std::string matrix_fill;
    bool type_no_demo = false;
    // Bound as plain text, as are the other matrix members. The table does not tie its length to
    // width x height, so splitting it into cells is up to the game that uses it.
    std::string iterations_matrix;
    std::string alpha_matrix;
    std::vector<TSpecialCounter> special_counters_pos;
    // The items carry a run-time count, so two games working on the same description object would
    // also share their tallies.
    std::vector<TCellCounterGui> find_counters_interface_pos;
    std::vector<TBonusDesc> bonuses_desc_array;
    std::string bonus_matrix;
    std::string spec_obj_matrix;
    std::vector<TSpecialObjectUp> special_objects_up;
    std::vector<TBonusesSpecArray> bonus_special_array;
    std::string hint_anim;
    std::string divide_anim_arroy;
    std::string gun_anim;
    std::string trap_anim;
    hgeVector arroy_pos;
    hgeVector gun_delta_pos;
    hgeVector gun_delta_pos_kernel;
    int gun_default_strings = 0;
    float time_spawn_period = 0.0f;
    float time_gun_spawn = 0.0f;
    float arroy_rotation = 0.0f;
    float divide_min_lim = 0.0f;
    float divide_max_lim = 0.0f;
    // The capital T is repeated in the element name below. XML names are case-sensitive, so the
    // two spellings of an element do not match each other.
    float divide_life_Time = 0.0f;
    std::string accept_particle;
    // Stays 0 when the file omits it. Column + row x 0 would then give every row the same indices,
    // and index % width would divide by zero, so a game that uses the grid needs a positive value.
    int width = 0;  // grid columns: cell index = column + row x width
    int height = 0;
    float step = 0.0f;
    int width_segment = 0;  // cell size in pixels
    int height_segment = 0;
    std::vector<std::string> random_objects;
    float min_time_limit = 0.0f;
    float max_time_limit = 0.0f;
    float prompt_time_min_limit = 0.0f;
    float prompt_time_max_limit = 0.0f;
    // Unlike the other plain numbers bound from files in this struct, it does not start at zero: a
    // file without the element gets 3, while an explicit 0 is kept.
    float prompt_life_time = 3.0f;
    std::string back_counter_spt;
    std::string wall_spt;
    std::string back_counter_check_spt1;
    std::string back_counter_check_spt2;
    std::string back_counter_check_spt3;
    std::string back_counter_check_spt4;
    std::string back_counter_check_spt5;
    std::string back_translate_1;
    std::string back_translate_2;
    std::string back_translate_3;
    std::string back_translate_4;
    std::string back_translate_5;
    // Colours are ids, written in hexadecimal ("FFFFE0A0"): 0xRRGGBB in the low 24 bits.
    XmlId color_cast{};  // the line being drawn; the game supplies the alpha
    // For example, FFFFE0A0 has the low 24 bits FFE0A0, that is red 255, green 224 and blue 160;
    // the leading FF is not part of the colour.
    XmlId color_stat{};  // the lines over the words found
    std::string user_sound1;
    std::string user_sound2;
    bool super_light = false;

    // Run-time state of the reading game, never in files.
    hgeSprite* mask_sprite = nullptr;
    // Null until the running game sets it. The struct has no destructor that would release it, so
    // its release has to happen elsewhere.
    hgeSprite* mask_boiler_sprite = nullptr;
    // The handles start at -1 and not 0, so a handle numbered 0 can be told from one that was not
    // set.
    int user_particle1_handle = -1;
    int user_particle2_handle = -1;
    int particle_effect_handle = -1;
};

constexpr auto XmlMembers(const TWordsDesc*) {
    using T = TWordsDesc;
    // A new file member needs both a field above and an entry here; a field without an entry
    // compiles but is never read or written. The compiler checks the member pointer but not the
    // quoted name, and since everything except Puzzle is optional, a wrong name shows up only as a
    // value that stays at its default. The sprite pointers and effect handles are left out on
    // purpose, as they hold run-time state.
    return XmlMemberList{XmlRequired("Puzzle", &T::Puzzle),
                         XmlOptional("start_origin", &T::start_origin),
                         XmlOptional("border_spt", &T::border_spt),
                         XmlOptional("border_local_position", &T::border_local_position),
                         XmlOptional("dynamic_border_spt", &T::dynamic_border_spt),
                         XmlOptional("dynamic_border_local_position", &T::dynamic_border_local_position),
                         XmlOptional("Memory_Desc", &T::Memory_Desc),
                         XmlOptional("CheckButtonNeed", &T::CheckButtonNeed),
                         XmlOptional("Sprites_Desc_States", &T::Sprites_Desc_States),
                         XmlOptional("int_vec_array", &T::int_vec_array),
                         XmlOptional("user_data_string_array1", &T::user_data_string_array1),
                         XmlOptional("pre_press_array", &T::pre_press_array),
                         XmlOptional("points", &T::points),
                         XmlOptional("Second_Sprites_Desc_States", &T::Second_Sprites_Desc_States),
                         XmlOptional("final_cells", &T::final_cells),
                         XmlOptional("coeff_swap", &T::coeff_swap),
                         XmlOptional("user_particle1", &T::user_particle1),
                         XmlOptional("user_particle2", &T::user_particle2),
                         XmlOptional("user_particle_fx_delta", &T::user_particle_fx_delta),
                         XmlOptional("particle_effect", &T::particle_effect),
                         XmlOptional("particle_effect_time", &T::particle_effect_time),
                         XmlOptional("max_count", &T::max_count),
                         XmlOptional("mask_boiler", &T::mask_boiler),
                         XmlOptional("fire_anim", &T::fire_anim),
                         XmlOptional("fire_position", &T::fire_position),
                         XmlOptional("steam_def_anim", &T::steam_def_anim),
                         XmlOptional("steam_right_anim", &T::steam_right_anim),
                         XmlOptional("steam_wrong_anim", &T::steam_wrong_anim),
                         XmlOptional("steam_position", &T::steam_position),
                         XmlOptional("steam_time", &T::steam_time),
                         XmlOptional("wait_press_demo", &T::wait_press_demo),
                         XmlOptional("wait_demo_step", &T::wait_demo_step),
                         XmlOptional("mask_spt", &T::mask_spt),
                         XmlOptional("mask_position", &T::mask_position),
                         XmlOptional("pause_time", &T::pause_time),
                         XmlOptional("words", &T::words),
                         XmlOptional("words_array", &T::words_array),
                         XmlOptional("matrix_fill", &T::matrix_fill),
                         XmlOptional("type_no_demo", &T::type_no_demo),
                         XmlOptional("iterations_matrix", &T::iterations_matrix),
                         XmlOptional("alpha_matrix", &T::alpha_matrix),
                         XmlOptional("special_counters_pos", &T::special_counters_pos),
                         XmlOptional("find_counters_interface_pos", &T::find_counters_interface_pos),
                         XmlOptional("bonuses_desc_array", &T::bonuses_desc_array),
                         XmlOptional("bonus_matrix", &T::bonus_matrix),
                         XmlOptional("spec_obj_matrix", &T::spec_obj_matrix),
                         XmlOptional("special_objects_up", &T::special_objects_up),
                         XmlOptional("bonus_special_array", &T::bonus_special_array),
                         XmlOptional("hint_anim", &T::hint_anim),
                         XmlOptional("divide_anim_arroy", &T::divide_anim_arroy),
                         XmlOptional("gun_anim", &T::gun_anim),
                         XmlOptional("trap_anim", &T::trap_anim),
                         XmlOptional("arroy_pos", &T::arroy_pos),
                         XmlOptional("gun_delta_pos", &T::gun_delta_pos),
                         XmlOptional("gun_delta_pos_kernel", &T::gun_delta_pos_kernel),
                         XmlOptional("gun_default_strings", &T::gun_default_strings),
                         XmlOptional("time_spawn_period", &T::time_spawn_period),
                         XmlOptional("time_gun_spawn", &T::time_gun_spawn),
                         XmlOptional("arroy_rotation", &T::arroy_rotation),
                         XmlOptional("divide_min_lim", &T::divide_min_lim),
                         XmlOptional("divide_max_lim", &T::divide_max_lim),
                         XmlOptional("divide_life_Time", &T::divide_life_Time),
                         XmlOptional("accept_particle", &T::accept_particle),
                         XmlOptional("width", &T::width),
                         XmlOptional("height", &T::height),
                         XmlOptional("step", &T::step),
                         XmlOptional("width_segment", &T::width_segment),
                         XmlOptional("height_segment", &T::height_segment),
                         XmlOptional("random_objects", &T::random_objects),
                         XmlOptional("min_time_limit", &T::min_time_limit),
                         XmlOptional("max_time_limit", &T::max_time_limit),
                         XmlOptional("prompt_time_min_limit", &T::prompt_time_min_limit),
                         XmlOptional("prompt_time_max_limit", &T::prompt_time_max_limit),
                         XmlOptional("prompt_life_time", &T::prompt_life_time),
                         XmlOptional("back_counter_spt", &T::back_counter_spt),
                         XmlOptional("wall_spt", &T::wall_spt),
                         XmlOptional("back_counter_check_spt1", &T::back_counter_check_spt1),
                         XmlOptional("back_counter_check_spt2", &T::back_counter_check_spt2),
                         XmlOptional("back_counter_check_spt3", &T::back_counter_check_spt3),
                         XmlOptional("back_counter_check_spt4", &T::back_counter_check_spt4),
                         XmlOptional("back_counter_check_spt5", &T::back_counter_check_spt5),
                         XmlOptional("back_translate_1", &T::back_translate_1),
                         XmlOptional("back_translate_2", &T::back_translate_2),
                         XmlOptional("back_translate_3", &T::back_translate_3),
                         XmlOptional("back_translate_4", &T::back_translate_4),
                         XmlOptional("back_translate_5", &T::back_translate_5),
                         XmlOptional("color_cast", &T::color_cast),
                         XmlOptional("color_stat", &T::color_stat),
                         XmlOptional("user_sound1", &T::user_sound1),
                         XmlOptional("user_sound2", &T::user_sound2),
                         XmlOptional("super_light", &T::super_light)};
}
