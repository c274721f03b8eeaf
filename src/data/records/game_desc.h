// The games of a sub-location: scene files, stages, sub-games and the object changes they cause.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/scene_desc.h"
#include "data/records/sound_desc.h"

// Plain records that bring a game's settings from XML into memory, together with the tables that
// drive the loading. An XmlMembers overload pairs tag names with fields, and an XmlItemName
// overload names the element of one list entry; the argument's type alone selects either, as the
// pointer is never read. The records nest by value: TGame holds its sub-games and object lists,
// and a sub-game holds its window block, so loading one TGame fills the whole tree. The last
// fields of TGame have no table entry and serve only while the game is played.
struct TActivateObj {
    std::string type;  // description type of the world objects concerned
    // Because -1 stands for the current game, 0 is an ordinary game number here and can't be used
    // to mean "not given".
    int game_n = -1;   // -1: the current game
    int special_iter = -1;
};

// An entry that gives only "type" is complete: game_n and special_iter both stay at -1, so it
// concerns objects of that type in the current game.
constexpr auto XmlMembers(const TActivateObj*) {
    using T = TActivateObj;
    return XmlMemberList{XmlRequired("type", &T::type), XmlOptional("game_n", &T::game_n),
                         XmlOptional("special_iter", &T::special_iter)};
}
// TInventoryFinish uses the same item name. The two don't clash, since the tag of the enclosing
// list decides which record its "object" elements are read as.
constexpr const char* XmlItemName(const TActivateObj*) {
    return "object";
}

// This float game_time belongs to one emotion entry and is separate from the integer game_time of
// TGame; the tags share a name but stand in different elements.
struct TEmotionDesc {
    float game_time = 0.0f;
    int emotion_value = 0;
};

// Both members are required, so the zero defaults matter only for entries built in code, not for
// entries read from a file.
constexpr auto XmlMembers(const TEmotionDesc*) {
    using T = TEmotionDesc;
    return XmlMemberList{XmlRequired("game_time", &T::game_time),
                         XmlRequired("emotion_value", &T::emotion_value)};
}
constexpr const char* XmlItemName(const TEmotionDesc*) {
    return "emotion";
}

// Serves in two ways in TGame: as the items of the inventory_finish list and, on its own, as
// kill_inventory.
struct TInventoryFinish {
    std::string image;
    hgeVector delta_obj;
    std::vector<std::string> list;
    std::string title_text;
    std::string desc_text;
};

// Only "list" is required, and that holds wherever the record appears: a kill_inventory element
// may be left out of a game entirely, but once present it has to carry its "list".
constexpr auto XmlMembers(const TInventoryFinish*) {
    using T = TInventoryFinish;
    return XmlMemberList{XmlOptional("image", &T::image), XmlOptional("delta_obj", &T::delta_obj),
                         XmlRequired("list", &T::list), XmlOptional("title_text", &T::title_text),
                         XmlOptional("desc_text", &T::desc_text)};
}
// Applies to entries of inventory_finish only. The single kill_inventory is found by its member
// tag and doesn't use this name.
constexpr const char* XmlItemName(const TInventoryFinish*) {
    return "object";
}

// The window a sub-game is shown in.
struct TSubGameBlock {
    std::string unique_name;  // written first
    std::string back_spt;
    std::string back_over_spt;
    std::string back_over_mg_special_spt;
    std::string blur_back_spt;
    // The plain and the skip button each have four sprite names, one per state, and a delta of
    // their own. A new state needs a field and a table entry in both sets.
    std::string button_spt_active;
    std::string button_spt_over;
    std::string button_spt_press;
    std::string button_spt_disable;
    std::string button_skip_spt_active;
    std::string button_skip_spt_over;
    std::string button_skip_spt_press;
    std::string button_skip_spt_disable;
    hgeVector window_pos;
    hgeVector canvas_pos;
    // On unless the file says otherwise, as is canvas_last_frame, while canvas_first_game is off.
    // A block that leaves all three out therefore gets true, false, true.
    bool canvas_first_frame = true;
    bool canvas_first_game = false;
    bool canvas_last_frame = true;
    hgeVector button_delta;
    hgeVector button_skip_delta;
    int category_mutex = 0;
};

