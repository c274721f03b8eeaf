// The flight of a found object's picture from the scene to its slot in the inventory strip.
// The item store of the current location changes when the flight starts, the strip when it
// lands.
#pragma once

#include <optional>
#include <string>

#include "core/engine/vector.h"
#include "core/inventory_item_store.h"
#include "services/media/sprite_effects.h"

class CBaseGame;
class hgeSprite;

// What a flight is asked besides the object's name.
struct FlightRequest {
    std::optional<hgeVector> start;  // where the picture sets off; none: the effect's own point
    int stateIndex = 0;
    bool useStateSprite = false;  // the picture of that state rather than the icon
    hgeSprite* sprite = nullptr;  // replaces the chosen picture
    std::optional<float> scale;   // the start scale; none: 1.4
    bool countFlying = false;     // with a sprite, the item counts as still flying until it lands
    bool countItem = true;        // the store and the strip count the item
    bool drawSprite = true;
    int group = CInventoryItemStore::kMainList;
    bool noFlight = false;         // the element goes straight into the player's hand
    hgeSprite* sprite2 = nullptr;  // replaces even the sprite above
    bool landingRefresh = false;   // the strip rebuilds only the main list when it lands
};

// One picture on its way; the effect's trail is released with the record.
struct FlyingObject {
    FlyingObject() = default;
    FlyingObject(const FlyingObject&) = delete;
    FlyingObject& operator=(const FlyingObject&) = delete;
    ~FlyingObject() { effect.Release(); }

    CScaleFadeEffect effect;
    hgeVector targetOffset;  // from the strip's position
    bool existingItem = false;
    bool countItem = false;
    bool landingRefresh = false;
    bool newItem = false;
    bool stopped = false;
    std::string type;  // empty for a flight given no start point
};

// Nothing for an empty name, an unknown object or a missing inventory strip. Without a
// picture or a game nothing flies, but the item store still counts the item.
void MoveToInventory(const std::string& name, CBaseGame* game, const FlightRequest& request = {});
