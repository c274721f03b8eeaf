// Everything a player has achieved: the progress record of a profile, kept in the ".save"
// beside the ".prf".
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/inventory_item_store.h"
#include "scenes/location_state.h"

// The entries the player has earned on one page of the notebook.
struct TNotePadPageState {
    int32_t page = -1;
    std::set<int32_t> numbers;

    bool operator==(const TNotePadPageState&) const = default;
};

struct TNotePadState {
    std::vector<TNotePadPageState> notePadPages;

    bool operator==(const TNotePadState&) const = default;
};

struct TNotePadEntry {
    int32_t valueA = -1;
    int32_t valueB = -1;
    uint8_t entryFlag = 0;

    bool operator==(const TNotePadEntry&) const = default;
};

struct TPlacedItem {
    std::string itemName;
    float x = 0.0f;
    float y = 0.0f;
    int32_t itemValue = 0;

    bool operator==(const TPlacedItem&) const = default;
};

using StringSet = std::set<std::string>;

struct TProfileProgress {
    // The location's item store, made with its defaults and that key when missing.
    CInventoryItemStore& GetItemStore(int location);
    // Between two locations: everything back to a new record's values except what the
    // player keeps for the whole game (the lock check box, free play, help pages, notepad,
    // global objects, achievements, the second kept flag and the score).
    void ResetForNextLocation();
    // The saved state of sub-location n; null when none is saved.
    [[nodiscard]] TLocationState* FindLocationState(int n);
    [[nodiscard]] const TLocationState* FindLocationState(int n) const;

    uint8_t lockButtonChecked = 0;
    std::string currentLevelName;
    uint8_t gameMapEnabled = 0;
    std::string previousLevelName;
    uint8_t gameFinished = 0;
    StringSet mapVisitKeys;
    StringSet extraKeys;
    std::map<std::string, StringSet> taskActions;
    uint8_t paletteEnabled = 0;
    std::vector<int32_t> paletteItems;
    std::vector<int32_t> paletteItems2;
    int32_t currentPlayer = 0;
    int32_t player1Game = -1;
    int32_t player2Game = -1;
    uint8_t freePlayUnlocked = 0;
    LocationStateMap locationStates;
    std::vector<int32_t> helpPagesSeen;
    TNotePadState notePadState;
    std::vector<TNotePadEntry> notePadEntries;
    std::map<int32_t, StringSet> activatedObjects;
    std::map<int32_t, std::map<std::string, std::pair<int32_t, int32_t>>> iteratedObjects;
    std::map<int32_t, StringSet> acceptedObjects;
    std::map<std::string, StringSet> globalObjectsFound;
    StringSet achievements;
    StringSet promptsShown;
    std::map<std::string, int32_t> counters;
    StringSet dialogsShown;
    StringSet extraKeys2;
    uint8_t helpPagesInitialized = 0;
    std::vector<int32_t> hintSplashesShown;
    std::vector<std::string> tutorialsShown;
    uint8_t keptFlag2 = 0;
    int32_t currentLocation = 0;
    int32_t score = 0;
    std::map<int32_t, CInventoryItemStore> itemStores;
    StringSet foundObjectNames;
    std::map<std::string, uint8_t> objectFlags;
    int32_t money = 0;
    float playTime = 0.0f;
    std::map<std::string, int32_t> purchases;
    std::vector<TPlacedItem> placedItems;
    uint8_t tutorialEnabled = 1;
    // The game-started flag: a finished game has led on to another.
    uint8_t endLevelFlag = 0;
    uint8_t progressFlagB = 0;
    uint8_t progressFlagC = 0;
    int32_t progressValue = 0;
    uint8_t inventoryFlag = 0;
    uint8_t progressFlagD = 0;
    int32_t notePadCurrentPage = 0;
    int32_t currentLevel = 0;

    bool operator==(const TProfileProgress&) const = default;
};

// The fields of the element records in the progress file, in file order.
template <class Io, class Page>
void VisitFields(Io& io, Page& page)
    requires std::is_same_v<std::remove_const_t<Page>, TNotePadPageState>
{
    io(page.page);
    io(page.numbers);
}

template <class Io, class Entry>
void VisitFields(Io& io, Entry& entry)
    requires std::is_same_v<std::remove_const_t<Entry>, TNotePadEntry>
{
    io(entry.valueA);
    io(entry.valueB);
    io(entry.entryFlag);
}

template <class Io, class Item>
void VisitFields(Io& io, Item& item)
    requires std::is_same_v<std::remove_const_t<Item>, TPlacedItem>
{
    io(item.itemName);
    io(item.x);
    io(item.y);
    io(item.itemValue);
}

// count2 is not saved: it reads back as 0.
template <class Io, class Item>
void VisitFields(Io& io, Item& item)
    requires std::is_same_v<std::remove_const_t<Item>, InventoryItem>
{
    io(item.name);
    io(item.count);
    io(item.value1);
    io(item.value2);
    io(item.value3);
}

template <class Io, class Store>
void VisitFields(Io& io, Store& store)
    requires std::is_same_v<std::remove_const_t<Store>, CInventoryItemStore>
{
    io(store.key);
    io(store.header1);
    io(store.header2);
    io(store.trailing1);
    io(store.trailing2);
    io(store.trailing3);
    io(store.items);
    io(store.groups);
}
