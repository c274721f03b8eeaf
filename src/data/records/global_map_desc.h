// The global map: rooms, their entries and transitions, level decoration and end-view sprites.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

// Forward declarations are enough because the records below hold only pointers to these classes.
// Code that calls into one of them has to include its full definition.
class hgeFont;
class hgeParticleSystem;
class hgeSprite;

// The look of a map entry in one state: names as the file gives them, and the pointers found for
// those names later. Copying the record copies the pointers too, so copies share the same sprite
// and font, and none of them may delete either.
struct TStateGlobalSub {
    std::string sprite;
    std::string font;

    // Resolved by the map dialog, never in files; not owned.
    hgeSprite* spriteRef = nullptr;
    // Null until resolved, like spriteRef, so code that may run before the map dialog has done its
    // work has to test it first.
    hgeFont* fontRef = nullptr;
};

constexpr auto XmlMembers(const TStateGlobalSub*) {
    using T = TStateGlobalSub;
    return XmlMemberList{XmlOptional("sprite", &T::sprite), XmlOptional("font", &T::font)};
}

// Used in two places: as an entry of a room's transitions list and as the single transition of a
// TGlobalMapSub.
struct TTransitionGlobalMap {
    std::string particle;
    hgeVector position;
    float click_radius = 0.0f;
    // Starts at -1 because 0 is a valid index, that of the first room, and could not stand for "no
    // destination".
    int dst_room = -1;  // index of the room it leads to in the player block's rooms
    std::string sprite_select;
    hgeVector sprite_position;

    // Set by the map dialog, never in files; neither pointer is owned.
    bool active = true;
    // Both pointers stay null until the dialog sets them.
    hgeParticleSystem* particleSystem = nullptr;
    hgeSprite* selectSprite = nullptr;
};

constexpr auto XmlMembers(const TTransitionGlobalMap*) {
    using T = TTransitionGlobalMap;
    // Leaves out active and the two pointers, since the map dialog sets those and they must not
    // come from a file.
    return XmlMemberList{
        XmlOptional("particle", &T::particle),           XmlOptional("position", &T::position),
        XmlOptional("click_radius", &T::click_radius),   XmlOptional("dst_room", &T::dst_room),
        XmlOptional("sprite_select", &T::sprite_select), XmlOptional("sprite_position", &T::sprite_position)};
}
// Applies to entries of a transitions list only. The single transition inside a TGlobalMapSub goes
// by the member name given in that record's own list.
constexpr const char* XmlItemName(const TTransitionGlobalMap*) {
    return "tranisition";
}

struct TGlobalMapSub {
    std::string name;
    // This number, start_game and n start at -1, so a value the file leaves out can be told from a
    // stated 0.
    int sub_location = -1;
    int start_game = -1;
    std::string default_name_desc;
    int n = -1;
    // The three states share one type and are told apart by member name alone. Each is optional,
    // and so are the sprite and font inside it, so a state may arrive with no names to resolve.
    TStateGlobalSub state_general;
    TStateGlobalSub state_over;
    TStateGlobalSub state_inactive;
    hgeVector position;
    hgeVector text_position;
    TRECT rect;
    std::string disable_caption;
    std::string disable_text;
    std::string finish_caption;
    std::string finish_text;
    // Held by value, so every entry carries a transition even when the file gives none; dst_room
    // is then still -1.
    TTransitionGlobalMap transition;

    // Set by the map dialog, never in files.
    bool available = false;
    // Starts true while available and finished start false: until the dialog decides otherwise, an
    // entry counts as visible but neither available nor finished.
    bool visible = true;
    bool finished = false;
};

constexpr auto XmlMembers(const TGlobalMapSub*) {
    using T = TGlobalMapSub;
    return XmlMemberList{XmlOptional("name", &T::name),
                         XmlOptional("sub_location", &T::sub_location),
                         XmlOptional("start_game", &T::start_game),
                         XmlOptional("default_name_desc", &T::default_name_desc),
                         XmlOptional("n", &T::n),
                         XmlOptional("state_general", &T::state_general),
                         XmlOptional("state_over", &T::state_over),
                         XmlOptional("state_inactive", &T::state_inactive),
                         XmlOptional("position", &T::position),
                         XmlOptional("text_position", &T::text_position),
                         XmlOptional("rect", &T::rect),
                         XmlOptional("disable_caption", &T::disable_caption),
                         XmlOptional("disable_text", &T::disable_text),
                         XmlOptional("finish_caption", &T::finish_caption),
                         XmlOptional("finish_text", &T::finish_text),
                         XmlOptional("transition", &T::transition)};
}
constexpr const char* XmlItemName(const TGlobalMapSub*) {
    return "sub";
}