// There is no XmlItemName for this record because it is held as a single member, not in a list;
// putting it in a vector would call for one. "category_mutex" is the one required member, so a
// block that is present must state it even when the value is 0.
constexpr auto XmlMembers(const TSubGameBlock*) {
    using T = TSubGameBlock;
    return XmlMemberList{XmlOptional("unique_name", &T::unique_name),
                         XmlOptional("back_spt", &T::back_spt),
                         XmlOptional("back_over_spt", &T::back_over_spt),
                         XmlOptional("back_over_mg_special_spt", &T::back_over_mg_special_spt),
                         XmlOptional("blur_back_spt", &T::blur_back_spt),
                         XmlOptional("button_spt_active", &T::button_spt_active),
                         XmlOptional("button_spt_over", &T::button_spt_over),
                         XmlOptional("button_spt_press", &T::button_spt_press),
                         XmlOptional("button_spt_disable", &T::button_spt_disable),
                         XmlOptional("button_skip_spt_active", &T::button_skip_spt_active),
                         XmlOptional("button_skip_spt_over", &T::button_skip_spt_over),
                         XmlOptional("button_skip_spt_press", &T::button_skip_spt_press),
                         XmlOptional("button_skip_spt_disable", &T::button_skip_spt_disable),
                         XmlOptional("window_pos", &T::window_pos),
                         XmlOptional("canvas_pos", &T::canvas_pos),
                         XmlOptional("canvas_first_frame", &T::canvas_first_frame),
                         XmlOptional("canvas_first_game", &T::canvas_first_game),
                         XmlOptional("canvas_last_frame", &T::canvas_last_frame),
                         XmlOptional("button_delta", &T::button_delta),
                         XmlOptional("button_skip_delta", &T::button_skip_delta),
                         XmlRequired("category_mutex", &T::category_mutex)};
}

// Must stay below TActivateObj and TSubGameBlock and above TGame, since records held by value need
// their complete types.
struct TSubGameDesc {
    std::string clk_object;
    bool inventory_link = false;
    int game = -1;
    int sublocation = -1;  // -1: the current one
    int state = 0;
    std::string particle;
    hgeVector delta_pos;
    bool mini_window = false;
    // Optional as a whole: without the element the block keeps its own defaults, with empty sprite
    // names and category_mutex at 0.
    TSubGameBlock sub_game_block;
    std::vector<TActivateObj> activated_objects;
    // Spelled "iterate_objects" here but "iterated_objects" in TGame. The tags differ in the same
    // way, so a list moved between the two levels has to be renamed.
    std::vector<TActivateObj> iterate_objects;
    hgeVector starting_origin_shift;
    hgeVector special_scale_delta;
    bool only_cursor = false;
};

// Only "clk_object" is required. A sub-game that gives nothing else has game -1, the current
// sub-location, state 0 and empty object lists.
constexpr auto XmlMembers(const TSubGameDesc*) {
    using T = TSubGameDesc;
    return XmlMemberList{XmlRequired("clk_object", &T::clk_object),
                         XmlOptional("inventory_link", &T::inventory_link),
                         XmlOptional("game", &T::game),
                         XmlOptional("sublocation", &T::sublocation),
                         XmlOptional("state", &T::state),
                         XmlOptional("particle", &T::particle),
                         XmlOptional("delta_pos", &T::delta_pos),
                         XmlOptional("mini_window", &T::mini_window),
                         XmlOptional("sub_game_block", &T::sub_game_block),
                         XmlOptional("activated_objects", &T::activated_objects),
                         XmlOptional("iterate_objects", &T::iterate_objects),
                         XmlOptional("starting_origin_shift", &T::starting_origin_shift),
                         XmlOptional("special_scale_delta", &T::special_scale_delta),
                         XmlOptional("only_cursor", &T::only_cursor)};
}
constexpr const char* XmlItemName(const TSubGameDesc*) {
    return "subgame";
}

// Forward declarations are enough because TGame only stores pointers to these classes. Code that
// calls through the pointers has to include the full definitions itself.
class CBaseGame;
class hgeSprite;

