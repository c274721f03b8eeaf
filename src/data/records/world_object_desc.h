// World-object descriptions: one kind of clickable object and each of its states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/game_desc.h"
#include "data/records/media_desc.h"
#include "data/records/sound_desc.h"

class CLayeredMovie;
class CTheoraObject;
class hgeSprite;
struct LightningFlash;

// A one-byte-per-pixel click mask (non-zero = solid) over a rectangle of the object.
struct TClickMask {
    // Whether a mask exists shows in this vector alone: FreeRuntimeBuffers empties the bytes and
    // leaves the rectangle and the hot spot as they were. A check on width or height would take an
    // emptied mask for a filled one.
    std::vector<uint8_t> bytes;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    hgeVector hot_spot;
};

// One state of an object, in two halves. The first comes from the data files through XmlMembers
// below; the second is working data that starts from the defaults here. A copy of the record also
// copies the raw pointers and handles, and no destructor releases them, so only one of the copies
// may be released.
struct TStateHidingObjDesc {
    std::string sprite;
    float alpha_coeff = 0.0f;
    std::string over_sprite;
    std::string over_sprite_sound;
    std::string sprite_second_state;
    std::string mask_sprite;
    std::string mask_sprite_second;
    std::string sprite_drag;
    std::string spritelight;
    std::string LightTypeTemplate;
    hgeVector LightDelta;
    std::string particle;
    std::string trans_particle;
    hgeVector particle_pos;
    hgeVector trans_particle_pos;
    float particle_wait_min_limit = 0.0f;
    float particle_wait_max_limit = 0.0f;
    float particle_fire_min_limit = 0.0f;
    float particle_fire_max_limit = 0.0f;
    std::vector<TObjectParticles> particles_array;
    float trans_particle_time = 0.0f;
    std::string movie;
    bool demo_peak = false;
    // Text in the file, while mode_number in the run-time half holds an index or -1. Both are
    // plain members, so a later change of the text does not change the number.
    std::string mode;
    bool avi_always = false;
    // All six parameters stay text whatever the mode, so the code that uses them converts numbers
    // itself. A further parameter needs a member here and an entry in XmlMembers.
    std::string mode_param;
    std::string mode_param2;
    std::string mode_param3;
    std::string mode_param4;
    std::string mode_param5;
    std::string mode_param6;
    std::vector<TUniVec> user_data_array;
    hgeVector mode_delta;
    bool auto_play = false;
    bool to_next_state_give = false;
    bool no_hint = false;
    bool hint_need = false;
    bool active_obj = false;
    bool iterate_obj = false;
    bool accept_obj = false;
    // The lists are not tied to the flags above: active_obj may be false while activated_objects
    // has entries, or true with an empty list, so a reader has to cope with either.
    std::vector<TActivateObj> activated_objects;
    std::vector<TActivateObj> iterated_objects;
    std::vector<TActivateObj> accepted_objects;
    std::vector<std::string> inventory_objects;
    std::vector<std::string> inventory_objects_condition_without;
    std::vector<TActivateObj> kill_inventory;
    std::string inventory_cast_obj;
    std::string false_inventory_click_dialog;
    std::string inventory_add_obj;
    std::string cursor;
    hgeVector arrow_hint_pos;
    float arrow_hint_rot = 0.0f;
    bool arrow_state = false;
    std::string sound_fx;
    std::string damage_music;
    bool loop_sound = false;
    int iterate_notebook = 0;
    // Starts at -1 rather than 0, so a record that gives no block can be told from one that gives
    // 0.
    int note_book_block = -1;
    int note_book_block_segment = -1;
    bool note_book_no_effect = false;
    std::string translate_movie;
    // A name here does not mean that a clip exists: transition_clip stays null until the clip is
    // first opened, so test the pointer and not the text.
    std::string translate_avi;
    hgeVector avi_pos;
    bool scale_translate = false;
    bool fast_iterate = false;
    bool null_if_translate_movie = false;
    float translate_time = 0.0f;
    hgeVector hint_delta;
    bool pre_cash_anim = false;
    bool xo_exception = false;
    bool serial_xo_accept = false;
    // This spelling is part of the file format, because XmlMembers quotes it. The member could be
    // renamed, but the quoted name has to stay or existing files no longer match it.
    std::vector<std::string> dependes_finds;
    std::vector<std::string> dependes;
    int teleport_to_game = -1;
    bool fast_teleport = false;
    std::string hidden_fx;
    std::string hidden_fx_mask_path;
    hgeVector hidden_delta;
    // Held by value, and each TSoundDesc inside has run-time fields of its own, such as
    // loop_channel and wait. Assigning a freshly built array therefore also throws away the
    // playback state of the old one.
    TSoundArray sound_desc;
    bool last_hint = false;
    bool prior_hint = false;
    std::string task;
    std::string sub_task;

