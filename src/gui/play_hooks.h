// What the inventory strip, the inventory panels and the palette ask of the play above the
// GUI: the world objects' descriptions and pictures, the current game and its record, the
// flights of found objects to the inventory, the current profile's item store and palette,
// and the hint engine. The floors that own these fill their members at start-up; a member
// left alone answers as if that floor had nothing to offer (no object, no game, no flight,
// no profile).
#pragma once

#include <string>
#include <vector>

// The special game kind whose scene swaps the inventory and the found objects.
inline constexpr int kRevertXoKind = 2;

class CInventoryItemStore;
class hgeSprite;
struct TGame;
struct THidingObjectDesc;

// Which flights to the inventory a question is about.
enum class FlightQuery {
    kNamed,        // a flight of the name in the current game or a live child game
    kNamedLanded,  // the same, having ended its movement but not collected yet
    kCurrentGame,  // any flight of the current game
    kAny,          // any flight of the current game or an open sub-game
};

// The current profile's painting palette: whether the player has one and the numbers of the
// collected brushes and paints.
struct PaletteCollection {
    bool enabled = false;
    std::vector<int> brushes;
    std::vector<int> paints;
};

struct PlayHooks {
    // The world-object manager: a description by object type, a picture of the location's
    // object resources, and the descriptions of the objects of every game field.
    const THidingObjectDesc* (*findObjectDesc)(const std::string& type) = [](const std::string&) {
        return static_cast<const THidingObjectDesc*>(nullptr);
    };
    hgeSprite* (*objectSprite)(const std::string& name) = [](const std::string&) {
        return static_cast<hgeSprite*>(nullptr);
    };
    void (*fieldObjectDescs)(std::vector<const THidingObjectDesc*>& out) = [](std::vector<const THidingObjectDesc*>&) {};
    // The game being played: its record, its special kind (-1 without a current game), the
    // count it requires of an object (false: no change), and the records of the child games
    // of the current record that have a live game.
    const TGame* (*currentGameRecord)() = [] { return static_cast<const TGame*>(nullptr); };
    int (*specialGameKind)() = [] { return -1; };
    bool (*requiredCount)(const THidingObjectDesc& object, int* count) = [](const THidingObjectDesc&, int*) {
        return false;
    };
    void (*liveChildGameRecords)(std::vector<const TGame*>& out) = [](std::vector<const TGame*>&) {};
    // The sub-game window's alpha (0 to 255).
    float (*subGameWindowAlpha)() = [] { return 0.0f; };
    bool (*hasFlight)(FlightQuery query, const std::string& name) = [](FlightQuery, const std::string&) {
        return false;
    };
    // The current profile: the item store of the current location, and the palette (false
    // without a profile).
    CInventoryItemStore* (*itemStore)() = [] { return static_cast<CInventoryItemStore*>(nullptr); };
    bool (*paletteCollection)(PaletteCollection& out) = [](PaletteCollection&) { return false; };
    // The hint engine's inputs: an element was taken in hand, two were combined into one.
    void (*inventoryObjectGiven)(const std::string& name) = [](const std::string&) {};
    void (*inventoryObjectsCombined)(const std::string& name) = [](const std::string&) {};
};

// Filled before the first frame; lives for the whole run.
extern PlayHooks g_playHooks;
