/*
 * Drives CFindObject through the inventory strip, the mouse position and placed world objects,
 * checking how carried items combine, find a target, return to the strip and get hinted, and how
 * the dialog of a taken object opens and closes. A test sets the strip's drag fields and the
 * pointer by hand, calls one step of the controller, then reads the result back from the strip,
 * the globals or the object. The object records live in the global manager, so edits to them
 * outlast a test unless they are undone. The combine tests share a fixture for that, while others
 * restore the fields themselves.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "find_object_fixture.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/gui_layer.h"
#include "gui/inventory.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"

namespace {

// Returns the manager's own record, not a copy, so a write here reaches later lookups of the type.
// The lookup is dereferenced unchecked: the type must already be loaded.
THidingObjectDesc& DescOfType(const char* type) {
    return *g_worldObjectManager.FindObjectDescByType(type);
}

// The strip holds key and ring; key is carried and the mouse stands on ring.
class CombineTest : public FindObjectTest {
protected:
    // The base fixture runs first because the strip is used straight after it. Elements keep their
    // order of adding, so key has index 0 and ring index 1, which the tests rely on.
    void SetUp() override {
        FindObjectTest::SetUp();
        Strip()->AddElement("key", 1, -1, 0, false, true);
        Strip()->AddElement("ring", 1, -1, 0, false, true);
        ASSERT_EQ(Strip()->GetElementCount(), 2);
        Strip()->held = 0;
        Strip()->drag_state = CMultiElement::kDropped;
        const hgeVector ring = Strip()->GetElementScreenPos(1);
        // Four pixels in from the ring's position, so that the pointer lies inside the element and
        // not on its edge.
        g_hge->Input_SetMousePos(ring.x + 4.0f, ring.y + 4.0f);
    }
    // Undoes just the two combination fields of key and ring; a test that edits another field or
    // type has to restore it itself.
    void TearDown() override {
        for (const char* type : {"key", "ring"}) {
            DescOfType(type).inventory_combi.clear();
            DescOfType(type).combi_result.clear();
        }
        FindObjectTest::TearDown();
    }
};

}  // namespace

TEST_F(CombineTest, ItemsNamingEachOtherCombineIntoTheSecondsResultElseTheFirsts) {
    struct Case {
        const char* keyCombi;
        const char* ringCombi;
        const char* keyResult;
        const char* ringResult;
        const char* result;
    };
    // One item naming the other is enough, in either direction. In the first case both results are
    // set and the second item's "bare" wins; in the second the ring has none, so the key's "lamp"
    // is used.
    for (const Case c : {Case{"ring", "", "lamp", "bare", "bare"}, Case{"", "key", "lamp", "", "lamp"},
                         Case{"ring", "key", "lamp", "bare", "bare"}}) {
        SCOPED_TRACE(c.result);
        DescOfType("key").inventory_combi = c.keyCombi;
        DescOfType("ring").inventory_combi = c.ringCombi;
        DescOfType("key").combi_result = c.keyResult;
        DescOfType("ring").combi_result = c.ringResult;
        int a = 0;
        int b = 0;
        std::string result;
        ASSERT_TRUE(CFindObject::TryCombineInventoryItems(Strip(), &a, &b, &result));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 1);
        EXPECT_EQ(result, c.result);
    }
    // Runs on what the last case left behind: key and ring naming each other, with "bare" as the
    // result.
    find_->OnInventoryClick(Strip());
    EXPECT_TRUE(g_inventoryClicked);
    EXPECT_EQ(Strip()->replaced_name, "ring") << "the result takes the place of the item under the mouse";
    EXPECT_EQ(Strip()->result_name, "bare");
    EXPECT_TRUE(Strip()->fading.contains("key"));
    EXPECT_TRUE(Strip()->fading.contains("ring"));
    EXPECT_TRUE(g_selectedInventoryItem.empty());
}

TEST_F(CombineTest, ItemsThatDoNotNameEachOtherStayAndTheFirstIsHeld) {
    // Key names an item that is not under the mouse and ring names none, so the result set on ring
    // must not be enough to make a pair.
    DescOfType("key").inventory_combi = "lamp";
    DescOfType("ring").combi_result = "bare";
    int a = 0;
    int b = 0;
    // Starts non-empty so that the check below proves a failed attempt clears it.
    std::string result = "x";
    EXPECT_FALSE(CFindObject::TryCombineInventoryItems(Strip(), &a, &b, &result));
    EXPECT_TRUE(result.empty());
    find_->OnInventoryClick(Strip());
    EXPECT_TRUE(Strip()->replaced_name.empty());
    EXPECT_TRUE(Strip()->fading.empty());
    EXPECT_EQ(g_selectedInventoryItem, "key");
    g_hge->Input_SetMousePos(600.0f, 600.0f);
    EXPECT_FALSE(CFindObject::TryCombineInventoryItems(Strip(), &a, &b, &result));
    EXPECT_EQ(b, -1) << "nothing under the mouse";
}

// Key and ring would combine here, so it is the lock that stops them: the click turns the dropped
// state back into held and clears the handled flag.
TEST_F(CombineTest, LockedInventoryKeepsTheItemInTheHand) {
    DescOfType("key").inventory_combi = "ring";
    g_inventoryLocked = true;
    Strip()->drop_handled = true;
    find_->OnInventoryClick(Strip());
    // The lock is a global, so it is lifted as soon as the click is done.
    g_inventoryLocked = false;
    EXPECT_EQ(Strip()->drag_state, CMultiElement::kHeld);
    EXPECT_FALSE(Strip()->drop_handled);
    EXPECT_TRUE(Strip()->replaced_name.empty());
}

TEST_F(FindObjectTest, CarriedItemTargetsTheObjectThatTakesItUnderIt) {
    CWorldObject* key = Place("key", {100.0f, 100.0f});
    CWorldObject* ring = Place("ring", {300.0f, 100.0f});
    EXPECT_EQ(find_->FindDragTarget(key), key) << "nothing carried";
    Strip()->AddElement("lamp", 1, -1, 0, false, true);
    Strip()->held = 0;
    ring->GetCurrentState()->inventory_cast_obj = "lamp";
    // Both objects take the lamp, so the pointer's position has to decide between them.
    key->GetCurrentState()->inventory_cast_obj = "lamp";
    g_selectedInventoryItem = "lamp";
    g_hge->Input_SetMousePos(308.0f, 108.0f);
    EXPECT_EQ(find_->FindDragTarget(key), ring) << "the item held over the ring";
    CWorldObject* target = nullptr;
    EXPECT_FALSE(find_->FindDropTarget(&target)) << "not carried yet";
    // FindDragTarget already answered with the element index set, but FindDropTarget also wants
    // the strip in its held state.
    Strip()->drag_state = CMultiElement::kHeld;
    ASSERT_TRUE(find_->FindDropTarget(&target));
    EXPECT_EQ(target, ring);
    g_hge->Input_SetMousePos(600.0f, 600.0f);
    // With an item carried over empty ground the answer is null, not the object passed in as it is
    // when nothing is carried.
    EXPECT_EQ(find_->FindDragTarget(key), nullptr);
    EXPECT_FALSE(find_->FindDropTarget(&target));
}

// The key stands in state 0 and its state 2 takes the lamp. If state 1 plays by itself it is
// passed over, state 2 is reached and the item stays out; if state 1 waits for the player and
// takes nothing, the search ends there and the item goes back.
TEST_F(FindObjectTest, ItemGoesBackUnlessALaterStateStillTakesIt) {
    DescOfType("key").states.resize(3);
    DescOfType("key").states[2].inventory_cast_obj = "lamp";
    DescOfType("key").states[1].auto_play = true;
    CWorldObject* key = Place("key", {});
    struct Case {
        bool autoPlay;
        bool dropHandled;
    };
    // The first later state that waits for the player decides.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        DescOfType("key").states[1].auto_play = c.autoPlay;
        Strip()->drop_handled = false;
        find_->ReleaseItemIfUnused(key, "lamp");
        EXPECT_EQ(Strip()->drop_handled, c.dropHandled);
    }
    // The last case left the key's state 1 waiting, which alone would send the lamp back, so the
    // ring is what keeps it out now.
    DescOfType("ring").states.at(0).inventory_cast_obj = "lamp";
    Place("ring", {});
    Strip()->drop_handled = false;
    find_->ReleaseItemIfUnused(key, "lamp");
    EXPECT_FALSE(Strip()->drop_handled) << "the ring still takes it";
    DescOfType("ring").states.at(0).inventory_cast_obj.clear();
    DescOfType("key").states.resize(1);
}

TEST_F(CombineTest, CombinableItemsAreHintedOnceOnTheStrip) {
    EXPECT_FALSE(find_->HintCombinableItems(0)) << "no pair";
    // A one-sided naming is enough for a hint too, and the pair is reported in strip order
    // whichever item does the naming.
    DescOfType("ring").inventory_combi = "key";
    ASSERT_TRUE(find_->HintCombinableItems(0));
    EXPECT_EQ(Strip()->hint_index, (std::array<int, 2>{0, 1}));
    EXPECT_EQ(Strip()->hint_time, 3.0f);
    EXPECT_FALSE(find_->HintCombinableItems(0)) << "the strip's hint is in use";
}

// Every item is tried, not only the first: a pair behind an item that combines with nothing
// is still hinted.
TEST_F(CombineTest, APairBehindTheFirstItemIsHintedToo) {
    Strip()->AddElement("lamp", 1, -1, 0, false, true);
    ASSERT_EQ(Strip()->GetElementCount(), 3);
    // Ring at index 1 and lamp at index 2 form the pair, while key at index 0 has no partner.
    DescOfType("ring").inventory_combi = "lamp";
    ASSERT_TRUE(find_->HintCombinableItems(0));
    EXPECT_EQ(Strip()->hint_index, (std::array<int, 2>{1, 2}));
}

TEST_F(FindObjectTest, ObjectDialogButtonsCloseItUnlessItsEffectRuns) {
    CXDialog* dialog = GetObjectDialog();
    dialog->Show();
    dialog->effect_active = true;
    // Preset to the value the background handler does not write, so an ignored call can be told
    // from one that closed the dialog.
    find_->m_getObjectResult = false;
    find_->OnGetObjectButton2();
    EXPECT_FALSE(find_->m_getObjectResult) << "the opening effect still runs";
    dialog->effect_active = false;
    Strip()->drop_handled = true;
    find_->OnGetObjectButton2();
    EXPECT_TRUE(find_->m_getObjectResult) << "closed by its background";
    EXPECT_FALSE(Strip()->drop_handled);
    find_->OnGetObjectButton1();
    EXPECT_FALSE(find_->m_getObjectResult) << "closed by its button";
}

TEST_F(FindObjectTest, ObjectDialogShowsTheTakenObjectAtItsWindowPlace) {
    THidingObjectDesc& key = DescOfType("key");
    key.window_spt = "lamp2";
    key.window_spt_delta = {3.0f, 4.0f};
    key.on_get_title = "Key";
    key.on_get_desc = "An old key";
    CXDialog* dialog = GetObjectDialog();
    CBaseGui* image = dialog->FindChild("MainImage");
    ASSERT_NE(image, nullptr);
    CWorldObject* object = Place("key", {300.0f, 300.0f});
    // Cleared beforehand so that the check at the end shows the call itself marks the button as
    // already down.
    dialog->FindChild("MainBackGround")->mouse_was_down = false;
    find_->ShowObjectDialog(&key, object);
    EXPECT_TRUE(dialog->visible);
    const CGuiLayer* layer = dialog->ChildLayer();
    // The expected place adds the record's delta, the dialog's position and its child layer's
    // offset, where no layer counts as zero.
    const hgeVector place =
        hgeVector(3.0f, 4.0f) + dialog->pos + (layer != nullptr ? layer->offset : hgeVector());
    EXPECT_EQ(image->pos, place);
    EXPECT_EQ(image->CurrentSprite(), g_worldObjectManager.GetObjectSprite("lamp2"));
    EXPECT_EQ(object->GetPosition(), place) << "the object stands in the picture";
    EXPECT_FALSE(object->IsEnabled());
    EXPECT_EQ(dynamic_cast<CText*>(dialog->FindChild("title_desc"))->text, L"Key");
    EXPECT_EQ(dynamic_cast<CText*>(dialog->FindChild("text_desc"))->text, L"An old key");
    EXPECT_TRUE(dialog->FindChild("MainBackGround")->mouse_was_down) << "the opening click is not its own";
    // The record is shared with later tests, so the four fields set above are emptied again.
    key.window_spt.clear();
    key.window_spt_delta = {};
    key.on_get_title.clear();
    key.on_get_desc.clear();
}
