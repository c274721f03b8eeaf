// A location of the hidden-object play and the small documents around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/game_desc.h"
#include "data/records/global_map_desc.h"

struct TPromt {
    std::string token;
    std::string caption;
    std::string text;
    // The 50, 50 start matters only to a prompt built in code: position is a required key, so a
    // loaded prompt brings its own.
    hgeVector position{50.0f, 50.0f};
};

// The argument is unnamed and never read. Its type alone picks the overload, so a null pointer of
// the right type is enough.
constexpr auto XmlMembers(const TPromt*) {
    using T = TPromt;
    // Each string is a key of the file format and each member pointer is the field it is bound to.
    // A member can therefore be renamed alone, while changing a key stops existing files from
    // matching.
    return XmlMemberList{XmlRequired("token", &T::token), XmlRequired("caption", &T::caption),
                         XmlRequired("text", &T::text), XmlRequired("position", &T::position)};
}
// The record types of this header that are kept in vectors have such an overload; TLocation and
// TTaskStruct, which hold the lists, have none. The returned text belongs to the file format, so
// its spelling has to stay.
constexpr const char* XmlItemName(const TPromt*) {
    return "promt";
}

// Holds what the location file says about a block together with the data loaded from the files it
// names. Both are held by value, so copying a block also copies its rooms and prompts.
struct TPlayerBlockDesc {
    std::string Name;
    // FindLocationById matches this value, not the place in the vector. With blocks numbered 1 and
    // 0 in that order, a search for 0 returns the second one.
    int player_index = 0;
    std::string global_map;  // rooms file, loaded for blocks 0 and 1
    // Differs from promts below only in the case of the first letter: this is the file to load,
    // that is the loaded list.
    std::string Promts;      // prompt file
    int game_time = 0;
    std::vector<std::string> comics;
    std::vector<std::string> comics_end;
    std::string splash_title;
    std::string splash_desc;
    float splash_time = 0.0f;
    int Default_SubLocation = 0;
    int Default_Game = 0;
    int start_game = 0;

    // Loaded with the location, never in its file.
    TGlobalRoomDesc rooms;
    std::vector<TPromt> promts;
};

constexpr auto XmlMembers(const TPlayerBlockDesc*) {
    using T = TPlayerBlockDesc;
    // Two keys are required; a block that omits the others keeps the initial values above. A
    // member added to the struct is not bound until it is listed here as well.
    return XmlMemberList{XmlRequired("Name", &T::Name),
                         XmlRequired("player_index", &T::player_index),
                         XmlOptional("global_map", &T::global_map),
                         XmlOptional("Promts", &T::Promts),
                         XmlOptional("game_time", &T::game_time),
                         XmlOptional("comics", &T::comics),
                         XmlOptional("comics_end", &T::comics_end),
                         XmlOptional("splash_title", &T::splash_title),
                         XmlOptional("splash_desc", &T::splash_desc),
                         XmlOptional("splash_time", &T::splash_time),
                         XmlOptional("Default_SubLocation", &T::Default_SubLocation),
                         XmlOptional("Default_Game", &T::Default_Game),
                         XmlOptional("start_game", &T::start_game)};
}
constexpr const char* XmlItemName(const TPlayerBlockDesc*) {
    return "block";
}

// The first block whose player_index is index; null when none has it.
[[nodiscard]] const TPlayerBlockDesc* FindLocationById(const std::vector<TPlayerBlockDesc>& blocks,
                                                       int index);

struct TSubLocation {
    // FindSubLocation compares this number, not the index in the vector. Starting at -1 keeps a
    // record that has no number yet from answering a search for 0.
    int n = -1;
    int player_index = 0;
    // The file's value lasts only while enable_dependes is empty; otherwise
    // DisableDependentSubLocations replaces it with false.
    bool enable_default = true;
    // A non-empty list is the whole test for locking. For example, {2, 5} with enable_default true
    // ends as enable_default false and locked 1, while an empty list leaves both as they were.
    std::vector<int> enable_dependes;
    std::vector<std::string> enable_work_dependes;
    std::vector<TGame> Games;
    std::string game_data;

    // Set by the hidden-object controller before the sub-location's state is captured.
    uint8_t enteredFlag = 0;
    uint8_t enteredFlag2 = 0;
    // Run-time, not in the file: 1 while the sub-location waits for those it depends on.
    int locked = 0;
};

constexpr auto XmlMembers(const TSubLocation*) {
    using T = TSubLocation;
    // The entered flags and locked are not bound, so they start at 0 in a new record and change
    // only when code sets them.
    return XmlMemberList{XmlRequired("n", &T::n),
                         XmlOptional("player_index", &T::player_index),
                         XmlOptional("enable_default", &T::enable_default),
                         XmlOptional("enable_dependes", &T::enable_dependes),
                         XmlOptional("enable_work_dependes", &T::enable_work_dependes),
                         XmlOptional("Games", &T::Games),
                         XmlOptional("game_data", &T::game_data)};
}
constexpr const char* XmlItemName(const TSubLocation*) {
    return "SubLocation";
}

