/*
 * Keeps the shop's rules over two sets of data: the items and garden fields read from XML, and the
 * player's progress, which callers pass in and which Buy and Place change. A unit goes from stock
 * to the bought count and from there to a placement, and Count works out what remains from these
 * numbers. CheckPlace must come right before Place: its answer holds an index into the placements,
 * which any change to that list makes stale.
 */
#include "dialogs/shop_catalogue.h"

#include <tinyxml.h>

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "engine/hge.h"
#include "scenes/profile_progress.h"
#include "services/media/polygon.h"

namespace {

// No entry means none bought.
int BoughtCount(const TProfileProgress& progress, const std::string& name) {
    const auto found = progress.purchases.find(name);
    return found != progress.purchases.end() ? found->second : 0;
}

// Counts placements in every field, so the stock limit holds for the garden as a whole.
int PlacedCount(const TProfileProgress& progress, const std::string& name) {
    return static_cast<int>(
        std::count_if(progress.placedItems.begin(), progress.placedItems.end(),
                      [&](const TPlacedItem& placed) { return placed.itemName == name; }));
}

// Corners run round from the top left: a 30 by 40 sprite at (10, 20) ends at (40, 60).
VMPolygon Rectangle(const hgeVector& at, const hgeSprite& sprite) {
    VMPolygon polygon;
    polygon.AddPoint(at);
    polygon.AddPoint({at.x + sprite.GetWidth(), at.y});
    polygon.AddPoint({at.x + sprite.GetWidth(), at.y + sprite.GetHeight()});
    polygon.AddPoint({at.x, at.y + sprite.GetHeight()});
    return polygon;
}

// Touching the border counts as inside: in a field from 0 to 800 a sprite 50 wide may stand at x =
// 750.
bool Inside(const TRECT& field, const hgeVector& at, const hgeSprite& sprite) {
    return static_cast<float>(field.left) <= at.x && static_cast<float>(field.top) <= at.y &&
           at.x + sprite.GetWidth() <= static_cast<float>(field.right) &&
           at.y + sprite.GetHeight() <= static_cast<float>(field.bottom);
}

}  // namespace

bool CShopCatalogue::LoadItems(const char* listPath, hgeResourceManager& resources) {
    // Ends the life of every ShopItem pointer handed out before, including those that list
    // elements carry.
    items.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, listPath, "Objects", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    for (const TiXmlElement* object = root->FirstChildElement("Object"); object != nullptr;
         object = object->NextSiblingElement("Object")) {
        if (object->GetText() != nullptr) {
            LoadItem(object->GetText(), resources);
        }
    }
    return true;
}

void CShopCatalogue::LoadItem(const char* path, hgeResourceManager& resources) {
    ShopItem item;
    // An item that cannot be used is left out and the rest of the list still loads.
    if (!LoadXmlWithPackFallback(path, nullptr, &item.desc, XmlSource::kVfsOnly) || !item.desc.IsUsable()) {
        return;
    }
    item.sprite = resources.GetSprite(item.desc.sprite.c_str());
    item.icon = resources.GetSprite(item.desc.sprite_icon.c_str());
    if (item.sprite != nullptr && item.icon != nullptr) {
        // A map keeps its entries at fixed addresses as others are added, which lets callers hold
        // pointers to them.
        items[item.desc.name] = item;
    }
}

bool CShopCatalogue::LoadGarden(const char* path) {
    fields.clear();
    TGardenDesc garden;
    if (!LoadXmlWithPackFallback(path, "garden", &garden)) {
        return false;
    }
    fields = std::move(garden.fields);
    return true;
}

const ShopItem* CShopCatalogue::Find(const std::string& name) const {
    const auto found = items.find(name);
    return found != items.end() ? &found->second : nullptr;
}

int CShopCatalogue::Count(const ShopItem& item, int mode, const TProfileProgress* progress) const {
    if (progress == nullptr) {
        return 0;
    }
    const std::string& name = item.desc.name;
    if (mode == kGardenMode) {
        return BoughtCount(*progress, name);
    }
    // With a stock of 5, 2 placed and 1 bought, 2 are left. Placing an item moves one from bought
    // to placed and leaves this result as it was.
    return item.desc.shop_cnt - PlacedCount(*progress, name) - BoughtCount(*progress, name);
}

bool CShopCatalogue::Buy(const ShopItem& item, TProfileProgress& progress) const {
    // Both tests come before any change, so a refusal leaves the progress untouched.
    if (progress.money < item.desc.price || Count(item, kShopMode, &progress) <= 0) {
        g_hge->System_Log("Shop: '%s' not bought: price %d, money %d, %d left to buy", item.desc.name.c_str(),
                          item.desc.price, progress.money, Count(item, kShopMode, &progress));
        return false;
    }
    progress.purchases[item.desc.name] += 1;
    progress.money -= item.desc.price;
    return true;
}

const TGardenField* CShopCatalogue::CurrentField() const {
    // Fields are matched by their number n, not by their index.
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [&](const TGardenField& field) { return field.n == fieldNumber; });
    return found != fields.end() ? &*found : nullptr;
}

PlaceCheck CShopCatalogue::CheckPlace(const ShopItem& item, const hgeVector& position,
                                      const TProfileProgress& progress) const {
    const TGardenField* field = CurrentField();
    if (item.sprite == nullptr || field == nullptr || !Inside(field->rect, position, *item.sprite)) {
        return {};
    }
    const bool killer = item.desc.name == kKillerName;
    const VMPolygon dragged = Rectangle(position, *item.sprite);
    hgeVector contact;
    for (size_t i = 0; i < progress.placedItems.size(); ++i) {
        const TPlacedItem& placed = progress.placedItems[i];
        const ShopItem* placedItem = Find(placed.itemName);
        // Placements in other fields, or of items the catalogue lacks, block nothing.
        if (placed.itemValue != fieldNumber || placedItem == nullptr || placedItem->sprite == nullptr) {
            continue;
        }
        if (PolygonsOverlap(Rectangle({placed.x, placed.y}, *placedItem->sprite), dragged, &contact, false)) {
            // The first overlap decides: it refuses an ordinary item, but is what the killer
            // needs. Over several placements the killer takes the earliest in the list.
            return killer ? PlaceCheck{true, static_cast<int>(i)} : PlaceCheck{};
        }
    }
    // Nothing lies underneath: right for an ordinary item, refused for the killer.
    return {!killer, -1};
}

void CShopCatalogue::Place(const ShopItem& item, const hgeVector& position, const PlaceCheck& check,
                           TProfileProgress& progress) const {
    const std::string& name = item.desc.name;
    if (name == kKillerName) {
        if (check.under >= 0 && check.under < static_cast<int>(progress.placedItems.size())) {
            // Given back before the erase, because the name is read from the placement itself.
            progress.purchases[progress.placedItems[check.under].itemName] += 1;
            progress.placedItems.erase(progress.placedItems.begin() + check.under);
        }
    } else {
        progress.placedItems.push_back({name, position.x, position.y, fieldNumber});
    }
    // The killer is used up as well. An entry that reaches zero is removed.
    if (--progress.purchases[name] <= 0) {
        progress.purchases.erase(name);
    }
}