// Copying a TGame copies the bare pointers at its end too, so both copies then refer to the same
// live game, child records and sprite. The childGames map stores addresses of other TGame records,
// which must stay in place while they are listed there.
struct TGame {
    int n = 0;
    bool comlex_hidden = false;
    int starting_default_game_n = -1;
    int return_to_game_n = -1;
    int chield_game = -1;
    bool pre_cashe_res = false;
    float time_wait_end = 0.0f;
    // Defaults to 0, unlike the game links above, which default to -1. A file without the tag thus
    // yields 0, the same value n starts with.
    int next_game = 0;
    bool Location = false;
    bool in_lab = false;
    bool no_active_continue = false;
    bool disable_lab = false;
    bool alone_game = false;
    std::string unique_name;
    bool sub_game = false;
    int sub_game_translate = -1;
    int level_time = 0;
    std::string path;
    std::string path_inside;
    std::string path_top;
    float mini_game_wait_time = 0.0f;
    std::string hint_dialog;
    float back_width = 1024.0f;  // required, so the defaults only hold for records made in code
    float back_height = 768.0f;
    std::string mask_exit;
    hgeVector mask_exit_pos;
    std::vector<std::string> Backgrounds;
    std::vector<std::string> MusicArrayMandatory;
    bool null_music_reaction = false;
    TSoundArray SoundsBack;
    std::string game_cursor;
    std::string dialog_before;
    std::string dialog_after;
    std::vector<std::string> comics;
    int game_type = 0;
    int game_time = 10;
    // A tag of its own, not derived from reset_pos: a file that gives only the position leaves
    // this false.
    bool set_reset_pos = false;
    hgeVector reset_pos;
    // A vector, so file order and repeated keys survive loading; two entries with the same key
    // both reach the code that reads them.
    std::vector<std::string> game_params;  // "key:value" entries
    std::vector<std::string> game_behavior;
    bool palette_on = false;
    std::vector<std::string> inventory_start;
    std::string game_capiton;
    std::string game_desc;
    std::string game_desc_local;
    std::string game_desc_local_inside;
    std::string game_desc_local_top;
    bool set_second_font = false;
    hgeVector set_text_delta;
    std::string game_name_desc_global;
    // Each item is a "value" element in which every member is optional. An item holding only an
    // int_value of 3 leaves its other numbers at 0, its flags false and its texts empty.
    std::vector<TUniVec> uni_struct;
    std::vector<TSubGameDesc> subgames;
    std::vector<TBlockFindOpen> find_open_objects;
    std::vector<TEmotionDesc> emotions_control;
    std::string hint_path_name;
    std::string hint_path_res;
    std::string wind_name;
    std::vector<TInventoryFinish> inventory_finish;
    TInventoryFinish kill_inventory;
    // Three lists with the "pre_" prefix and three without, all of the same entry type. They
    // differ only by tag, so an entry put under the wrong one still loads without complaint.
    std::vector<TActivateObj> pre_activated_objects;
    std::vector<TActivateObj> pre_iterated_objects;
    std::vector<TActivateObj> pre_accepted_objects;
    std::vector<TActivateObj> activated_objects;
    std::vector<TActivateObj> iterated_objects;
    std::vector<TActivateObj> accepted_objects;
    std::string game_desc_cheat;

    // Kept by the hidden-object controller while the location is played, never in the file.
    CBaseGame* liveGame = nullptr;  // not owned
    // Empty after loading, as it has no table entry; it has to be worked out from the two paths
    // before use. With path "a" and path_top "b" it becomes "b", and with path_top empty it
    // becomes "a".
    std::string scenePath;          // path_top when it is given, else path
    // Starts at 1000 in every new record, whatever the file says.
    float timerValue = 1000.0f;
    // A set, so adding a number twice keeps one copy, and iteration runs in ascending order.
    std::set<int> numberSet;
    // The games opened in the sub-game window over this one, by game number; an entry's live
    // game is null once that window has closed.
    std::map<int, TGame*> childGames;
    // The sprite named by mask_exit, fetched from the location's resources on first use.
    hgeSprite* maskExitSprite = nullptr;  // not owned
};

