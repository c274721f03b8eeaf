/*
 * Finds, adds, removes and swaps items in one location's lists. The operations first resolve the
 * group through a List overload, then match names by a linear search from the front. AddItem may
 * create a group; the others return early on an unused one. A pointer or index from a lookup holds
 * until its list next changes.
 */
#include "core/inventory_item_store.h"

#include <algorithm>
#include <utility>

#include "core/globals.h"
#include "engine/hge.h"

namespace {

void LogRefused(const char* operation, const std::string& name, int group, const char* reason) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Inventory: %s of \"%s\" in group %d refused: %s", operation, name.c_str(), group, reason);
    }
}

// A template, so that a const list yields a const iterator and a mutable list one that can be
// written through.
template <class List>
auto FindIn(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&](const InventoryItem& item) { return item.name == name; });
}

}  // namespace

const InventoryItemList* CInventoryItemStore::List(int group) const {
    if (group == kMainList) {
        return &items;
    }
    const auto found = groups.find(group);
    return found == groups.end() ? nullptr : &found->second;
}

InventoryItemList* CInventoryItemStore::List(int group, bool create, const char* operation) {
    if (create && group != kMainList) {
        return &groups[group];
    }
    // Casting const away is sound here because this overload runs on a non-const store.
    auto* list = const_cast<InventoryItemList*>(std::as_const(*this).List(group));
    if (list == nullptr) {
        LogRefused(operation, "", group, "the group holds nothing");
    }
    return list;
}

const InventoryItem* CInventoryItemStore::FindInventoryItem(const std::string& name, int group, int* index) const {
    const InventoryItemList* list = List(group);
    if (list == nullptr) {
        return nullptr;
    }
    const auto found = FindIn(*list, name);
    if (found == list->end()) {
        return nullptr;
    }
    // Written on success alone: after a null result the caller's index still has its old value.
    if (index != nullptr) {
        *index = static_cast<int>(found - list->begin());
    }
    return &*found;
}

InventoryItem* CInventoryItemStore::FindInventoryItem(const std::string& name, int group, int* index) {
    return const_cast<InventoryItem*>(std::as_const(*this).FindInventoryItem(name, group, index));
}

bool CInventoryItemStore::AddItem(const std::string& name, int index, int count, int value, int group) {
    InventoryItemList* list = List(group, true, "AddItem");
    if (list == nullptr) {
        return false;
    }
    if (const auto held = FindIn(*list, name); held != list->end()) {
        // The held item also keeps its place and its value2; index and value play no part.
        ++held->count;
        return true;
    }
    InventoryItem item;
    item.name = name;
    item.count = count == -1 ? 1 : count;
    item.value2 = value;
    // With two items in the list, index 0 or 1 inserts before that item, while 2 or -1 appends.
    const bool inside = index >= 0 && static_cast<size_t>(index) < list->size();
    list->insert(inside ? list->begin() + index : list->end(), std::move(item));
    return true;
}

bool CInventoryItemStore::RemoveItem(const std::string& name, bool all, int group) {
    InventoryItemList* list = List(group, false, "RemoveItem");
    if (list == nullptr) {
        return false;
    }
    const auto held = FindIn(*list, name);
    if (held == list->end()) {
        return false;
    }
    // A count of 3 drops to 2 and the item stays; a count of 1 drops to 0 and it is erased.
    if (--held->count <= 0 || all) {
        list->erase(held);
    }
    return true;
}

bool CInventoryItemStore::RemoveItemInGroup(const std::string& name, int group) {
    return RemoveItem(name, true, group);
}

bool CInventoryItemStore::SwapItemTo(const std::string& name, int index, int group) {
    InventoryItemList* list = List(group, false, "SwapItemTo");
    if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size()) {
        return false;
    }
    // Refers to the slot, not to the item in it: moving A to index 2 in A, B, C gives C, B, A.
    InventoryItem& target = (*list)[static_cast<size_t>(index)];
    for (InventoryItem& item : *list) {
        if (item.name == name && &item != &target) {
            std::swap(item, target);
        }
    }
    return true;
}
