// The cells of the template games, the puzzle field, the image jigsaw and the
// letter-reading game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

class CTheoraObject;
class hgeFont;
class hgeSprite;

// One cell of a template game. The games give the generic members their meanings.
struct TSpriteStates {
    std::vector<std::string> States;  // one sprite per state; a state past the end shows the first
    std::vector<std::string> States_Over;
    std::vector<std::string> States_Press;
    std::vector<std::string> States_Finished;
    bool manual_render = false;  // the game draws the cell itself
    std::vector<TUniVec> int_vec_array;
    bool flip_x = false;
    hgeVector flip_x_vec;
    float super_alpha_coeff = 0.0f;  // 0: the alpha jumps to its target
    int mutex = 0;                   // the kind the games look cells up by
    int second_mutex = 0;
    int third_mutex = 0;
    std::vector<hgeVector> dep_positions;
    int sequence = 0;
    int brush = 0;
    int paint = 0;
    std::string cursor;
    std::string dialog;  // hint-object file shown when the mouse comes over the cell
    std::string movie;
    std::string animation;
    hgeVector anim_position;
    std::string mask_spt;  // hit-test sprite in place of the state sprite
    std::string font;
    hgeVector position;  // relative to the field position
    hgeVector special_position;
    std::vector<float> angles_float;  // radians the cell turns through, in order
    int current_angle_index = 0;
    hgeVector need_position;
    float min_height = 0.0f;
    float max_height = 0.0f;
    float min_length = 0.0f;  // within this distance the cell counts as at need_position
    int first_state = 0;
    int need_state = 0;
    float rotate = 0.0f;
    float need_rotate = 0.0f;
    bool accept_good_state = false;
    int angles = 1;  // angle steps in a full turn
    int first_angle = 0;
    int need_delta_first_angle = 0;
    std::string icon_spt;
    hgeVector icon_position;
    std::string drop_spt;
    std::string particle_fx;
    hgeVector particle_fx_delta;
    std::string press_sound;
    std::string user_sound1;
    std::string user_sound2;
    bool fast_state_interpolate = false;
    bool priority_render = false;  // drawn in the second pass, even with no state sprites
    float user_float1 = 0.0f;
    float user_float2 = 0.0f;
    float user_float3 = 0.0f;

    // Run-time state filled when the cells are built and while the game runs; never in files.
    std::vector<hgeSprite*> state_sprites;  // the looks: normal, hovered, pressed, finished
    std::vector<hgeSprite*> over_sprites;
    std::vector<hgeSprite*> press_sprites;
    std::vector<hgeSprite*> finished_sprites;
    int current_state = 0;  // picks the picture within each look
    int initial_state = 0;  // first_state when built
    float current_angle = 0.0f;
    float target_angle = 0.0f;
    hgeVector home_position;  // position when built
    hgeVector work_position;  // where the cell is drawn when the game draws cells displaced
    hgeVector drag_position;
    hgeVector draw_offset;
    // A move toward move_target: started once it runs; the factor is its speed.
    hgeVector move_target;
    hgeVector move_start;
    bool moving = false;
    bool move_started = false;
    float move_factor = 0.0f;
    int display_mode = 0;           // 0 idle, 1 over, 2 pressed, 3 locked, 4 hidden, 5 reset on click
    int previous_display_mode = 0;  // the look fading out
    float target_alpha = 255.0f;
    float alpha = 255.0f;  // the new look's; the old one's is target_alpha - alpha
    bool own_fade_speed = false;
    float fade_speed = 0.0f;
    bool half_fade = false;
    float press_timer = 0.0f;  // a pressed cell is released only once it is spent
    bool highlight = false;
    float highlight_max = 255.0f;
    int glow_target = 0;
    int glow_alpha = 0;
    hgeSprite* mask_sprite = nullptr;
    hgeSprite* icon_sprite = nullptr;
    hgeSprite* drop_sprite = nullptr;
    int particle_handle = -1;  // the particle_fx emitter
    float effect_timer = 0.0f;
    bool input_enabled = true;  // takes hover and press, and is drawn
    int animation_handle = -1;
    std::shared_ptr<CTheoraObject> video;
    float dial_value = 0.0f;
    float dial_target = 0.0f;
    float display_countdown = 0.0f;  // not drawn while above 0
    bool skip_once = false;          // the press machine passes it over once
    bool hit_over_sprite = false;    // hit-tested with the hovered look
    bool near_hit = false;           // hit-tested around the point as well
    float scale = 1.0f;
    hgeFont* font_handle = nullptr;
};

