// Cursor files, winds, layered movies, scene particle layers and animation bindings.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/scene_desc.h"
#include "data/records/sound_desc.h"

// A forward declaration is enough because the header only stores a pointer. Code that deletes or
// calls the movie needs the full class definition.
class CLayeredMovie;

struct TCursorDesc {
    std::string name;
    std::string path;  // ".cur" or ".ani" file loaded from disk at start-up
    hgeVector delta;

    // A plain pointer with no destructor behind it: destroying the record does not release the
    // cursor, and a copy of the record shares the same handle.
    void* handle = nullptr;  // the loaded cursor; none when the file did not load
};

constexpr auto XmlMembers(const TCursorDesc*) {
    using T = TCursorDesc;
    // handle is not bound, since it means something only within the running process. An entry
    // without a path is still accepted and reaches the loader with an empty string.
    return XmlMemberList{XmlOptional("name", &T::name), XmlOptional("path", &T::path),
                         XmlOptional("delta", &T::delta)};
}
constexpr const char* XmlItemName(const TCursorDesc*) {
    return "cursor";
}

struct TCursorsDesc {
    std::vector<TCursorDesc> cursors;
};

constexpr auto XmlMembers(const TCursorsDesc*) {
    using T = TCursorsDesc;
    // An absent list is accepted and leaves the vector empty, so users must not assume a first
    // cursor exists.
    return XmlMemberList{XmlOptional("cursors", &T::cursors)};
}

struct TWindStruct {
    std::vector<std::string> Sprites;
    int density = 1;  // required: a file without it fails although the record starts at 1
    float coeff_speed = 10.0f;
    hgeVector gravity;
    // This flag and rect are separate optional keys. Setting it does not make the binding demand
    // rect, so a file that turns it on has to supply the area too.
    bool nostandart = false;  // spawn and recycle inside rect instead of the view
    TRECT rect;
    // Starts at 255, the top of an 8-bit alpha range, so a wind that gives no limit may reach full
    // opacity.
    float max_alpha = 255.0f;
};

constexpr auto XmlMembers(const TWindStruct*) {
    using T = TWindStruct;
    // Sprites, density and gravity have to be in the file even when the wanted value equals the
    // initial one. The other keys may be dropped to keep the initial values.
    return XmlMemberList{XmlRequired("Sprites", &T::Sprites),         XmlRequired("density", &T::density),
                         XmlOptional("coeff_speed", &T::coeff_speed), XmlRequired("gravity", &T::gravity),
                         XmlOptional("nostandart", &T::nostandart),   XmlOptional("rect", &T::rect),
                         XmlOptional("max_alpha", &T::max_alpha)};
}

struct TMovieDesc {
    std::string Name;
    std::string Dir;
};

constexpr auto XmlMembers(const TMovieDesc*) {
    using T = TMovieDesc;
    // Both halves are required, so a movie entry cannot be read with a name but no directory.
    return XmlMemberList{XmlRequired("Name", &T::Name), XmlRequired("Dir", &T::Dir)};
}
constexpr const char* XmlItemName(const TMovieDesc*) {
    return "Movie";
}

struct TMovieDescStr {
    std::vector<TMovieDesc> Movies_array;
};

constexpr auto XmlMembers(const TMovieDescStr*) {
    using T = TMovieDescStr;
    // The list key itself is required, unlike the cursor list above, whose absence is accepted.
    return XmlMemberList{XmlRequired("Movies_array", &T::Movies_array)};
}

struct TAffineBehavior {
    float on_time = 0.0f;
    bool on_end_last_action = false;
    // Kept as free text, so the binding accepts other words as well; a new kind of action needs
    // handling in the code that compares this string.
    std::string type;  // "move", "rotate" or "scale"
    float coeff = 0.0f;
    float start_coeff = 0.0f;
    // This vector, rotation and scale are the values for the three types. All three exist in every
    // action, and the record does not mark which one applies.
    hgeVector move_position;
    float rotation = 0.0f;
    // Starts at 0, not at the neutral factor 1, so a "scale" action should state its value
    // explicitly.
    float scale = 0.0f;
    float smooth_start_value = 0.0f;
    bool acc_off = false;
    bool slow_off = false;
};

constexpr auto XmlMembers(const TAffineBehavior*) {
    using T = TAffineBehavior;
    // Only type and coeff are needed by every action. Which value key matters depends on type,
    // which a fixed list cannot express, so those keys are optional: a "move" action gives type,
    // coeff and move_position and can omit rotation and scale.
    return XmlMemberList{XmlOptional("on_time", &T::on_time),
                         XmlOptional("on_end_last_action", &T::on_end_last_action),
                         XmlRequired("type", &T::type),
                         XmlRequired("coeff", &T::coeff),
                         XmlOptional("start_coeff", &T::start_coeff),
                         XmlOptional("move_position", &T::move_position),
                         XmlOptional("rotation", &T::rotation),
                         XmlOptional("scale", &T::scale),
                         XmlOptional("smooth_start_value", &T::smooth_start_value),
                         XmlOptional("acc_off", &T::acc_off),
                         XmlOptional("slow_off", &T::slow_off)};
}
constexpr const char* XmlItemName(const TAffineBehavior*) {
    return "action";
}