// A room can be read alone, through its own load method, or as one entry of
// TGlobalRoomDesc::Rooms. The member bindings are the same either way; only the enclosing element
// differs.
struct TGlobalMapDesc {
    int room_id = -1;
    std::vector<TTransitionGlobalMap> transitions;
    std::string map_desc;
    std::string back_sprite;
    std::vector<TGlobalMapSub> location;

    // Reads "Room" from path, disk first; false with this record untouched on failure.
    [[nodiscard]] bool LoadGlobalMapLocations(const char* path);
};

constexpr auto XmlMembers(const TGlobalMapDesc*) {
    using T = TGlobalMapDesc;
    return XmlMemberList{XmlOptional("room_id", &T::room_id), XmlOptional("transitions", &T::transitions),
                         XmlOptional("map_desc", &T::map_desc), XmlOptional("back_sprite", &T::back_sprite),
                         XmlOptional("location", &T::location)};
}
// Names a room inside the Rooms list. It differs in letter case from the root "Room" that
// LoadGlobalMapLocations passes, and XML names are case-sensitive, so the two can't be exchanged.
constexpr const char* XmlItemName(const TGlobalMapDesc*) {
    return "room";
}

struct TGlobalRoomDesc {
    std::vector<TGlobalMapDesc> Rooms;

    // Reads "map" from path, disk first; false with this record untouched on failure.
    [[nodiscard]] bool LoadGlobalRooms(const char* path);
};

constexpr auto XmlMembers(const TGlobalRoomDesc*) {
    using T = TGlobalRoomDesc;
    return XmlMemberList{XmlOptional("Rooms", &T::Rooms)};
}

// One record type serves all four lists of TGlobalMapAdvanced. Only the level bounds are required;
// picture, position and text may each be left out.
struct TElementGlobalMap {
    int min_level = 0;
    int max_level = 0;
    std::string back_spt;
    // An entry without a position therefore stays out of sight instead of appearing at the corner
    // (0, 0).
    hgeVector pos{-1000.0f, -1000.0f};  // off the screen
    std::string text;
};

constexpr auto XmlMembers(const TElementGlobalMap*) {
    using T = TElementGlobalMap;
    return XmlMemberList{XmlRequired("min_level", &T::min_level), XmlRequired("max_level", &T::max_level),
                         XmlOptional("back_spt", &T::back_spt), XmlOptional("pos", &T::pos),
                         XmlOptional("text", &T::text)};
}
constexpr const char* XmlItemName(const TElementGlobalMap*) {
    return "element";
}

struct TGlobalMapAdvanced {
    std::vector<TElementGlobalMap> BackGrounds;
    std::vector<TElementGlobalMap> Arrow_Pos;
    std::vector<TElementGlobalMap> Level_Text;
    std::vector<TElementGlobalMap> Movies;
};

constexpr auto XmlMembers(const TGlobalMapAdvanced*) {
    using T = TGlobalMapAdvanced;
    // All four lists are required, unlike the optional lists of the room records. They share one
    // type and the entry tag "element", so only the list names separate them, and crossing two
    // pointers here would still compile.
    return XmlMemberList{XmlRequired("BackGrounds", &T::BackGrounds), XmlRequired("Arrow_Pos", &T::Arrow_Pos),
                         XmlRequired("Level_Text", &T::Level_Text), XmlRequired("Movies", &T::Movies)};
}

struct TLevelSprite {
    std::string spt_name;
    hgeVector coord;

    // Absent from the binding list below, so it stays null until run-time code sets it. Copies of
    // the record share the same sprite.
    hgeSprite* sprite = nullptr;  // loaded at run time, not owned
};

constexpr auto XmlMembers(const TLevelSprite*) {
    using T = TLevelSprite;
    return XmlMemberList{XmlRequired("spt_name", &T::spt_name), XmlRequired("coord", &T::coord)};
}
constexpr const char* XmlItemName(const TLevelSprite*) {
    return "level_sprite";
}

struct TMapLevelSprites {
    std::vector<TLevelSprite> map_level_sprites_array;
};

constexpr auto XmlMembers(const TMapLevelSprites*) {
    using T = TMapLevelSprites;
    // The nesting is two levels deep: the array's own element holds "level_sprite" entries, and
    // each of those has to give both spt_name and coord.
    return XmlMemberList{XmlRequired("map_level_sprites_array", &T::map_level_sprites_array)};
}