constexpr auto XmlMembers(const TSpriteStates*) {
    using T = TSpriteStates;
    return XmlMemberList{XmlRequired("States", &T::States),
                         XmlOptional("States_Over", &T::States_Over),
                         XmlOptional("States_Press", &T::States_Press),
                         XmlOptional("States_Finished", &T::States_Finished),
                         XmlOptional("manual_render", &T::manual_render),
                         XmlOptional("int_vec_array", &T::int_vec_array),
                         XmlOptional("flip_x", &T::flip_x),
                         XmlOptional("flip_x_vec", &T::flip_x_vec),
                         XmlOptional("super_alpha_coeff", &T::super_alpha_coeff),
                         XmlOptional("mutex", &T::mutex),
                         XmlOptional("second_mutex", &T::second_mutex),
                         XmlOptional("third_mutex", &T::third_mutex),
                         XmlOptional("dep_positions", &T::dep_positions),
                         XmlOptional("sequence", &T::sequence),
                         XmlOptional("brush", &T::brush),
                         XmlOptional("paint", &T::paint),
                         XmlOptional("cursor", &T::cursor),
                         XmlOptional("dialog", &T::dialog),
                         XmlOptional("movie", &T::movie),
                         XmlOptional("animation", &T::animation),
                         XmlOptional("anim_position", &T::anim_position),
                         XmlOptional("mask_spt", &T::mask_spt),
                         XmlOptional("font", &T::font),
                         XmlRequired("position", &T::position),
                         XmlOptional("special_position", &T::special_position),
                         XmlOptional("angles_float", &T::angles_float),
                         XmlOptional("current_angle_index", &T::current_angle_index),
                         XmlOptional("need_position", &T::need_position),
                         XmlOptional("min_height", &T::min_height),
                         XmlOptional("max_height", &T::max_height),
                         XmlOptional("min_length", &T::min_length),
                         XmlOptional("first_state", &T::first_state),
                         XmlOptional("need_state", &T::need_state),
                         XmlOptional("rotate", &T::rotate),
                         XmlOptional("need_rotate", &T::need_rotate),
                         XmlOptional("accept_good_state", &T::accept_good_state),
                         XmlOptional("angles", &T::angles),
                         XmlOptional("first_angle", &T::first_angle),
                         XmlOptional("need_delta_first_angle", &T::need_delta_first_angle),
                         XmlOptional("icon_spt", &T::icon_spt),
                         XmlOptional("icon_position", &T::icon_position),
                         XmlOptional("drop_spt", &T::drop_spt),
                         XmlOptional("particle_fx", &T::particle_fx),
                         XmlOptional("particle_fx_delta", &T::particle_fx_delta),
                         XmlOptional("press_sound", &T::press_sound),
                         XmlOptional("user_sound1", &T::user_sound1),
                         XmlOptional("user_sound2", &T::user_sound2),
                         XmlOptional("fast_state_interpolate", &T::fast_state_interpolate),
                         XmlOptional("priority_render", &T::priority_render),
                         XmlOptional("user_float1", &T::user_float1),
                         XmlOptional("user_float2", &T::user_float2),
                         XmlOptional("user_float3", &T::user_float3)};
}
constexpr const char* XmlItemName(const TSpriteStates*) {
    return "Sprite";
}

// Geometry of a puzzle's playing field, in pixels.
struct TMiniGameField {
    int width = 0;
    int height = 0;
    int segments = 0;    // number of square tiles the field is cut into
    hgeVector position;  // top-left corner; the game adds its own origin on load
    hgeVector user_data_position;
    float length_between_segments = 0.0f;
};

constexpr auto XmlMembers(const TMiniGameField*) {
    using T = TMiniGameField;
    return XmlMemberList{XmlOptional("width", &T::width),
                         XmlOptional("height", &T::height),
                         XmlOptional("segments", &T::segments),
                         XmlOptional("position", &T::position),
                         XmlOptional("user_data_position", &T::user_data_position),
                         XmlOptional("length_between_segments", &T::length_between_segments)};
}

// Root "Puzzle" of the tile puzzle, and the field of every word and template game.
struct TPuzzleDesc {
    TMiniGameField field_data;
    std::string inactive_image;
    std::string active_image;
    std::string over_image;
    std::string back_image;
    hgeVector back_position;
    std::string over_back_image;
    hgeVector over_back_position;
    hgeVector check_button_pos;  // relative to the field position
    std::string user_sound1;
    std::string user_sound2;
};

