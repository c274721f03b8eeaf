// The inventory of one location of one profile: which objects the player holds and how many,
// in the main list or in numbered groups (the inventory of a sub-game, keyed by its game
// record's number). The profile's progress keeps one store per location; the inventory strip
// and panels draw from it, so it sits below both.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct InventoryItem {
    std::string name;  // the object type, compared exactly
    int32_t count = 1;
    int32_t count2 = 0;  // raised with count by the flight to the inventory; never saved
    int32_t value1 = 0;
    int32_t value2 = 0;  // the value given to AddItem: the strip shows the item for that game kind
    int32_t value3 = 0;

    bool operator==(const InventoryItem&) const = default;
};

using InventoryItemList = std::vector<InventoryItem>;

// In every operation group -1 names the main list and any other number the list of that group.
class CInventoryItemStore {
public:
    static constexpr int kMainList = -1;

    // The first item of that name in the list, its index in *index; null when the list (or
    // the group) is missing or holds none. Never creates a group.
    [[nodiscard]] InventoryItem* FindInventoryItem(const std::string& name, int group, int* index = nullptr);
    [[nodiscard]] const InventoryItem* FindInventoryItem(const std::string& name, int group,
                                                         int* index = nullptr) const;

    // An item already held gets one more, whatever count says. A new item takes count (1 for
    // -1) and value as value2, and goes before index, or at the end for an index outside the
    // list. The group's list is created when missing.
    bool AddItem(const std::string& name, int index, int count, int value, int group);
    // The first item of that name loses one; it leaves the list at 0 or below, or at once
    // with all. False when there is no such item.
    bool RemoveItem(const std::string& name, bool all, int group);
    // The item leaves the list whatever its count.
    bool RemoveItemInGroup(const std::string& name, int group);
    // Every item of that name, walked from the front, swaps places with the item at index;
    // nothing for an index outside the list.
    bool SwapItemTo(const std::string& name, int index, int group);

    bool operator==(const CInventoryItemStore&) const = default;

    int32_t key = 0;  // the location number, equal to its key in the progress
    int32_t header1 = -1;
    int32_t header2 = 0;
    InventoryItemList items;
    std::map<int32_t, InventoryItemList> groups;
    int32_t trailing1 = 0;
    int32_t trailing2 = 70;  // the location's emotion value
    int32_t trailing3 = -1;

private:
    // The list of a group; null (logged as naming the operation) for a group not used yet
    // unless create is set.
    InventoryItemList* List(int group, bool create, const char* operation);
    [[nodiscard]] const InventoryItemList* List(int group) const;
};