    // Run-time fields of the world-object code, never in files. The pointers and handles
    // are owned by the world-object code, which frees them (ReleaseStateResources).
    int mode_number = -1;  // index in StateModeNames, -1 for none
    // Each of the four keys shares its prefix with a slot below. Key 0 and a null slot are the
    // starting values.
    uint32_t sprite_key = 0;
    uint32_t over_sprite_key = 0;
    uint32_t mask_sprite_key = 0;
    uint32_t mask_sprite_second_key = 0;
    hgeSprite* sprite_slot = nullptr;  // the sprite cache's references
    hgeSprite* over_sprite_slot = nullptr;
    // Null again once the mask is built, so this pointer cannot tell whether there is a mask;
    // mask.bytes can.
    hgeSprite* mask_sprite_slot = nullptr;  // held only while a mask is built
    hgeSprite* mask_sprite_second_slot = nullptr;
    // Unlike the slots above, these two are not the sprite cache's references and must not be
    // given back to it. They are valid no longer than the resources that keep them.
    hgeSprite* second_state_sprite = nullptr;  // the description's resources keep these
    hgeSprite* drag_sprite = nullptr;
    TClickMask mask;         // built from mask_sprite
    TClickMask second_mask;  // built from mask_sprite_second
    LightningFlash* light_flash = nullptr;
    // Emitter handles start at -1, so a test for "no emitter" has to compare with -1; a plain
    // truth test would take -1 for a live handle.
    int particle_emitter = -1;
    int trans_emitter = -1;
    int hidden_fx_emitter = -1;  // the find game's hidden effect and its timer
    float hidden_fx_time = 0.0f;
    // The movie and video pointers are not released by this struct. Overwriting or destroying a
    // state while one of them is set loses the pointer that is needed to free it.
    CLayeredMovie* movie_instance = nullptr;
    CLayeredMovie* mode_movie = nullptr;
    CTheoraObject* mode_video = nullptr;
    CLayeredMovie* transition_movie = nullptr;
    CTheoraObject* transition_clip = nullptr;  // made when translate_avi is first opened
    // Both timers start so high that a countdown cannot run out by itself. Floats near 1.0e10 lie
    // 1024 apart, so taking off a frame time such as 0.016 rounds back to the same value. The
    // timer moves only after a real, much smaller time has been put in.
    float wait_timer_start = 1.0e10f;          // the find game's WaitTime countdown
    float wait_timer = 1.0e10f;
    bool wait_timer_restart = false;

    // Frees both click masks; safe to call twice.
    void FreeRuntimeBuffers();
};