// One layer can name a sprite, a particle effect, an animation and a video file. Each is an
// independent optional string, so the record allows several at once or none, and users have to
// test each one for being empty.
struct TLayerMovie {
    std::string resource;
    std::string sprite;
    hgeVector create_position;
    std::string particle;
    hgeVector create_fx_position;
    std::string animation;
    bool anim_loop = false;
    std::string movie_avi;
    hgeVector create_anim_position;
    // Required even when false, while the two coordinates below are optional. A layer that
    // switches it on without them keeps the point 0, 0.
    bool hot_spot = false;
    bool hot_spot_full = false;
    float hot_spot_x = 0.0f;
    float hot_spot_y = 0.0f;
    float enable_time = 0.0f;
    float life_time = 0.0f;
    // The two fade coefficients are separate, so fading in and fading out can run at different
    // speeds. Their starts of 100 serve only layers built in code, because the file must give
    // both.
    float alpha_enable_coeff = 100.0f;
    float alpha_disable_coeff = 100.0f;
    float max_alpha = 255.0f;
    // Separate from anim_loop, which is bound under its own key; setting one does not set the
    // other.
    bool loop = false;
    // The vector keeps the actions in file order, which matters because on_end_last_action ties an
    // action to the one before it.
    std::vector<TAffineBehavior> affine_behavior;
    TSoundDesc sound;
};

constexpr auto XmlMembers(const TLayerMovie*) {
    using T = TLayerMovie;
    // The timing and alpha keys are required, so each layer spells out its own timing. In
    // particular max_alpha must be written even for 255, although the wind record lets it be
    // omitted.
    return XmlMemberList{XmlOptional("resource", &T::resource),
                         XmlOptional("sprite", &T::sprite),
                         XmlOptional("create_position", &T::create_position),
                         XmlOptional("particle", &T::particle),
                         XmlOptional("create_fx_position", &T::create_fx_position),
                         XmlOptional("animation", &T::animation),
                         XmlOptional("anim_loop", &T::anim_loop),
                         XmlOptional("movie_avi", &T::movie_avi),
                         XmlOptional("create_anim_position", &T::create_anim_position),
                         XmlRequired("hot_spot", &T::hot_spot),
                         XmlOptional("hot_spot_full", &T::hot_spot_full),
                         XmlOptional("hot_spot_x", &T::hot_spot_x),
                         XmlOptional("hot_spot_y", &T::hot_spot_y),
                         XmlRequired("enable_time", &T::enable_time),
                         XmlRequired("life_time", &T::life_time),
                         XmlRequired("alpha_enable_coeff", &T::alpha_enable_coeff),
                         XmlRequired("alpha_disable_coeff", &T::alpha_disable_coeff),
                         XmlRequired("max_alpha", &T::max_alpha),
                         XmlOptional("loop", &T::loop),
                         XmlOptional("affine_behavior", &T::affine_behavior),
                         XmlOptional("sound", &T::sound)};
}
constexpr const char* XmlItemName(const TLayerMovie*) {
    return "Layer";
}

struct TTarvicMovie {
    // The movie has its own life time apart from those of its layers. The record does not compare
    // them, so changing a layer's time leaves this one as it was.
    float life_time = 0.0f;
    bool fast_stop = false;
    std::vector<TLayerMovie> Layers;
};

constexpr auto XmlMembers(const TTarvicMovie*) {
    using T = TTarvicMovie;
    // Layers is a required key, but the loops over it should still cope with an empty vector.
    return XmlMemberList{XmlRequired("life_time", &T::life_time), XmlOptional("fast_stop", &T::fast_stop),
                         XmlRequired("Layers", &T::Layers)};
}

// Mixes settings from the file with the state of a running effect. Copying an instance also copies
// its emitter number and movie pointer, so copy it before the effect starts or reset those members
// in the copy.
struct TMagicParticleDescStruct {
    std::string name;  // emitter name, or the movie name in a movie layer
    hgeVector position;
    // Starts true, the opposite of TLayerMovie::loop, so an effect meant to play once has to say
    // so in the file.
    bool loop = true;
    // The two limits bound one period and both start at 0. Nothing here orders them, so the data
    // must keep the minimum at or below the maximum.
    float period_time_min_limit = 0.0f;
    float period_time_max_limit = 0.0f;
    TSoundDesc sound;

    // Run-time state of the scene layer, never in files.
    int emitter = -1;
    // The record has no destructor, so erasing an instance or clearing its vector does not free
    // the movie. The owning layer has to free it first, or the last pointer to it is lost.
    CLayeredMovie* movie = nullptr;  // made and freed by the scene layer
    bool waiting = false;
    float countdown = 0.0f;
};