constexpr auto XmlMembers(const TPuzzleDesc*) {
    using T = TPuzzleDesc;
    return XmlMemberList{XmlRequired("field_data", &T::field_data),
                         XmlOptional("inactive_image", &T::inactive_image),
                         XmlOptional("active_image", &T::active_image),
                         XmlOptional("over_image", &T::over_image),
                         XmlOptional("back_image", &T::back_image),
                         XmlOptional("back_position", &T::back_position),
                         XmlOptional("over_back_image", &T::over_back_image),
                         XmlOptional("over_back_position", &T::over_back_position),
                         XmlOptional("check_button_pos", &T::check_button_pos),
                         XmlOptional("user_sound1", &T::user_sound1),
                         XmlOptional("user_sound2", &T::user_sound2)};
}

// Root "Puzzle" of the image jigsaw. Each difficulty 0 to 3 cuts with its own mask pair.
struct TClassicPuzzleDesc {
    std::string back;  // background image file
    hgeVector back_delta;
    std::string Name_Puzzle;  // the picture cut into tiles
    std::string mask_alghorithm1;
    std::string mask_blur1;
    std::string mask_alghorithm2;
    std::string mask_blur2;
    std::string mask_alghorithm3;
    std::string mask_blur3;
    std::string mask_alghorithm4;
    std::string mask_blur4;
    hgeVector position;  // top-left corner of the assembled picture
    float width = 0.0f;
    float height = 0.0f;
    hgeVector position_mini;
    float scale_mini = 0.0f;
    int alpha_back = 0;
    std::string particle;
    float particle_time = 0.0f;
    std::vector<TRECT> rects;  // areas the tiles are scattered over at start
};

constexpr auto XmlMembers(const TClassicPuzzleDesc*) {
    using T = TClassicPuzzleDesc;
    return XmlMemberList{XmlRequired("back", &T::back),
                         XmlRequired("back_delta", &T::back_delta),
                         XmlRequired("Name_Puzzle", &T::Name_Puzzle),
                         XmlRequired("mask_alghorithm1", &T::mask_alghorithm1),
                         XmlRequired("mask_blur1", &T::mask_blur1),
                         XmlOptional("mask_alghorithm2", &T::mask_alghorithm2),
                         XmlOptional("mask_blur2", &T::mask_blur2),
                         XmlOptional("mask_alghorithm3", &T::mask_alghorithm3),
                         XmlOptional("mask_blur3", &T::mask_blur3),
                         XmlOptional("mask_alghorithm4", &T::mask_alghorithm4),
                         XmlOptional("mask_blur4", &T::mask_blur4),
                         XmlRequired("position", &T::position),
                         XmlRequired("width", &T::width),
                         XmlRequired("height", &T::height),
                         XmlRequired("position_mini", &T::position_mini),
                         XmlRequired("scale_mini", &T::scale_mini),
                         XmlRequired("alpha_back", &T::alpha_back),
                         XmlRequired("particle", &T::particle),
                         XmlRequired("particle_time", &T::particle_time),
                         XmlRequired("rects", &T::rects)};
}

// Root "Letters_Desc". Each letter is "letter|sprite|sprite|sprite" over the script's sprites.
struct TLettersDesc {
    std::string Resources;
    std::vector<std::string> Letters;
};

constexpr auto XmlMembers(const TLettersDesc*) {
    using T = TLettersDesc;
    return XmlMemberList{XmlRequired("Resources", &T::Resources), XmlRequired("Letters", &T::Letters)};
}

// Root "TReadWordsDesc".
struct TReadWordsDesc {
    std::string Letters;  // path of the "Letters_Desc" file
    hgeVector position;   // top-left corner of the letter area
    float width = 0.0f;
    float height = 0.0f;
    std::vector<std::string> words;
    std::string user_sound1;
    std::string user_sound2;
};

constexpr auto XmlMembers(const TReadWordsDesc*) {
    using T = TReadWordsDesc;
    return XmlMemberList{XmlRequired("Letters", &T::Letters),
                         XmlRequired("position", &T::position),
                         XmlRequired("width", &T::width),
                         XmlRequired("height", &T::height),
                         XmlRequired("words", &T::words),
                         XmlRequired("user_sound1", &T::user_sound1),
                         XmlRequired("user_sound2", &T::user_sound2)};
}