// Ties the names used in files to the members. The argument only picks the overload by its type
// and is never followed, so a null pointer will do. A member that is not listed is neither read
// nor written, which keeps the run-time half out of the files; a new file field needs both a
// member and an entry here.
constexpr auto XmlMembers(const TStateHidingObjDesc*) {
    using T = TStateHidingObjDesc;
    // The type of the list follows from its entries, hence the auto return type. The body
    // therefore has to be visible wherever the function is called and cannot move to a .cpp file.
    // Every entry is optional, so a state need give only the fields it uses.
    return XmlMemberList{
        XmlOptional("sprite", &T::sprite),
        XmlOptional("alpha_coeff", &T::alpha_coeff),
        XmlOptional("over_sprite", &T::over_sprite),
        XmlOptional("over_sprite_sound", &T::over_sprite_sound),
        XmlOptional("sprite_second_state", &T::sprite_second_state),
        XmlOptional("mask_sprite", &T::mask_sprite),
        XmlOptional("mask_sprite_second", &T::mask_sprite_second),
        XmlOptional("sprite_drag", &T::sprite_drag),
        XmlOptional("spritelight", &T::spritelight),
        XmlOptional("LightTypeTemplate", &T::LightTypeTemplate),
        XmlOptional("LightDelta", &T::LightDelta),
        XmlOptional("particle", &T::particle),
        XmlOptional("trans_particle", &T::trans_particle),
        XmlOptional("particle_pos", &T::particle_pos),
        XmlOptional("trans_particle_pos", &T::trans_particle_pos),
        XmlOptional("particle_wait_min_limit", &T::particle_wait_min_limit),
        XmlOptional("particle_wait_max_limit", &T::particle_wait_max_limit),
        XmlOptional("particle_fire_min_limit", &T::particle_fire_min_limit),
        XmlOptional("particle_fire_max_limit", &T::particle_fire_max_limit),
        XmlOptional("particles_array", &T::particles_array),
        XmlOptional("trans_particle_time", &T::trans_particle_time),
        XmlOptional("movie", &T::movie),
        XmlOptional("demo_peak", &T::demo_peak),
        XmlOptional("mode", &T::mode),
        XmlOptional("avi_always", &T::avi_always),
        XmlOptional("mode_param", &T::mode_param),
        XmlOptional("mode_param2", &T::mode_param2),
        XmlOptional("mode_param3", &T::mode_param3),
        XmlOptional("mode_param4", &T::mode_param4),
        XmlOptional("mode_param5", &T::mode_param5),
        XmlOptional("mode_param6", &T::mode_param6),
        XmlOptional("user_data_array", &T::user_data_array),
        XmlOptional("mode_delta", &T::mode_delta),
        XmlOptional("auto_play", &T::auto_play),
        XmlOptional("to_next_state_give", &T::to_next_state_give),
        XmlOptional("no_hint", &T::no_hint),
        XmlOptional("hint_need", &T::hint_need),
        XmlOptional("active_obj", &T::active_obj),
        XmlOptional("iterate_obj", &T::iterate_obj),
        XmlOptional("accept_obj", &T::accept_obj),
        XmlOptional("activated_objects", &T::activated_objects),
        XmlOptional("iterated_objects", &T::iterated_objects),
        XmlOptional("accepted_objects", &T::accepted_objects),
        XmlOptional("inventory_objects", &T::inventory_objects),
        XmlOptional("inventory_objects_condition_without", &T::inventory_objects_condition_without),
        XmlOptional("kill_inventory", &T::kill_inventory),
        XmlOptional("inventory_cast_obj", &T::inventory_cast_obj),
        XmlOptional("false_inventory_click_dialog", &T::false_inventory_click_dialog),
        XmlOptional("inventory_add_obj", &T::inventory_add_obj),
        XmlOptional("cursor", &T::cursor),
        XmlOptional("arrow_hint_pos", &T::arrow_hint_pos),
        XmlOptional("arrow_hint_rot", &T::arrow_hint_rot),
        XmlOptional("arrow_state", &T::arrow_state),
        XmlOptional("sound_fx", &T::sound_fx),
        XmlOptional("damage_music", &T::damage_music),
        XmlOptional("loop_sound", &T::loop_sound),
        XmlOptional("iterate_notebook", &T::iterate_notebook),
        XmlOptional("note_book_block", &T::note_book_block),
        XmlOptional("note_book_block_segment", &T::note_book_block_segment),
        XmlOptional("note_book_no_effect", &T::note_book_no_effect),
        XmlOptional("translate_movie", &T::translate_movie),
        XmlOptional("translate_avi", &T::translate_avi),
        XmlOptional("avi_pos", &T::avi_pos),
        XmlOptional("scale_translate", &T::scale_translate),
        XmlOptional("fast_iterate", &T::fast_iterate),
        XmlOptional("null_if_translate_movie", &T::null_if_translate_movie),
        XmlOptional("translate_time", &T::translate_time),
        XmlOptional("hint_delta", &T::hint_delta),
        XmlOptional("pre_cash_anim", &T::pre_cash_anim),
        XmlOptional("xo_exception", &T::xo_exception),
        XmlOptional("serial_xo_accept", &T::serial_xo_accept),
        XmlOptional("dependes_finds", &T::dependes_finds),
        XmlOptional("dependes", &T::dependes),
        XmlOptional("teleport_to_game", &T::teleport_to_game),
        XmlOptional("fast_teleport", &T::fast_teleport),
        XmlOptional("hidden_fx", &T::hidden_fx),
        XmlOptional("hidden_fx_mask_path", &T::hidden_fx_mask_path),
        XmlOptional("hidden_delta", &T::hidden_delta),
        XmlOptional("sound_desc", &T::sound_desc),
        XmlOptional("last_hint", &T::last_hint),
        XmlOptional("prior_hint", &T::prior_hint),
        XmlOptional("task", &T::task),
        XmlOptional("sub_task", &T::sub_task)};
}
// Reading takes the states whatever their element name; they are written as "states"
// because a name with a leading blank would make the written file malformed.
constexpr const char* XmlItemName(const TStateHidingObjDesc*) {
    // The member of THidingObjectDesc that holds the list is bound as "states" too, but the two
    // strings are independent: this one names an item, the other names the container.
    return "states";
}

