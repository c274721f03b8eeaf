// Scenes: placed world objects in fields, global objects, find-and-open blocks, render blocks.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

// Declared only: THOObject keeps a pointer to this type, so its full definition is not needed
// here.
struct THidingObjectDesc;

// One object placed in a field. The initial values double as the file defaults: an optional member
// absent from the record keeps the value given here, so changing one changes how existing scenes
// read.
struct THOObject {
    std::string name;  // the world-object description the object is made from
    int click_type = 0;
    int sub_object = 0;
    int layer = 0;  // 0 keeps the description's layer
    bool loop = false;
    hgeVector position;
    float rotation = 0.0f;
    bool hide = false;
    int type = -1;  // required: a record without it fails although it starts at -1
    float anim_idle = 0.0f;
    float anim_begin = 0.0f;
    int hide_type = 0;
    int receiver_mutex = 0;
    int combi_mutex = 0;
    int hide_mutex_secret = 0;
    int hide_object_mutex = 0;
    float time_secret_last = 0.0f;
    int bonus_score = 0;
    std::string inventory_obj;
    bool manual_render = false;
    bool under_gui = false;
    int current_state = 0;
    bool disable = false;

    // Run-time words of the world-object code, never in files.
    int creationLayer = 0;
    // A plain pointer that this struct does not own or free. Copying a THOObject copies the
    // address, so the description has to outlive each copy that still uses it.
    const THidingObjectDesc* description = nullptr;  // set by a capture
};

// Ties file names to members. The unnamed pointer parameter only selects the overload by type and
// its value is not read. A new field stays out of files until it gets an entry here, and changing
// a quoted name changes the file format.
constexpr auto XmlMembers(const THOObject*) {
    using T = THOObject;
    // Five entries are required: name, position, rotation, hide and type. A record with just these
    // reads well and gets layer 0, click_type 0 and loop false from the initial values.
    return XmlMemberList{XmlRequired("name", &T::name),
                         XmlOptional("click_type", &T::click_type),
                         XmlOptional("sub_object", &T::sub_object),
                         XmlOptional("layer", &T::layer),
                         XmlOptional("loop", &T::loop),
                         XmlRequired("position", &T::position),
                         XmlRequired("rotation", &T::rotation),
                         XmlRequired("hide", &T::hide),
                         XmlRequired("type", &T::type),
                         XmlOptional("anim_idle", &T::anim_idle),
                         XmlOptional("anim_begin", &T::anim_begin),
                         XmlOptional("hide_type", &T::hide_type),
                         XmlOptional("receiver_mutex", &T::receiver_mutex),
                         XmlOptional("combi_mutex", &T::combi_mutex),
                         XmlOptional("hide_mutex_secret", &T::hide_mutex_secret),
                         XmlOptional("hide_object_mutex", &T::hide_object_mutex),
                         XmlOptional("time_secret_last", &T::time_secret_last),
                         XmlOptional("bonus_score", &T::bonus_score),
                         XmlOptional("inventory_obj", &T::inventory_obj),
                         XmlOptional("manual_render", &T::manual_render),
                         XmlOptional("under_gui", &T::under_gui),
                         XmlOptional("current_state", &T::current_state),
                         XmlOptional("disable", &T::disable)};
}
constexpr const char* XmlItemName(const THOObject*) {
    return "object";
}

// A rectangle of the scene with the objects placed in it. The vector position of a field need not
// equal its index, as nothing here ties the two, so look a field up by comparing index.
struct TWorldField {
    int index = -1;
    TRECT rect;
    std::vector<THOObject> objects;
};

constexpr auto XmlMembers(const TWorldField*) {
    using T = TWorldField;
    // A field without objects is valid and reads as an empty vector, but index has to be in the
    // file, so its initial -1 does not survive a successful read.
    return XmlMemberList{XmlRequired("index", &T::index), XmlRequired("rect", &T::rect),
                         XmlOptional("objects", &T::objects)};
}
constexpr const char* XmlItemName(const TWorldField*) {
    return "field";
}