// Owns its blocks and sub-locations by value, so pointers found in them must not outlive it.
// DisableDependentSubLocations has to run after the file is read, since reading sets
// enable_default, and before any saved progress is applied, since it locks dependent sub-locations
// again each time it is called.
struct TLocation {
    std::string TechName;
    std::string Resources;
    std::string LevelSpritesPath;
    std::vector<std::string> MusicArray;
    std::vector<TPlayerBlockDesc> Players_Desc_Blocks;
    std::vector<TSubLocation> Location;

    // The first sub-location numbered n; null when none is.
    [[nodiscard]] const TSubLocation* FindSubLocation(int n) const;
    // Sub-locations waiting for others start disabled and locked, whatever the file says.
    void DisableDependentSubLocations();
};

constexpr auto XmlMembers(const TLocation*) {
    using T = TLocation;
    // Both record lists are required keys, whereas a location may leave out its music and its
    // sprite path.
    return XmlMemberList{XmlRequired("TechName", &T::TechName),
                         XmlRequired("Resources", &T::Resources),
                         XmlOptional("LevelSpritesPath", &T::LevelSpritesPath),
                         XmlOptional("MusicArray", &T::MusicArray),
                         XmlRequired("Players_Desc_Blocks", &T::Players_Desc_Blocks),
                         XmlRequired("Location", &T::Location)};
}

struct TTask {
    std::string name;
    std::vector<std::string> sub_actions;
};

constexpr auto XmlMembers(const TTask*) {
    using T = TTask;
    // Nothing is required, so a task entry may arrive with an empty name, no sub-actions, or both.
    return XmlMemberList{XmlOptional("name", &T::name), XmlOptional("sub_actions", &T::sub_actions)};
}
constexpr const char* XmlItemName(const TTask*) {
    return "task";
}

struct TTaskStruct {
    std::vector<TTask> tasks;
};

constexpr auto XmlMembers(const TTaskStruct*) {
    using T = TTaskStruct;
    return XmlMemberList{XmlOptional("tasks", &T::tasks)};
}

struct TCirclesDesc {
    std::string Circle_Light1;
    std::string Circle_Light2;
    std::string Circle_Open;
    // Two min and max pairs follow, one for waiting and one for playing. The record does not
    // compare them, so the data has to keep each minimum at or below its maximum.
    float min_random_limit_wait = 0.0f;
    float max_random_limit_wait = 0.0f;
    float min_random_limit_play = 0.0f;
    float max_random_limit_play = 0.0f;
    hgeVector counters_delta;
    // The three position lists are bound independently, and nothing here ties their lengths
    // together. Code that walks them in parallel has to check each size.
    std::vector<hgeVector> Circles1_pos;
    std::vector<hgeVector> Circles2_pos;
    std::vector<hgeVector> Open_Pos;
};

constexpr auto XmlMembers(const TCirclesDesc*) {
    using T = TCirclesDesc;
    // The four limits are required, so their zero starts never stand in for a limit missing from a
    // file.
    return XmlMemberList{XmlRequired("Circle_Light1", &T::Circle_Light1),
                         XmlRequired("Circle_Light2", &T::Circle_Light2),
                         XmlRequired("Circle_Open", &T::Circle_Open),
                         XmlRequired("min_random_limit_wait", &T::min_random_limit_wait),
                         XmlRequired("max_random_limit_wait", &T::max_random_limit_wait),
                         XmlRequired("min_random_limit_play", &T::min_random_limit_play),
                         XmlRequired("max_random_limit_play", &T::max_random_limit_play),
                         XmlOptional("counters_delta", &T::counters_delta),
                         XmlOptional("Circles1_pos", &T::Circles1_pos),
                         XmlOptional("Circles2_pos", &T::Circles2_pos),
                         XmlOptional("Open_Pos", &T::Open_Pos)};
}

struct THistoryCommics {
    // The member shares its name with the container template; writing std:: in front of the type
    // keeps the two apart. The file key is the same word.
    std::vector<std::string> vector;
};

constexpr auto XmlMembers(const THistoryCommics*) {
    using T = THistoryCommics;
    return XmlMemberList{XmlRequired("vector", &T::vector)};
}

// The debug dump of the circle-puzzle game; written only.
struct TButtonsPlay {
    std::vector<std::string> array;
};

constexpr auto XmlMembers(const TButtonsPlay*) {
    using T = TButtonsPlay;
    // As the record is only written, marking the key required rejects no file; the entry still
    // ties the key to the member that supplies the text.
    return XmlMemberList{XmlRequired("array", &T::array)};
}
