// The game's configuration record, read once at start-up from "Data/Game_Param.xml"
// (root "Game_Params"), and the two small records that belong to it.
#pragma once

#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/edge_field_mask.h"

// The settings given to a new profile and the volumes used before the options are read.
struct TDefSettings {
    // Both volumes are whole numbers that start at 0, and the three switches below start off.
    // These values hold only until a load or a caller sets them.
    int sound_volume = 0;
    int music_volume = 0;
    bool full_screen = false;
    bool custom_cursor = false;
    // The one member that the list below lets a settings block leave out, so its initialiser can
    // still matter after a load. The other four are marked required there.
    bool wide_screen = false;
};

// Volumes are stored sound first but written music first.
constexpr auto XmlMembers(const TDefSettings*) {
    using T = TDefSettings;
    // Each entry ties a name to a pointer to member, so the order here may differ from the struct
    // without mixing up values. With sound_volume 3 and music_volume 7, the list visits 7 first
    // and then 3, each under its own name. Both members are ints, so crossing their two pointers
    // would still compile and would silently exchange the volumes.
    return XmlMemberList{
        XmlRequired("music_volume", &T::music_volume), XmlRequired("sound_volume", &T::sound_volume),
        XmlRequired("full_screen", &T::full_screen), XmlRequired("custom_cursor", &T::custom_cursor),
        XmlOptional("wide_screen", &T::wide_screen)};
}

// One lightning flash of the main menu: a sprite of the menu scene and where it shows.
struct TThunderStormAuthorize {
    std::string name;
    hgeVector pos;
};

// Only the type of the pointer counts: the parameter has no name and the body never reads it, so a
// null pointer selects this overload as well as a real object does. The return type is deduced
// from the body, so the definition has to stay in the header, visible wherever the record is
// loaded.
constexpr auto XmlMembers(const TThunderStormAuthorize*) {
    using T = TThunderStormAuthorize;
    // Both are required, since a flash needs a sprite to show as well as a place to show it.
    return XmlMemberList{XmlRequired("name", &T::name), XmlRequired("pos", &T::pos)};
}
// Gives the tag of one entry inside a list of these records, here TGameParams::ThunderStorm; the
// list itself goes by its member name. A record that stands only as a single named member, such as
// TDefSettings, needs no overload like this.
constexpr const char* XmlItemName(const TThunderStormAuthorize*) {
    return "desc";
}

