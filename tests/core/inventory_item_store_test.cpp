/*
 * Checks the add, remove, swap and find rules of CInventoryItemStore on a small fixed store. Each
 * row of the table test gets a fresh store from Sample, runs one operation on it, then compares
 * the returned bool and the text that Dump makes of one list, so a wrong order, count or leftover
 * item shows up as a difference between two strings. A second test covers what that text leaves
 * out: the value fields, the index a search gives back and the case of names.
 */
#include "core/inventory_item_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// "name:count" of every item of a list, or "none" for a group that does not exist.
std::string Dump(const CInventoryItemStore& store, int group) {
    // Group -1 is the main list in store.items; another number stays null until the lookup below
    // finds it. The lookup runs for -1 too, so a stray entry -1 in groups would take over the text
    // and fail the row.
    const InventoryItemList* list = group == -1 ? &store.items : nullptr;
    if (const auto found = store.groups.find(group); found != store.groups.end()) {
        list = &found->second;
    }
    // Null means the group does not exist, which differs from an empty list: that gives "". The
    // RemoveItemInGroup row relies on this, as group 4 must remain after its last item has gone.
    if (list == nullptr) {
        return "none";
    }
    std::string text;
    for (const InventoryItem& item : *list) {
        text += (text.empty() ? "" : " ") + item.name + ":" + std::to_string(item.count);
    }
    return text;
}

// Main list "a:1 b:3 c:1 d:1 e:1"; group 4 "x:2".
CInventoryItemStore Sample() {
    CInventoryItemStore store;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        store.AddItem(name, -1, -1, 0, -1);
    }
    // Adding a held name raises it by one whatever count is passed, so the 3 is written through
    // the found pointer.
    store.FindInventoryItem("b", -1)->count = 3;
    store.AddItem("x", -1, 2, 0, 4);
    return store;
}

TEST(InventoryItemStoreTest, AddRemoveCountAndGroupRules) {
    using Op = std::function<bool(CInventoryItemStore&)>;
    // The group is the list to dump, not always the one the operation works on: one row removes
    // "x" from the main list and dumps group 4 to show that its "x:2" is untouched. Rows that join
    // two calls with && return true only if both succeed.
    const struct {
        const char* what;
        Op op;
        bool result;
        int group;
        const char* list;
    } cases[] = {
        {"a held name gets one more, not the count", [](auto& s) { return s.AddItem("b", 0, 5, 0, -1); }, true, -1,
         "a:1 b:4 c:1 d:1 e:1"},
        {"a new name with count 0 is stored at 0", [](auto& s) { return s.AddItem("f", -1, 0, 0, -1); }, true, -1,
         "a:1 b:3 c:1 d:1 e:1 f:0"},
        {"count -1 means one", [](auto& s) { return s.AddItem("f", -1, -1, 0, -1); }, true, -1,
         "a:1 b:3 c:1 d:1 e:1 f:1"},
        {"index 2 inserts before the third item", [](auto& s) { return s.AddItem("f", 2, 1, 0, -1); }, true, -1,
         "a:1 b:3 f:1 c:1 d:1 e:1"},
        {"an index past the end appends", [](auto& s) { return s.AddItem("f", 7, 1, 0, -1); }, true, -1,
         "a:1 b:3 c:1 d:1 e:1 f:1"},
        {"any other count is stored as given", [](auto& s) { return s.AddItem("f", -1, -5, 0, -1); }, true, -1,
         "a:1 b:3 c:1 d:1 e:1 f:-5"},
        {"adding to an unused group creates it", [](auto& s) { return s.AddItem("y", -1, 1, 0, 9); }, true, 9, "y:1"},
        {"a number below -1 is a group like any other",
         [](auto& s) { return s.AddItem("y", -1, 1, 0, -2) && s.FindInventoryItem("y", -2) != nullptr; }, true, -2,
         "y:1"},
        {"removing one of three leaves two", [](auto& s) { return s.RemoveItem("b", false, -1); }, true, -1,
         "a:1 b:2 c:1 d:1 e:1"},
        {"removing all erases at once", [](auto& s) { return s.RemoveItem("b", true, -1); }, true, -1,
         "a:1 c:1 d:1 e:1"},
        {"the last one leaves the list", [](auto& s) { return s.RemoveItem("a", false, -1); }, true, -1,
         "b:3 c:1 d:1 e:1"},
        {"an item of count 0 goes on its first removal",
         [](auto& s) { return s.AddItem("f", -1, 0, 0, 4) && s.RemoveItem("f", false, 4); }, true, 4, "x:2"},
        {"RemoveItemInGroup takes the item whatever its count",
         [](auto& s) { return s.RemoveItemInGroup("x", 4); }, true, 4, ""},
        {"removing an unheld name changes nothing", [](auto& s) { return s.RemoveItem("z", false, -1); }, false, -1,
         "a:1 b:3 c:1 d:1 e:1"},
        {"removing from an unused group creates nothing", [](auto& s) { return s.RemoveItem("x", false, 5); }, false,
         5, "none"},
        {"the same name in another group is another item", [](auto& s) { return s.RemoveItem("x", false, -1); }, false,
         4, "x:2"},
        {"swap moves the item to index", [](auto& s) { return s.SwapItemTo("e", 1, -1); }, true, -1,
         "a:1 e:1 c:1 d:1 b:3"},
        {"swap to the list size does nothing", [](auto& s) { return s.SwapItemTo("e", 5, -1); }, false, -1,
         "a:1 b:3 c:1 d:1 e:1"},
        {"swap in an unused group does nothing", [](auto& s) { return s.SwapItemTo("x", 0, 6); }, false, 6, "none"},
        {"finding in an unused group creates nothing", [](auto& s) { return s.FindInventoryItem("x", 7) != nullptr; },
         false, 7, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CInventoryItemStore store = Sample();
        EXPECT_EQ(c.op(store), c.result);
        // Dump looks groups up with find and not with [], so the check itself cannot create the
        // group that a "none" row expects to be absent.
        EXPECT_EQ(Dump(store, c.group), c.list);
    }
}

TEST(InventoryItemStoreTest, NewItemsKeepTheirValueAndFindingGivesTheIndex) {
    CInventoryItemStore store = Sample();
    // Index 1 inserts before "b", giving a, f, b, c, d, e, so the search below must report 1.
    store.AddItem("f", 1, 2, 7, -1);
    int index = -1;
    const InventoryItem* item = store.FindInventoryItem("f", -1, &index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(item->value2, 7);
    EXPECT_EQ(item->count, 2);
    // The call passed just a count and value2; the other numbers of a new item start at 0.
    EXPECT_EQ(item->value1 + item->value3 + item->count2, 0);
    EXPECT_EQ(store.FindInventoryItem("F", -1), nullptr) << "names compare exactly";
}

}  // namespace