// One kind of object together with its states, split like a state into file fields first and
// run-time fields after them. The sprites in the run-time part belong to the sprite cache or to
// the description's resources, so destroying the record releases none of them.
struct THidingObjectDesc {
    std::string name;
    std::string name_desc;
    std::string type;
    std::string global_desc;
    std::string on_get_title;
    std::string on_get_desc;
    // The states lie in one block of memory, so adding or removing one can move the others and
    // leave earlier pointers to them dangling. Take such a pointer again after a change. Index 2
    // stays right as long as nothing before it is inserted or removed.
    std::vector<TStateHidingObjDesc> states;
    bool is_return = false;
    int inventory_slot = 0;
    std::string particle_to_inventory;
    hgeVector particle_to_inventory_delta;
    std::string particle_combine_objects;
    bool accept_no_effect = false;
    std::string inventory_combi;
    std::string combi_result;
    std::string sprite;
    // Not the same use as the member of this name in a state. There the sprite is the source of a
    // click mask; here it is looked up as override_sprite and drawn in place of the state sprites.
    std::string mask_sprite;
    std::string to_image_anim;
    std::string to_shirt_anim;
    std::vector<TWorldAnimBind> animation_descs;
    std::string left_gui_norm_spt;
    std::string left_gui_back_spt;
    std::string animation_base_default;
    std::string animation_base_block;
    std::string animation_base_block_ni;
    std::string animation;
    std::string animation_selected;
    std::string animation_block;
    std::string animation_block_free;
    std::string animation_no_image;
    std::string animation_no_image_free;
    std::string animation_accepted;
    std::string sprite_silhouette;
    std::string sprite_desc;
    std::string sprite_path;
    std::string sprite_icon;
    std::string sprite_icon_add;
    std::string sprite_icon_back;
    std::string fx_icon;
    hgeVector fx_icon_delta;
    std::string drag_spt;
    int inventory_max_parts = 0;
    std::string complete_inv_obj;
    std::string text_inv_desc;
    std::vector<std::string> parts_names;
    std::string general_object_name;
    int layer = 1;
    // The only flag of this struct that starts true, so it takes an explicit false to turn it off.
    bool decor = true;
    // Starts at 255, the largest value of one byte, but the int also holds values outside 0 to 255
    // and nothing in the record clamps them.
    int hide_alpha = 255;
    bool search_magnifier = false;
    bool part_of_global_obj = false;
    std::string alternative_font;
    std::string accept_particle;
    int money = 0;
    bool fallen_down = false;
    bool blocked = false;
    bool hard_blocked = false;
    bool artefact = false;
    bool wall = false;
    // An ordinary number read from the file, not a lock, so the record stays copyable.
    int mutex = 0;
    int radius_effect = 0;
    std::string move_particle;
    bool inventory_obj = false;
    // The single name and the list after it are separate file fields. Setting one does not fill
    // the other.
    std::string inventory_need_obj;
    std::vector<std::string> inventory_need_objects;
    int inventory_need_cnt = 0;
    int inventory_use_cnt = 0;
    bool inventory_always_leave = false;
    std::string window_spt;
    hgeVector window_spt_delta;
    // The starting pair spans 0 to 100. With min_emotion alone changed to 30 it spans 30 to 100,
    // so one end can be narrowed without touching the other.
    int min_emotion = 0;
    int max_emotion = 100;

    // Run-time fields of the world-object code, never in files.
    uint32_t sprite_key = 0;
    hgeSprite* sprite_slot = nullptr;  // the sprite cache's reference
    // Looked up in the description's resources when it is loaded; the resources own them.
    hgeSprite* override_sprite = nullptr;  // of mask_sprite: drawn instead of any state sprite
    hgeSprite* silhouette_sprite = nullptr;
    hgeSprite* panel_sprite = nullptr;
    hgeSprite* panel_back_sprite = nullptr;
    // Callers of the getters have to accept null even when sprite_slot is filled, and the flag
    // must be cleared after loading before the getters can give a sprite again.
    bool sprites_loading = false;  // the sprite getters answer null while set
};

