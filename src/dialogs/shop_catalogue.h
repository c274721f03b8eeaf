// The rules of the shop and its garden, apart from their drawing: the items on sale, how
// many of each can still be bought or placed, buying, and where an item may stand.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/shop_desc.h"

class hgeResourceManager;
class hgeSprite;
struct TProfileProgress;

struct ShopItem {
    TShopingObjectDesc desc;
    hgeSprite* sprite = nullptr;  // dragged and placed in the garden
    hgeSprite* icon = nullptr;    // shown in the list
};

enum ShopMode { kShopMode = 0, kGardenMode = 1 };

// The answer of the placing test: whether the item may be dropped, and for the item
// "killer" the index of the placement it removes (-1 for none).
struct PlaceCheck {
    bool allowed = false;
    int under = -1;
};

class CShopCatalogue {
public:
    static constexpr const char* kKillerName = "killer";

    // Reads the list root "Objects" of item file paths; each item needs a name, a sprite
    // name and both sprites in the resources. A later item of one name replaces the earlier.
    // False, with no items, for a missing list or another root.
    bool LoadItems(const char* listPath, hgeResourceManager& resources);
    // Root "garden"; without it there is no field and nothing can be placed.
    bool LoadGarden(const char* path);

    [[nodiscard]] const ShopItem* Find(const std::string& name) const;
    // How many can still be bought (shop mode) or placed (garden mode); 0 without progress.
    [[nodiscard]] int Count(const ShopItem& item, int mode, const TProfileProgress* progress) const;
    // Refuses, with a log line, when the money is short or none is left to buy.
    bool Buy(const ShopItem& item, TProfileProgress& progress) const;
    // The item's picture with its top left corner at position, in the current field.
    [[nodiscard]] PlaceCheck CheckPlace(const ShopItem& item, const hgeVector& position,
                                        const TProfileProgress& progress) const;
    // Places the item (or, for "killer", removes the placement under it and gives it back),
    // then takes one from the item's bought count. The check must have allowed it.
    void Place(const ShopItem& item, const hgeVector& position, const PlaceCheck& check,
               TProfileProgress& progress) const;
    // The current field's rectangle, null when the garden has no such field.
    [[nodiscard]] const TGardenField* CurrentField() const;

    std::map<std::string, ShopItem> items;
    std::vector<TGardenField> fields;
    int fieldNumber = 0;

private:
    void LoadItem(const char* path, hgeResourceManager& resources);
};