// A field added to TGame is loaded only if it also gets an entry here; without one it silently
// keeps its default. The quoted names must match the data files letter for letter, odd spellings
// included: change the string of an optional member and the values in existing files no longer
// reach it. The C++ field itself can be renamed freely as long as its string stays.
constexpr auto XmlMembers(const TGame*) {
    using T = TGame;
    return XmlMemberList{XmlRequired("n", &T::n),
                         XmlOptional("comlex_hidden", &T::comlex_hidden),
                         XmlRequired("starting_default_game_n", &T::starting_default_game_n),
                         XmlRequired("return_to_game_n", &T::return_to_game_n),
                         XmlOptional("chield_game", &T::chield_game),
                         XmlOptional("pre_cashe_res", &T::pre_cashe_res),
                         XmlOptional("time_wait_end", &T::time_wait_end),
                         XmlOptional("next_game", &T::next_game),
                         XmlOptional("Location", &T::Location),
                         XmlOptional("in_lab", &T::in_lab),
                         XmlOptional("no_active_continue", &T::no_active_continue),
                         XmlOptional("disable_lab", &T::disable_lab),
                         XmlOptional("alone_game", &T::alone_game),
                         XmlOptional("unique_name", &T::unique_name),
                         XmlOptional("sub_game", &T::sub_game),
                         XmlOptional("sub_game_translate", &T::sub_game_translate),
                         XmlOptional("level_time", &T::level_time),
                         XmlRequired("path", &T::path),
                         XmlOptional("path_inside", &T::path_inside),
                         XmlOptional("path_top", &T::path_top),
                         XmlOptional("mini_game_wait_time", &T::mini_game_wait_time),
                         XmlOptional("hint_dialog", &T::hint_dialog),
                         XmlRequired("back_width", &T::back_width),
                         XmlRequired("back_height", &T::back_height),
                         XmlOptional("mask_exit", &T::mask_exit),
                         XmlOptional("mask_exit_pos", &T::mask_exit_pos),
                         XmlOptional("Backgrounds", &T::Backgrounds),
                         XmlOptional("MusicArrayMandatory", &T::MusicArrayMandatory),
                         XmlOptional("null_music_reaction", &T::null_music_reaction),
                         XmlOptional("SoundsBack", &T::SoundsBack),
                         XmlOptional("game_cursor", &T::game_cursor),
                         XmlOptional("dialog_before", &T::dialog_before),
                         XmlOptional("dialog_after", &T::dialog_after),
                         XmlOptional("comics", &T::comics),
                         XmlOptional("game_type", &T::game_type),
                         XmlOptional("game_time", &T::game_time),
                         XmlOptional("set_reset_pos", &T::set_reset_pos),
                         XmlOptional("reset_pos", &T::reset_pos),
                         XmlOptional("game_params", &T::game_params),
                         XmlOptional("game_behavior", &T::game_behavior),
                         XmlOptional("palette_on", &T::palette_on),
                         XmlOptional("inventory_start", &T::inventory_start),
                         XmlOptional("game_capiton", &T::game_capiton),
                         XmlOptional("game_desc", &T::game_desc),
                         XmlOptional("game_desc_local", &T::game_desc_local),
                         XmlOptional("game_desc_local_inside", &T::game_desc_local_inside),
                         XmlOptional("game_desc_local_top", &T::game_desc_local_top),
                         XmlOptional("set_second_font", &T::set_second_font),
                         XmlOptional("set_text_delta", &T::set_text_delta),
                         XmlOptional("game_name_desc_global", &T::game_name_desc_global),
                         XmlOptional("uni_struct", &T::uni_struct),
                         XmlOptional("subgames", &T::subgames),
                         XmlOptional("find_open_objects", &T::find_open_objects),
                         XmlOptional("emotions_control", &T::emotions_control),
                         XmlOptional("hint_path_name", &T::hint_path_name),
                         XmlOptional("hint_path_res", &T::hint_path_res),
                         XmlOptional("wind_name", &T::wind_name),
                         XmlOptional("inventory_finish", &T::inventory_finish),
                         XmlOptional("kill_inventory", &T::kill_inventory),
                         XmlOptional("pre_activated_objects", &T::pre_activated_objects),
                         XmlOptional("pre_iterated_objects", &T::pre_iterated_objects),
                         XmlOptional("pre_accepted_objects", &T::pre_accepted_objects),
                         XmlOptional("activated_objects", &T::activated_objects),
                         XmlOptional("iterated_objects", &T::iterated_objects),
                         XmlOptional("accepted_objects", &T::accepted_objects),
                         XmlOptional("game_desc_cheat", &T::game_desc_cheat)};
}
// Capitalised, unlike the "subgame" and "object" items nested inside it.
constexpr const char* XmlItemName(const TGame*) {
    return "Game";
}