// Positions are logical screen coordinates, times seconds; sprite, emitter, animation
// and sound names refer to the resource, particle, animation and sound managers. A name
// that resolves to nothing silences its feature.
struct TGameParams {
    // From here down to lost_focus_menu_dlg, each member has an entry of the same name in the
    // binding list below. A new setting needs both parts: a member without an entry there is not
    // filled from the file. On the first load, a setting that the file leaves out stays at the
    // initialiser given here.
    std::string default_player_name;
    bool random_list = false;
    int max_list_profiles = 0;
    float wait_time_for_game_end = 0.0f;
    // Width and height are separate optional settings, so a file may give one without the other.
    // Both start at 0, which is no usable window size, so a real size has to be supplied before a
    // window is made from them.
    int default_window_width = 0;
    int default_window_height = 0;
    float object_dialog_y_delta = 0.0f;
    // Positions carry no initialiser in this record; each one starts as hgeVector's own default
    // construction leaves it.
    hgeVector loading_position;
    bool no_end_dialog = false;
    bool only_match3_dlg = false;
    hgeVector delta_status;
    bool play_logo = false;
    std::string movie_name;
    std::string music_movie_name;
    // The only switch in this record that starts on. A file has to name it to turn it off, while
    // the other switches have to be named to be turned on.
    bool global_map = true;
    bool inventory_always_on_top = false;
    bool show_object_pickup_dialog = false;
    bool authorize_menu_behavior = false;
    std::string game_name;
    std::string game_tech_name;
    // One of seven numbers here that don't start at 0; the others are coeff_speed_dialog_open,
    // finding_with_lantern_alpha, mini_window_coeff_open, dialog_timeByText_coeff,
    // norm_level_skip_coeff and norm_level_hint_coeff. Editing such an initialiser changes the
    // result for a file that doesn't name the setting.
    float black_alpha = 128.0f;
    hgeVector time_pos;
    std::string time_particle;
    hgeVector time_particle_pos;
    // The entries are plain strings, so their tag doesn't come from an XmlItemName overload in
    // this header, as it does for ThunderStorm.
    std::vector<std::string> Bubbles;
    std::string global_map_hint_anim;
    std::string global_map_hint_spt;
    hgeVector pos_anim_hint;
    hgeVector pos_spt_hint;
    // A nested record with rules of its own. The whole block may be left out, but once it is
    // present it has to give the four members that TDefSettings marks as required.
    TDefSettings default_settings;
    std::string particle_to_inventory;
    hgeVector default_continue_pos;
    hgeVector bonus_continue_pos;
    bool bonus_btn_disabled = false;
    // Holds any number of flashes; with an empty list there is none to show. Each entry must be
    // complete, although the list itself is optional.
    std::vector<TThunderStormAuthorize> ThunderStorm;
    float life_time_hint_arrow = 0.0f;
    float coeff_int_alpha_hint_arrow = 0.0f;
    // The index links this list to cursor_anim_handles, so adding or removing names once the
    // handles exist breaks the pairing. With three names, handle 2 belongs to name 2; dropping
    // name 0 afterwards moves that name to index 1 and leaves handle 2 without a partner.
    std::vector<std::string> Cursors_Anims;
    // Paired by index with cursor_emitter_handles, so its order must also stay fixed once the
    // emitters are made.
    std::vector<std::string> Cursors_Particles;
    // Read as a list of its own: nothing in the record ties its length to that of
    // Cursors_Particles. Code that walks both with one index has to check both sizes.
    std::vector<hgeVector> Cursors_Particles_delta;
    float wait_time_skip_line = 0.0f;
    float procent_line_int = 0.0f;
    std::string easy_level_skip_movie;
    std::string middle_level_skip_movie;
    std::string hard_level_skip_movie;
    std::string hint_devastation_movie;
    std::string easy_level_hint_movie;
    std::string middle_level_hint_movie;
    std::string hard_level_hint_movie;
    std::string permanent_hint_movie;
    hgeVector hint_arrow_in_window_pos;
    hgeVector skip_anim_delta;
    float coeff_speed_dialog_open = 250.0f;
    std::string list_particle_accept;
    int free_game_max_count_objs = 0;
    int finding_with_lantern_alpha = 255;
    int max_false_clicks = 0;
    std::string false_clicks_fx;
    hgeVector false_clicks_fx_pos;
    float time_blocked_false_clicks = 0.0f;
    float speed_cursor_coeff = 0.0f;
    float hint_charge_time = 0.0f;
    float first_hint_charge_time = 0.0f;
    hgeVector delta_hint_anim;
    bool first_inventory_kill = false;
    // A plain int rather than an enum, so the record itself doesn't limit which numbers can be
    // stored; the code that branches on it has to deal with an unexpected one.
    int inventory_type = 0;
    bool inventory_back_up = false;
    std::vector<std::string> inventory_per_create;
    // This list and the next have the same type, so only the names in the binding list keep them
    // apart; exchanging the two pointers there would still compile.
    std::vector<hgeVector> inventory_elements_shift;
    std::vector<hgeVector> inventory_elements_shift_revert_xo;
    std::vector<std::string> match3_elements_objects_inventory;
    std::string scale_particle;
    bool last_movie_system = false;
    float scroll_int_coeff = 0.0f;
    std::string add_to_notebook_particle;
    hgeVector notebook_particle_pos;
    float mini_window_coeff_open = 200.0f;
    // The only list of numbers read from the file; the others hold strings, positions or records.
    std::vector<int> pages_notebook_first;
    std::string particle_menu;
    hgeVector particle_menu_pos;
    std::string particle_get_hint_active;
    std::string particle_get_hint_no_active;
    hgeVector particle_get_hint_pos;
    bool alpha_kill = false;
    bool skip_ctrl_match3 = false;
    float dialog_timeByText_coeff = 0.1f;
    bool hard_level_dialog = false;
    float norm_level_skip_coeff = 1.0f;
    float norm_level_hint_coeff = 1.0f;
    // Held by value, so its full definition has to be included above; a forward declaration would
    // not be enough.
    TEdgeFieldMask edge_field_mask;
    bool list_object_up = false;
    bool alpha_translate = false;
    bool drug_no_cursor = false;
    int max_visible_elements_rever_xo = 0;
    bool lost_focus_menu_dlg = false;