constexpr auto XmlMembers(const TMagicParticleDescStruct*) {
    using T = TMagicParticleDescStruct;
    // The run-time members are not bound, so a freshly read instance starts with no emitter, no
    // movie and no countdown.
    return XmlMemberList{XmlOptional("name", &T::name),
                         XmlOptional("position", &T::position),
                         XmlOptional("loop", &T::loop),
                         XmlOptional("period_time_min_limit", &T::period_time_min_limit),
                         XmlOptional("period_time_max_limit", &T::period_time_max_limit),
                         XmlOptional("sound", &T::sound)};
}
constexpr const char* XmlItemName(const TMagicParticleDescStruct*) {
    return "instance";
}

// Which list holds an instance decides its layer; the instance itself carries no layer number.
struct TSceneMagicParticles {
    std::vector<TMagicParticleDescStruct> lower_layer;
    std::vector<TMagicParticleDescStruct> middle_layer;
    std::vector<TMagicParticleDescStruct> upper_layer;
};

constexpr auto XmlMembers(const TSceneMagicParticles*) {
    using T = TSceneMagicParticles;
    // Each list may be absent, so a scene can fill just one layer and leave the other two empty.
    return XmlMemberList{XmlOptional("lower_layer", &T::lower_layer),
                         XmlOptional("middle_layer", &T::middle_layer),
                         XmlOptional("upper_layer", &T::upper_layer)};
}

struct TObjectParticles {
    std::string particle;
    hgeVector particle_pos;
    // The wait and fire limits form two separate ranges, matched by the two countdowns below. They
    // are settings from the file, and the countdowns are what changes during play.
    float particle_wait_min_limit = 0.0f;
    float particle_wait_max_limit = 0.0f;
    float particle_fire_min_limit = 0.0f;
    float particle_fire_max_limit = 0.0f;
    std::string image_fx_spt;

    // Run-time state of the object state, never in files.
    float wait_countdown = 0.0f;
    float fire_countdown = 0.0f;
    // Starts at -1 rather than 0, so code must compare it with -1 and not test it for zero.
    int emitter = -1;
};

constexpr auto XmlMembers(const TObjectParticles*) {
    using T = TObjectParticles;
    // All keys are optional, so an entry may have an empty particle name; image_fx_spt is bound on
    // its own and does not depend on it.
    return XmlMemberList{XmlOptional("particle", &T::particle),
                         XmlOptional("particle_pos", &T::particle_pos),
                         XmlOptional("particle_wait_min_limit", &T::particle_wait_min_limit),
                         XmlOptional("particle_wait_max_limit", &T::particle_wait_max_limit),
                         XmlOptional("particle_fire_min_limit", &T::particle_fire_min_limit),
                         XmlOptional("particle_fire_max_limit", &T::particle_fire_max_limit),
                         XmlOptional("image_fx_spt", &T::image_fx_spt)};
}
// TParticleConst below returns the same text. The overloads do not clash because the pointer type
// selects between them, but the text alone does not tell which record an element holds.
constexpr const char* XmlItemName(const TObjectParticles*) {
    return "particle";
}

struct TSceneAnimations {
    std::vector<THOObject> Objects;
};

constexpr auto XmlMembers(const TSceneAnimations*) {
    using T = TSceneAnimations;
    // The key is required, so a scene with no animations still has to contain it.
    return XmlMemberList{XmlRequired("Objects", &T::Objects)};
}

struct TWorldAnimBind {
    std::string name;  // state name: "idle", "selected", "over" or "over_artefact"
    // Two independent lists for one state name; nothing here makes them equally long, so an index
    // valid in one may be past the end of the other.
    std::vector<std::string> states;
    std::vector<std::string> states_second;
};

constexpr auto XmlMembers(const TWorldAnimBind*) {
    using T = TWorldAnimBind;
    // An entry without a name is accepted, but its empty string equals none of the four state
    // names.
    return XmlMemberList{XmlOptional("name", &T::name), XmlOptional("states", &T::states),
                         XmlOptional("states_second", &T::states_second)};
}
constexpr const char* XmlItemName(const TWorldAnimBind*) {
    return "animation";
}

struct TParticleConst {
    std::string particle_constantly;
    hgeVector particle_constantly_pos;
};

constexpr auto XmlMembers(const TParticleConst*) {
    using T = TParticleConst;
    // Both keys are required, unlike in TObjectParticles: an entry cannot leave its position to a
    // default.
    return XmlMemberList{XmlRequired("particle_constantly", &T::particle_constantly),
                         XmlRequired("particle_constantly_pos", &T::particle_constantly_pos)};
}
constexpr const char* XmlItemName(const TParticleConst*) {
    return "particle";
}