// Top of the scene data: a scene holds fields, and each field holds its objects by value, so
// copying a scene copies them all.
struct THOScene {
    std::vector<TWorldField> fields;
};

constexpr auto XmlMembers(const THOScene*) {
    using T = THOScene;
    // Unlike the objects of a field, the list of fields cannot be left out.
    return XmlMemberList{XmlRequired("fields", &T::fields)};
}

// Describes a global object on its own, with no link to a field or position in its members.
struct TGlobalObject {
    std::string name;
    std::string name_desc;
    std::vector<std::string> parts;
    std::string sprite;
    std::string desc;
    int scores = 0;
};

constexpr auto XmlMembers(const TGlobalObject*) {
    using T = TGlobalObject;
    // All six are required, even scores: an object worth nothing has to state 0, because leaving
    // it out fails the record instead of falling back to the initial value.
    return XmlMemberList{XmlRequired("name", &T::name),   XmlRequired("name_desc", &T::name_desc),
                         XmlRequired("parts", &T::parts), XmlRequired("sprite", &T::sprite),
                         XmlRequired("desc", &T::desc),   XmlRequired("scores", &T::scores)};
}

// Pairs a find name with an open name, plus the texts for the clicks around them. The two names
// are plain strings, and nothing here checks that they match an object.
struct TBlockFindOpen {
    std::string find;
    std::string open;
    std::string empty_click_text;
    std::string find_click_text;
    std::string open_click_text;
    std::string particle;
    hgeVector dlg_pos;
};

constexpr auto XmlMembers(const TBlockFindOpen*) {
    using T = TBlockFindOpen;
    // Only the pair is required. An absent text stays an empty string, and an absent dlg_pos keeps
    // its default-constructed value, which a reader cannot tell from the same position written in
    // the file.
    return XmlMemberList{XmlRequired("find", &T::find),
                         XmlRequired("open", &T::open),
                         XmlOptional("empty_click_text", &T::empty_click_text),
                         XmlOptional("find_click_text", &T::find_click_text),
                         XmlOptional("open_click_text", &T::open_click_text),
                         XmlOptional("particle", &T::particle),
                         XmlOptional("dlg_pos", &T::dlg_pos)};
}
constexpr const char* XmlItemName(const TBlockFindOpen*) {
    return "block";
}

// Eight names from three choices: active or inactive, body or shadow, sprite or animation. Both
// the sprite and the animation of one part can be set, as nothing here makes them exclude each
// other.
struct TRenderBlockDesc {
    std::string active_body_sprite;
    std::string active_shadow_sprite;
    std::string inactive_body_sprite;
    std::string inactive_shadow_sprite;
    std::string active_body_anim;
    std::string active_shadow_anim;
    std::string inactive_body_anim;
    std::string inactive_shadow_anim;
};

constexpr auto XmlMembers(const TRenderBlockDesc*) {
    using T = TRenderBlockDesc;
    // With each entry optional, even a record with no members reads successfully, so code using a
    // block has to expect empty names.
    return XmlMemberList{XmlOptional("active_body_sprite", &T::active_body_sprite),
                         XmlOptional("active_shadow_sprite", &T::active_shadow_sprite),
                         XmlOptional("inactive_body_sprite", &T::inactive_body_sprite),
                         XmlOptional("inactive_shadow_sprite", &T::inactive_shadow_sprite),
                         XmlOptional("active_body_anim", &T::active_body_anim),
                         XmlOptional("active_shadow_anim", &T::active_shadow_anim),
                         XmlOptional("inactive_body_anim", &T::inactive_body_anim),
                         XmlOptional("inactive_shadow_anim", &T::inactive_shadow_anim)};
}
constexpr const char* XmlItemName(const TRenderBlockDesc*) {
    return "render_block";
}