    // Made at start-up from Cursors_Anims and Cursors_Particles, in the same order, and
    // released at shutdown; not part of the file.
    std::vector<int> cursor_anim_handles;
    // The handles are bare ints with no ownership of their own. Copying the record copies the
    // numbers but not what they refer to, so releasing them through both the original and a copy
    // would release the same things twice.
    std::vector<int> cursor_emitter_handles;
};

// Every member is optional.
constexpr auto XmlMembers(const TGameParams*) {
    using T = TGameParams;
    // Covers the members in declaration order and leaves out only the two handle vectors, which
    // are made at run time. The quoted names belong to the data files: a C++ member may be renamed
    // freely, but its string has to keep the spelling the files use. The value type comes from the
    // member pointer, so changing a field's type needs no edit here, though existing files must
    // still hold text that suits the new type.
    return XmlMemberList{
        XmlOptional("default_player_name", &T::default_player_name),
        XmlOptional("random_list", &T::random_list),
        XmlOptional("max_list_profiles", &T::max_list_profiles),
        XmlOptional("wait_time_for_game_end", &T::wait_time_for_game_end),
        XmlOptional("default_window_width", &T::default_window_width),
        XmlOptional("default_window_height", &T::default_window_height),
        XmlOptional("object_dialog_y_delta", &T::object_dialog_y_delta),
        XmlOptional("loading_position", &T::loading_position),
        XmlOptional("no_end_dialog", &T::no_end_dialog),
        XmlOptional("only_match3_dlg", &T::only_match3_dlg),
        XmlOptional("delta_status", &T::delta_status),
        XmlOptional("play_logo", &T::play_logo),
        XmlOptional("movie_name", &T::movie_name),
        XmlOptional("music_movie_name", &T::music_movie_name),
        XmlOptional("global_map", &T::global_map),
        XmlOptional("inventory_always_on_top", &T::inventory_always_on_top),
        XmlOptional("show_object_pickup_dialog", &T::show_object_pickup_dialog),
        XmlOptional("authorize_menu_behavior", &T::authorize_menu_behavior),
        XmlOptional("game_name", &T::game_name),
        XmlOptional("game_tech_name", &T::game_tech_name),
        XmlOptional("black_alpha", &T::black_alpha),
        XmlOptional("time_pos", &T::time_pos),
        XmlOptional("time_particle", &T::time_particle),
        XmlOptional("time_particle_pos", &T::time_particle_pos),
        XmlOptional("Bubbles", &T::Bubbles),
        XmlOptional("global_map_hint_anim", &T::global_map_hint_anim),
        XmlOptional("global_map_hint_spt", &T::global_map_hint_spt),
        XmlOptional("pos_anim_hint", &T::pos_anim_hint),
        XmlOptional("pos_spt_hint", &T::pos_spt_hint),
        XmlOptional("default_settings", &T::default_settings),
        XmlOptional("particle_to_inventory", &T::particle_to_inventory),
        XmlOptional("default_continue_pos", &T::default_continue_pos),
        XmlOptional("bonus_continue_pos", &T::bonus_continue_pos),
        XmlOptional("bonus_btn_disabled", &T::bonus_btn_disabled),
        XmlOptional("ThunderStorm", &T::ThunderStorm),
        XmlOptional("life_time_hint_arrow", &T::life_time_hint_arrow),
        XmlOptional("coeff_int_alpha_hint_arrow", &T::coeff_int_alpha_hint_arrow),
        XmlOptional("Cursors_Anims", &T::Cursors_Anims),
        XmlOptional("Cursors_Particles", &T::Cursors_Particles),
        XmlOptional("Cursors_Particles_delta", &T::Cursors_Particles_delta),
        XmlOptional("wait_time_skip_line", &T::wait_time_skip_line),
        XmlOptional("procent_line_int", &T::procent_line_int),
        XmlOptional("easy_level_skip_movie", &T::easy_level_skip_movie),
        XmlOptional("middle_level_skip_movie", &T::middle_level_skip_movie),
        XmlOptional("hard_level_skip_movie", &T::hard_level_skip_movie),
        XmlOptional("hint_devastation_movie", &T::hint_devastation_movie),
        XmlOptional("easy_level_hint_movie", &T::easy_level_hint_movie),
        XmlOptional("middle_level_hint_movie", &T::middle_level_hint_movie),
        XmlOptional("hard_level_hint_movie", &T::hard_level_hint_movie),
        XmlOptional("permanent_hint_movie", &T::permanent_hint_movie),
        XmlOptional("hint_arrow_in_window_pos", &T::hint_arrow_in_window_pos),
        XmlOptional("skip_anim_delta", &T::skip_anim_delta),
        XmlOptional("coeff_speed_dialog_open", &T::coeff_speed_dialog_open),
        XmlOptional("list_particle_accept", &T::list_particle_accept),
        XmlOptional("free_game_max_count_objs", &T::free_game_max_count_objs),
        XmlOptional("finding_with_lantern_alpha", &T::finding_with_lantern_alpha),
        XmlOptional("max_false_clicks", &T::max_false_clicks),
        XmlOptional("false_clicks_fx", &T::false_clicks_fx),
        XmlOptional("false_clicks_fx_pos", &T::false_clicks_fx_pos),
        XmlOptional("time_blocked_false_clicks", &T::time_blocked_false_clicks),
        XmlOptional("speed_cursor_coeff", &T::speed_cursor_coeff),
        XmlOptional("hint_charge_time", &T::hint_charge_time),
        XmlOptional("first_hint_charge_time", &T::first_hint_charge_time),
        XmlOptional("delta_hint_anim", &T::delta_hint_anim),
        XmlOptional("first_inventory_kill", &T::first_inventory_kill),
        XmlOptional("inventory_type", &T::inventory_type),
        XmlOptional("inventory_back_up", &T::inventory_back_up),
        XmlOptional("inventory_per_create", &T::inventory_per_create),
        XmlOptional("inventory_elements_shift", &T::inventory_elements_shift),
        XmlOptional("inventory_elements_shift_revert_xo", &T::inventory_elements_shift_revert_xo),
        XmlOptional("match3_elements_objects_inventory", &T::match3_elements_objects_inventory),
        XmlOptional("scale_particle", &T::scale_particle),
        XmlOptional("last_movie_system", &T::last_movie_system),
        XmlOptional("scroll_int_coeff", &T::scroll_int_coeff),
        XmlOptional("add_to_notebook_particle", &T::add_to_notebook_particle),
        XmlOptional("notebook_particle_pos", &T::notebook_particle_pos),
        XmlOptional("mini_window_coeff_open", &T::mini_window_coeff_open),
        XmlOptional("pages_notebook_first", &T::pages_notebook_first),
        XmlOptional("particle_menu", &T::particle_menu),
        XmlOptional("particle_menu_pos", &T::particle_menu_pos),
        XmlOptional("particle_get_hint_active", &T::particle_get_hint_active),
        XmlOptional("particle_get_hint_no_active", &T::particle_get_hint_no_active),
        XmlOptional("particle_get_hint_pos", &T::particle_get_hint_pos),
        XmlOptional("alpha_kill", &T::alpha_kill),
        XmlOptional("skip_ctrl_match3", &T::skip_ctrl_match3),
        XmlOptional("dialog_timeByText_coeff", &T::dialog_timeByText_coeff),
        XmlOptional("hard_level_dialog", &T::hard_level_dialog),
        XmlOptional("norm_level_skip_coeff", &T::norm_level_skip_coeff),
        XmlOptional("norm_level_hint_coeff", &T::norm_level_hint_coeff),
        XmlOptional("edge_field_mask", &T::edge_field_mask),
        XmlOptional("list_object_up", &T::list_object_up),
        XmlOptional("alpha_translate", &T::alpha_translate),
        XmlOptional("drug_no_cursor", &T::drug_no_cursor),
        XmlOptional("max_visible_elements_rever_xo", &T::max_visible_elements_rever_xo),
        XmlOptional("lost_focus_menu_dlg", &T::lost_focus_menu_dlg)};
}

// Standard load of the game parameters file into g_gameParams; false when the file is
// unreadable or its root is not "Game_Params" (the parameters then keep their values).
bool LoadGameParams(const char* path);