constexpr auto XmlMembers(const THidingObjectDesc*) {
    using T = THidingObjectDesc;
    // Four entries are required: name, name_desc, layer and hide_alpha. The starting values of
    // layer and hide_alpha therefore serve records built in code, not files that leave the field
    // out.
    return XmlMemberList{XmlRequired("name", &T::name),
                         XmlRequired("name_desc", &T::name_desc),
                         XmlOptional("type", &T::type),
                         XmlOptional("global_desc", &T::global_desc),
                         XmlOptional("on_get_title", &T::on_get_title),
                         XmlOptional("on_get_desc", &T::on_get_desc),
                         XmlOptional("states", &T::states),
                         XmlOptional("is_return", &T::is_return),
                         XmlOptional("inventory_slot", &T::inventory_slot),
                         XmlOptional("particle_to_inventory", &T::particle_to_inventory),
                         XmlOptional("particle_to_inventory_delta", &T::particle_to_inventory_delta),
                         XmlOptional("particle_combine_objects", &T::particle_combine_objects),
                         XmlOptional("accept_no_effect", &T::accept_no_effect),
                         XmlOptional("inventory_combi", &T::inventory_combi),
                         XmlOptional("combi_result", &T::combi_result),
                         XmlOptional("sprite", &T::sprite),
                         XmlOptional("mask_sprite", &T::mask_sprite),
                         XmlOptional("to_image_anim", &T::to_image_anim),
                         XmlOptional("to_shirt_anim", &T::to_shirt_anim),
                         XmlOptional("animation_descs", &T::animation_descs),
                         XmlOptional("left_gui_norm_spt", &T::left_gui_norm_spt),
                         XmlOptional("left_gui_back_spt", &T::left_gui_back_spt),
                         XmlOptional("animation_base_default", &T::animation_base_default),
                         XmlOptional("animation_base_block", &T::animation_base_block),
                         XmlOptional("animation_base_block_ni", &T::animation_base_block_ni),
                         XmlOptional("animation", &T::animation),
                         XmlOptional("animation_selected", &T::animation_selected),
                         XmlOptional("animation_block", &T::animation_block),
                         XmlOptional("animation_block_free", &T::animation_block_free),
                         XmlOptional("animation_no_image", &T::animation_no_image),
                         XmlOptional("animation_no_image_free", &T::animation_no_image_free),
                         XmlOptional("animation_accepted", &T::animation_accepted),
                         XmlOptional("sprite_silhouette", &T::sprite_silhouette),
                         XmlOptional("sprite_desc", &T::sprite_desc),
                         XmlOptional("sprite_path", &T::sprite_path),
                         XmlOptional("sprite_icon", &T::sprite_icon),
                         XmlOptional("sprite_icon_add", &T::sprite_icon_add),
                         XmlOptional("sprite_icon_back", &T::sprite_icon_back),
                         XmlOptional("fx_icon", &T::fx_icon),
                         XmlOptional("fx_icon_delta", &T::fx_icon_delta),
                         XmlOptional("drag_spt", &T::drag_spt),
                         XmlOptional("inventory_max_parts", &T::inventory_max_parts),
                         XmlOptional("complete_inv_obj", &T::complete_inv_obj),
                         XmlOptional("text_inv_desc", &T::text_inv_desc),
                         XmlOptional("parts_names", &T::parts_names),
                         XmlOptional("general_object_name", &T::general_object_name),
                         XmlRequired("layer", &T::layer),
                         XmlOptional("decor", &T::decor),
                         XmlRequired("hide_alpha", &T::hide_alpha),
                         XmlOptional("search_magnifier", &T::search_magnifier),
                         XmlOptional("part_of_global_obj", &T::part_of_global_obj),
                         XmlOptional("alternative_font", &T::alternative_font),
                         XmlOptional("accept_particle", &T::accept_particle),
                         XmlOptional("money", &T::money),
                         XmlOptional("fallen_down", &T::fallen_down),
                         XmlOptional("blocked", &T::blocked),
                         XmlOptional("hard_blocked", &T::hard_blocked),
                         XmlOptional("artefact", &T::artefact),
                         XmlOptional("wall", &T::wall),
                         XmlOptional("mutex", &T::mutex),
                         XmlOptional("radius_effect", &T::radius_effect),
                         XmlOptional("move_particle", &T::move_particle),
                         XmlOptional("inventory_obj", &T::inventory_obj),
                         XmlOptional("inventory_need_obj", &T::inventory_need_obj),
                         XmlOptional("inventory_need_objects", &T::inventory_need_objects),
                         XmlOptional("inventory_need_cnt", &T::inventory_need_cnt),
                         XmlOptional("inventory_use_cnt", &T::inventory_use_cnt),
                         XmlOptional("inventory_always_leave", &T::inventory_always_leave),
                         XmlOptional("window_spt", &T::window_spt),
                         XmlOptional("window_spt_delta", &T::window_spt_delta),
                         XmlOptional("min_emotion", &T::min_emotion),
                         XmlOptional("max_emotion", &T::max_emotion)};
}
