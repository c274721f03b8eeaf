/*
 * Exercises the inventory strip and its two panel kinds, CInventory and CStaticInventory, with
 * scripted mouse input and direct calls. The game above the GUI is replaced by hooks in
 * g_playHooks that read the globals here, so a test changes the play by changing those globals. A
 * typical test loads the strip from in-memory files, describes its object types, puts items in the
 * store, adds them to the strip, runs frames and then compares drag state, elements or pixels. The
 * order matters: an element needs its description before it is added, and its count is read from
 * the store. SetUp resets the globals, which would otherwise carry over between tests.
 */
#include <map>
#include <string>
#include <vector>

#include "core/inventory_item_store.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/play_hooks.h"
#include "gui_fixture.h"
#include "services/media/particle_manager.h"

namespace {

// The play above the GUI as the strip sees it: descriptions by type, pictures of the
// splash layer's resources, one item store and one game record.
std::map<std::string, THidingObjectDesc> g_descs;
CInventoryItemStore g_store;
TGame g_record;
// While this is false the currentGameRecord hook returns null, so a test that needs a record must
// set it as well as fill g_record.
bool g_hasRecord = false;
// Names handed to the inventoryObjectsCombined hook, in call order, so a test can check both the
// result and that it was reported once.
std::vector<std::string> g_combined;

// Returns a reference into g_descs so that the caller can set further fields; std::map keeps it
// valid while other types are added. Describing a type again rewrites these three fields and
// leaves the rest, such as inventory_max_parts, as they were.
THidingObjectDesc& Describe(const std::string& type) {
    THidingObjectDesc& desc = g_descs[type];
    desc.type = type;
    desc.name_desc = type + "_name";
    desc.sprite_icon = "red";
    return desc;
}

// A strip at (100, 700) of three visible slots 20 apart: slot i (from `first`) covers
// x 100 + 20 i .. 116 + 20 i and y 700..716.
std::string StripControl(const std::string& kind, const std::string& keys = "",
                         const std::string& pos = R"(<pos x="100" y="700"/>)") {
    // The button ids 1 and 2 and the counter name must match the controls that SetUp writes to
    // strip.xml. The extra keys go in last, after the defaults.
    return "<ctrl><class_name>" + kind + "</class_name><name>inventory</name>" + pos + R"(
        <width>200</width><height>20</height><ext_path>strip.xml</ext_path><drugable>1</drugable>
        <horizontal>1</horizontal><width_segment>20</width_segment><max_visible>3</max_visible>
        <left_button_id>1</left_button_id><right_button_id>2</right_button_id>
        <template_text_id>counter</template_text_id>)" +
           keys + "</ctrl>";
}

// Fixture that installs the hooks and the strip's file, and offers helpers to load a strip and
// fill it.
class StripTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainFont();
        g_descs.clear();
        g_store = {};
        g_record = {};
        g_hasRecord = false;
        g_combined.clear();
        // Looks up with find rather than the index operator, so asking for an unknown type gives
        // null and does not create an empty description for it.
        g_playHooks.findObjectDesc = [](const std::string& type) -> const THidingObjectDesc* {
            const auto found = g_descs.find(type);
            return found != g_descs.end() ? &found->second : nullptr;
        };
        // Sprites are looked up in the layer that is current at the time of the call. An empty
        // name gives null, which is how a description without sprite_icon_back ends up with no
        // back picture.
        g_playHooks.objectSprite = [](const std::string& name) {
            CGuiLayer* layer = g_guiManager.Layer(g_guiManager.currentLayer);
            return layer != nullptr && layer->resources && !name.empty() ? layer->resources->GetSprite(name.c_str())
                                                                          : nullptr;
        };
        g_playHooks.itemStore = [] { return &g_store; };
        g_playHooks.currentGameRecord = []() -> const TGame* { return g_hasRecord ? &g_record : nullptr; };
        g_playHooks.inventoryObjectsCombined = [](const std::string& name) { g_combined.push_back(name); };
        // The two arrows stand well clear of the slots, so presses on elements do not reach them.
        // The counter is hidden because it is only the template for the counters of the elements.
        Files()["strip.xml"] = GuiFile(R"(
            <ctrl><type>Button</type><name>left</name><id>1</id><pos x="-60" y="0"/><width>16</width><height>16</height>
                <sprites><spt>blue</spt></sprites></ctrl>
            <ctrl><type>Button</type><name>right</name><id>2</id><pos x="300" y="0"/><width>16</width><height>16</height>
                <sprites><spt>blue</spt></sprites></ctrl>
            <ctrl><type>Text</type><name>counter</name><id>3</id><pos x="0" y="0"/><width>20</width><height>10</height>
                <visible>0</visible><font_name>fnt</font_name></ctrl>)");
    }

    // The class name in `kind` decides which control is built and T only how it is returned, so
    // the two must agree: a T that does not fit the control makes the cast return null.
    template <class T = CMultiElement>
    T* LoadStrip(const std::string& kind = "CMultiElement", const std::string& keys = "",
                 const std::string& pos = R"(<pos x="100" y="700"/>)") {
        EXPECT_TRUE(LoadSplash(GuiFile(StripControl(kind, keys, pos))));
        auto* strip = dynamic_cast<T*>(g_guiManager.FindGui(3, "inventory"));
        // Drops are collected in `fired`. Nothing answers them, so a drop counts as unhandled
        // unless the test sets drop_handled itself.
        Record(strip, {kGuiElementDropped});
        return strip;
    }

    // Each name described, held once in the store and added to the strip.
    static void Fill(CMultiElement* strip, const std::vector<std::string>& names) {
        // The description comes first, because AddElement adds nothing for a type without one. The
        // store item comes before the element because the element takes its count from there.
        for (const std::string& name : names) {
            Describe(name);
            g_store.AddItem(name, -1, 1, 0, CInventoryItemStore::kMainList);
            strip->AddElement(name, 1, -1, 0, false, false);
        }
    }
};

// ---- picking up and dropping ----

class PickDropTest : public StripTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The leading number is the frame, counted over all LayerFrames calls of the test. A click
        // is pressed in its frame and released in the next, so the click of frame 2 has picked up
        // "a" by the end of frame 3.
        return "2 click 105 705\n"   // pick up a
               "6 click 400 400\n"   // drop: not answered, back at once
               "10 click 125 705\n"  // pick up b
               "14 click 400 400\n";  // drop: answered, flies back
    }
};

TEST_F(PickDropTest, TheReleasePicksUpAndTheNextClickDrops) {
    auto* strip = LoadStrip();
    Fill(strip, {"a", "b"});
    LayerFrames(3);
    EXPECT_EQ(strip->drag_state, CMultiElement::kHeld);
    EXPECT_EQ(strip->GetSelectedName(), "a");
    EXPECT_TRUE(fired.empty()) << "the release that picks up does not drop";
    // Up to frame 7: the click of frame 6 has been released and the drop event sent. The element
    // stays in kDropped until the next update, which gives the game one chance to answer.
    LayerFrames(4);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(strip->drag_state, CMultiElement::kDropped);
    LayerFrames(1);
    EXPECT_EQ(strip->drag_state, CMultiElement::kIdle) << "an unanswered drop puts the element back at once";
    EXPECT_EQ(strip->held, -1);

    // Up to frame 14: "b" was picked up by the click of frame 10, and the second drop click is
    // pressed but not yet released.
    LayerFrames(6);
    EXPECT_EQ(strip->GetSelectedName(), "b");
    // Placed by hand, so that the flight home has a distance to cover, from (400, 400) to the slot
    // of "b" at x 120.
    strip->held_pos = {400, 400};
    LayerFrames(1);
    ASSERT_EQ(strip->drag_state, CMultiElement::kDropped);
    strip->drop_handled = true;  // after the event, before the next update: the game refuses the use
    LayerFrames(1);
    EXPECT_EQ(strip->drag_state, CMultiElement::kReturning);
    // The update that reads the answer also clears it, so one answer serves one drop and does not
    // leak into the next.
    EXPECT_FALSE(strip->drop_handled);
    LayerFrames(40);
    EXPECT_EQ(strip->drag_state, CMultiElement::kIdle);
    EXPECT_EQ(strip->held, -1);
    // The element "b" has index 1 and the strip is not scrolled: 100 + 20 * 1 = 120.
    EXPECT_EQ(strip->held_pos.x, 120.0f) << "back at its slot";
}

// A press on an element dragged out of the strip picks it up; letting go drops it there. A
// press that starts beside the elements drags nothing.
class StripDragTest : public StripTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // The second press, in frame 16, lands at x 90, 10 left of the first slot, so the move
        // over the scene that follows has nothing to carry.
        return "2 move 105 705\n3 down LBUTTON\n"   // press on a
               "5 move 108 706\n"                    // under the drag distance
               "7 move 200 500\n9 move 400 400\n"   // out over the scene
               "11 up LBUTTON\n"                     // let go: the drop
               "15 move 90 705\n16 down LBUTTON\n18 move 300 400\n20 up LBUTTON\n";
    }
};

// The inventory draws the carried element, and where it drew it last is where it lies at the
// drop: centred on the pointer, 400, 400.
TEST_F(StripDragTest, ADragOutOfTheStripCarriesTheElementToItsDrop) {
    auto* strip = LoadStrip<CInventory>("CInventory");
    Fill(strip, {"a", "b"});
    // The calls stop at frames 6, 10 and 11: after the move of 3 by 1 pixels, after the pointer
    // has reached (400, 400), and in the frame of the release.
    LayerFrames(6);
    EXPECT_EQ(strip->drag_state, CMultiElement::kIdle) << "a press that has hardly moved";
    LayerFrames(4);
    EXPECT_EQ(strip->drag_state, CMultiElement::kHeld);
    EXPECT_EQ(strip->GetSelectedName(), "a");
    EXPECT_TRUE(fired.empty()) << "carried while the button is held";
    LayerFrames(1);
    EXPECT_EQ(fired.size(), 1u) << "the release drops";
    ASSERT_EQ(strip->drag_state, CMultiElement::kDropped);
    // The position is the top left corner of the picture, so centring 16 pixels on 400 gives 400 -
    // 8 = 392.
    const hgeVector dropped = strip->GetCurrentElementPos();
    EXPECT_EQ(dropped.x, 400.0f - 8) << "the 16 by 16 element about the pointer";
    EXPECT_EQ(dropped.y, 400.0f - 8);
    // Up to frame 22, past the whole second press and release. The count of fired events must
    // still be 1, which shows that the press beside the elements did not drop anything either.
    LayerFrames(11);
    EXPECT_EQ(strip->drag_state, CMultiElement::kIdle);
    EXPECT_EQ(strip->held, -1) << "a press beside the elements drags none";
    EXPECT_EQ(fired.size(), 1u);
}

// The game puts an element in the hand while the button is held (a click in the scene).
class GuardTest : public StripTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "2 down LBUTTON\n"
               "4 up LBUTTON\n"
               "6 click 400 400\n";
    }
};

TEST_F(GuardTest, AnElementPutInTheHandSurvivesTheFirstRelease) {
    auto* strip = LoadStrip();
    Fill(strip, {"a", "b"});
    LayerFrames(2);
    // The button went down in frame 2 and is still held here. Without the guard its release in
    // frame 4 would count as the drop of an element the player has only just received.
    strip->PutElementInHand("b", {});
    EXPECT_TRUE(strip->pick_guard);
    // Up to frame 5: the release has used up the guard and the element is still in the hand, so
    // the click of frame 6 is the first that can drop it.
    LayerFrames(3);
    EXPECT_EQ(strip->drag_state, CMultiElement::kHeld);
    EXPECT_FALSE(strip->pick_guard);
    EXPECT_TRUE(fired.empty());
    LayerFrames(3);
    EXPECT_EQ(fired.size(), 1u) << "the next click drops";
    strip->PutElementInHand("missing", {});
    EXPECT_EQ(strip->drag_state, CMultiElement::kIdle) << "no element of that name";
}

// While a revert game is played its items are taken from the strip only below the game
// parameter max_visible_elements_rever_xo; without it (0) every item is taken, as every item
// is drawn.
class RevertPickTest : public StripTest {
protected:
    // g_gameParams outlives the test, so a limit left in it would change which items later tests
    // can take.
    void TearDown() override {
        g_gameParams.max_visible_elements_rever_xo = 0;
        StripTest::TearDown();
    }
    // Rests the mouse on the second slot, x 120 to 136, whose element has index 1.
    [[nodiscard]] std::string InputScript() const override { return "1 move 125 705\n"; }
};

TEST_F(RevertPickTest, ItemsAreTakenBelowTheLimitAndAllWithoutOne) {
    // Kind 2 is the revert game; the limit is compared only while it is played.
    g_playHooks.specialGameKind = [] { return 2; };
    auto* strip = LoadStrip();
    for (const char* name : {"a", "b"}) {
        Describe(name);
        g_store.AddItem(name, -1, 1, 2, CInventoryItemStore::kMainList);
        strip->AddElement(name, 1, -1, 0, false, false);
    }
    ASSERT_EQ(strip->GetElementCount(), 2);
    LayerFrames(2);
    const struct {
        int limit;
        bool taken;
    } cases[] = {{0, true}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        g_gameParams.max_visible_elements_rever_xo = c.limit;
        // Each case starts from an empty hand, because the case before may have left the element
        // held.
        strip->drag_state = CMultiElement::kIdle;
        strip->held = -1;
        // The script presses no button, so a remembered press makes the next update see a release
        // over the item, which is what picks it up.
        strip->button_was_down = true;  // the button let go over the second item
        LayerFrames(1);
        EXPECT_EQ(strip->drag_state == CMultiElement::kHeld, c.taken);
    }
}

// ---- counters and groups ----

TEST_F(StripTest, PartsCountersAndTheirDrag) {
    auto* strip = LoadStrip();
    Describe("lamp").inventory_max_parts = 3;
    Describe("cup");
    // With a maximum of 3 parts the counter reads "count/maximum" and the element can be dragged
    // only when complete. Without a maximum a single item shows no counter and several show "x"
    // and their number.
    const struct {
        const char* name;
        int count;
        const wchar_t* counter;
        bool draggable;
    } cases[] = {{"lamp", 1, L"1/3", false}, {"lamp", 3, L"3/3", true}, {"cup", 1, L"", true}, {"cup", 4, L"x4", true}};
    for (const auto& c : cases) {
        // Store and strip are both emptied, so the count comes from this case alone and element 0
        // is the one just added.
        g_store = {};
        g_store.AddItem(c.name, -1, c.count, 0, CInventoryItemStore::kMainList);
        strip->ClearElements();
        // The arguments are the same for every case; the differing counters come from the count
        // held in the store.
        strip->AddElement(c.name, 1, -1, 0, false, false);
        ASSERT_EQ(strip->GetElementCount(), 1) << c.name;
        EXPECT_EQ(strip->elements[0].layers[0].counter_text, c.counter) << c.name << " " << c.count;
        EXPECT_EQ(strip->elements[0].draggable, c.draggable) << c.name << " " << c.count;
    }
    strip->AddElement("unknown", 1, -1, 0, false, false);
    EXPECT_EQ(strip->GetElementCount(), 1) << "a name without a description adds nothing";
}

// An element whose count is set again takes a layer per count; its slot shows one count,
// the last. The counter's font lights one column per digit, each digit another: "2" the
// first of its three, "3" the second, "4" the third ("x" lights none).
TEST_F(StripTest, ARecountedElementShowsOnlyItsLastCount) {
    // Columns 0, 4 and 8 are white. The glyph cells are 3 wide, so "2" (0 to 2) is lit in its
    // first column, "3" (3 to 5) in its second, "4" (6 to 8) in its third, and "x" (9 to 11) stays
    // dark.
    Files()["digits.png"] = PngOf(12, 8, [](int x, int) { return x == 0 || x == 4 || x == 8 ? 0xFFFFFFFFu : 0u; });
    Files()["digits.fnt"] =
        "[HGEFONT]\nBitmap=digits.png\nChar=\"2\",0,0,3,8,0,0\nChar=\"3\",3,0,3,8,0,0\n"
        "Char=\"4\",6,0,3,8,0,0\nChar=\"x\",9,0,3,8,0,0\n";
    UseMainResources(R"(Font fnt { filename = "digits.fnt" })");
    // The count stands right of the 16-pixel picture, so no layer's picture covers another's count.
    auto* strip = LoadStrip("CMultiElement", "<text_delta_x>20</text_delta_x>", R"(<pos x="10" y="40"/>)");
    Describe("crystal");
    g_store.AddItem("crystal", -1, 2, 0, CInventoryItemStore::kMainList);
    strip->AddElement("crystal", 1, -1, 0, false, false);
    for (int count : {3, 4}) {
        // The store is changed first, since SetElementCount is not given the new number and the
        // strip shows the one in the store.
        g_store.FindInventoryItem("crystal", CInventoryItemStore::kMainList)->count = count;
        strip->SetElementCount("crystal", 0, 0, false);
    }
    Draw([&] { strip->Render(); });
    std::vector<int> lit;
    for (int x = 0; x < kSize; ++x) {
        // Row 44 runs through the middle of the 8-pixel glyphs, which start at the strip's y of
        // 40.
        if (Pixel(x, 44) == 0xFFFFFFFFu) {
            lit.push_back(x);
        }
    }
    // The count starts at 10 + 20 = 30, "x" takes 30 to 32 and "4" takes 33 to 35 with its last
    // column lit. A leftover "x2" would light 33 and a leftover "x3" 34.
    EXPECT_EQ(lit, std::vector<int>{35}) << "\"x4\" alone: its digit's lit column, 5 right of the count's place";
}

TEST_F(StripTest, TheLastPartBuildsTheGeneralObjectOnce) {
    auto* strip = LoadStrip();
    // The link is described from both sides: the whole lists its parts and each part names its
    // whole.
    Describe("vase").parts_names = {"shard1", "shard2"};
    Describe("shard1").general_object_name = "vase";
    Describe("shard2").general_object_name = "vase";
    g_store.AddItem("shard1", -1, 1, 0, CInventoryItemStore::kMainList);
    strip->AddElement("shard1", 1, -1, 0, false, false);
    ASSERT_EQ(strip->GetElementCount(), 1);
    EXPECT_EQ(strip->elements[0].group, "vase") << "a part of an incomplete object is not draggable";
    // With both shards in the store the next AddElement completes the vase: it takes the place of
    // the waiting shard in the strip and is entered in the store.
    g_store.AddItem("shard2", -1, 1, 0, CInventoryItemStore::kMainList);
    strip->AddElement("shard2", 1, -1, 0, false, false);
    ASSERT_EQ(strip->GetElementCount(), 1);
    EXPECT_EQ(strip->elements[0].name, "vase");
    EXPECT_TRUE(strip->elements[0].group.empty());
    ASSERT_NE(g_store.FindInventoryItem("vase", -1), nullptr);
    strip->AddElement("shard2", 1, -1, 0, false, false);
    EXPECT_EQ(strip->GetElementCount(), 1) << "the general object is added once";
}

TEST_F(StripTest, AGeneralObjectWithoutPartsAndNoStoreAddsItself) {
    auto* strip = LoadStrip();
    Describe("vase");
    Describe("shard").general_object_name = "vase";
    // There is no store to ask and "vase" lists no parts to wait for, so the shard is turned into
    // the general object straight away.
    g_playHooks.itemStore = []() -> CInventoryItemStore* { return nullptr; };
    strip->AddElement("shard", 1, -1, 0, false, false);
    ASSERT_EQ(strip->GetElementCount(), 1);
    EXPECT_EQ(strip->elements[0].name, "vase");
}

// ---- scrolling ----

TEST_F(StripTest, ScrollingIsRefusedWhileSlidingOrOutOfRange) {
    auto* strip = LoadStrip();
    // Five elements in three visible slots let `first` run from 0 to 2.
    Fill(strip, {"a", "b", "c", "d", "e"});
    strip->Scroll(-1);
    EXPECT_EQ(strip->first, 0);
    strip->Scroll(1);
    EXPECT_EQ(strip->first, 1);
    // The strip has already moved on by one, and the offset of one slot width, 20, is what still
    // has to slide away. While it is not 0 further steps are refused.
    EXPECT_EQ(strip->scroll_anim.x, 20.0f);
    strip->Scroll(1);
    EXPECT_EQ(strip->first, 1) << "refused while the last step slides";
    LayerFrames(10);
    EXPECT_EQ(strip->scroll_anim.x, 0.0f);
    strip->Scroll(1);
    EXPECT_EQ(strip->first, 2);
    EXPECT_EQ(strip->last_name, "c");
    // Slot 3 - 2 = 1 stands at 120, and the new step has only just begun, so its offset of 20 is
    // still added: 140.
    EXPECT_EQ(strip->GetElementScreenPos(3).x, 140.0f);
}

// A hint effect whose time is over is still drawn while it fades out where it stood: here,
// white squares living a second, 40 right of the first slot of a strip at (10, 40).
TEST_F(StripTest, AHintEffectFadingOutIsStillDrawn) {
    Files()["t/magic.xml"] = R"(<magic_particles><array>
        <particle><name>glow</name><dir>t/glow.ptc</dir></particle></array></magic_particles>)";
    // The emitter runs for 0.2 seconds but its particles live for a whole second, so there is
    // something left to draw after the hint has ended.
    Files()["t/glow.ptc"] = R"(magic_particles 1
folder t { emitter glow { image square 8 duration 0.2 rate 1000 life 1 1 speed 0 0 size 8 8 } })";
    // The particle manager is global: it is started before the declarations are loaded and shut
    // down at the end of the test.
    g_particleManager.Init();
    g_particleManager.LoadDeclarations("t/magic.xml");
    auto* strip = LoadStrip("CMultiElement", "<hint_particle>glow</hint_particle><hint_delta_x>40</hint_delta_x>",
                            R"(<pos x="10" y="40"/>)");
    Fill(strip, {"a"});
    // Only the first hint place points at an element, index 0; -1 leaves the second one without
    // any.
    strip->hint_index = {0, -1};
    strip->RestartHintEffects(true);
    // Short enough to last through one update and run out in the second, so the test reaches the
    // moment just after the hint's end.
    strip->hint_time = 0.1f;
    Draw([&] { strip->Render(); });  // places the effect at its slot
    strip->Update(kDt);
    ASSERT_GE(strip->hint_time, 0.0f);
    strip->Update(kDt);
    ASSERT_LT(strip->hint_time, 0.0f) << "the hint is over";
    Draw([&] { strip->Render(); });
    // The strip's x of 10 plus hint_delta_x of 40 gives 50, in the row of the strip's y, 40.
    ExpectProbes({{50, 40, 0xFFFFFFFF}});
    g_particleManager.Shutdown();
}

TEST_F(StripTest, MaxVisibleZeroReadsAsOne) {
    // This key follows the default of 3 in the same control, and the later one is expected to
    // count. A strip has at least one visible slot, so 0 is raised to 1.
    auto* strip = LoadStrip("CMultiElement", "<max_visible>0</max_visible>");
    EXPECT_EQ(strip->max_visible, 1);
}

// ---- the inventory panel ----

TEST_F(StripTest, ThePanelOpensWithTheFirstElementAndClosesWithTheLast) {
    auto* panel = LoadStrip<CInventory>("CInventory");
    Describe("a");
    EXPECT_EQ(panel->panel_state, CInventory::kClosed);
    LayerFrames(1);
    EXPECT_EQ(panel->panel_state, CInventory::kClosed);
    g_store.AddItem("a", -1, 1, 0, CInventoryItemStore::kMainList);
    // Refresh rebuilds the elements from the store; the panel's state follows only in the frames
    // after it.
    panel->Refresh(true);
    // The state is noted after every frame, so the passing states of opening and closing are
    // checked and not just the two ends.
    std::vector<int> states;
    for (int i = 0; i < 2; ++i) {
        LayerFrames(1);
        states.push_back(panel->panel_state);
    }
    g_store.RemoveItem("a", false, CInventoryItemStore::kMainList);
    panel->Refresh(true);
    for (int i = 0; i < 2; ++i) {
        LayerFrames(1);
        states.push_back(panel->panel_state);
    }
    EXPECT_EQ(states, (std::vector<int>{CInventory::kOpening, CInventory::kOpen, CInventory::kClosing,
                                        CInventory::kClosed}));
}

// A panel scrolled to its third of five items and then emptied (every item used) starts
// again at its first slot: its back arrow no longer shows a scroll that has nowhere to go.
TEST_F(StripTest, AnEmptiedPanelScrollsBackToItsStart) {
    auto* panel = LoadStrip<CInventory>("CInventory");
    Fill(panel, {"a", "b", "c", "d", "e"});
    // Set directly to the furthest scroll, 5 elements - 3 visible = 2, which avoids waiting for
    // two slides.
    panel->first = 2;
    LayerFrames(2);
    ASSERT_TRUE(panel->left_button->enable);
    // Emptying the store alone does not change the panel; its elements go with the Refresh below.
    g_store = {};
    panel->Refresh(true);
    LayerFrames(2);
    EXPECT_EQ(panel->first, 0);
    EXPECT_FALSE(panel->left_button->enable);
}

TEST_F(StripTest, RefreshShowsTheSubGameGroupOrTheMainList) {
    auto* panel = LoadStrip<CInventory>("CInventory");
    for (const char* name : {"a", "b", "c"}) {
        Describe(name);
    }
    g_store.AddItem("a", -1, 1, 0, CInventoryItemStore::kMainList);
    g_store.AddItem("b", -1, 1, 0, CInventoryItemStore::kMainList);
    g_store.AddItem("c", -1, 1, 0, 7);
    // With a record in a sub-game, Refresh(false) shows the store list numbered by the record's
    // `n`, here 7 and so "c". Refresh(true) shows the main list whatever the record says.
    g_hasRecord = true;
    g_record.n = 7;
    g_record.sub_game = true;
    panel->Refresh(false);
    ASSERT_EQ(panel->GetElementCount(), 1);
    EXPECT_EQ(panel->GetElementName(0), "c");
    panel->Refresh(true);
    ASSERT_EQ(panel->GetElementCount(), 2);
    EXPECT_EQ(panel->GetElementName(1), "b");
    // The hook hands out the address of g_record, so the new number takes effect at the next
    // Refresh.
    g_record.n = 8;
    panel->Refresh(false);
    EXPECT_EQ(panel->GetElementCount(), 0) << "a group never used shows nothing";
}

TEST_F(StripTest, CombiningFadesBothAndLeavesTheResult) {
    auto* panel = LoadStrip<CInventory>("CInventory");
    Fill(panel, {"a", "b"});
    Describe("ab");
    // Element 1 is given the looks of the result, then both elements start to fade. Once the fade
    // is over "a" and "b" are gone from strip and store, "ab" is in both, and the hook has been
    // told once.
    panel->SetElementDescFromObject("ab", 1);
    panel->StoreElementAlpha(0);
    panel->StoreElementAlpha(1);
    EXPECT_TRUE(panel->IsFading());
    LayerFrames(20);
    EXPECT_FALSE(panel->IsFading());
    ASSERT_EQ(panel->GetElementCount(), 1);
    EXPECT_EQ(panel->GetElementName(0), "ab");
    EXPECT_EQ(g_store.items.size(), 1u);
    EXPECT_EQ(g_store.items[0].name, "ab");
    EXPECT_EQ(g_combined, (std::vector<std::string>{"ab"}));
}

// ---- the static inventory ----

TEST_F(StripTest, AStaticSlotOfASpecialGameTakesTheBackOfTheFirstListedObject) {
    g_playHooks.specialGameKind = [] { return 1; };
    // The list is needed only while the layer loads. It is therefore set before LoadLayer and put
    // back before the panel is looked at.
    const std::vector<std::string> listed = g_gameParams.match3_elements_objects_inventory;
    g_gameParams.match3_elements_objects_inventory = {"plain", "key"};
    // Both objects claim slot 0. "plain" comes first in the list and has no back picture, so the
    // slot gets none, although "key" could offer one.
    Describe("plain").inventory_slot = 0;
    THidingObjectDesc& key = Describe("key");
    key.inventory_slot = 0;
    key.sprite_icon_back = "blue";
    Files()["Data/Gui/Hiding/main.xml"] = GuiFile(StripControl("CStaticInventory", "<reserve_elements>1</reserve_elements>"));
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    auto* panel = dynamic_cast<CStaticInventory*>(g_guiManager.FindGui(2, "inventory"));
    g_gameParams.match3_elements_objects_inventory = listed;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetElementCount(), 1);
    EXPECT_EQ(panel->elements[0].back_sprite, nullptr) << "the first listed object of the slot has no back picture";
}

TEST_F(StripTest, StaticSlotsFillFromTheBottomAndTakeOnlyWhenComplete) {
    g_playHooks.specialGameKind = [] { return 0; };
    // In an ordinary game, kind 0, the objects for the slots come from this hook and not from a
    // list in the game parameters.
    g_playHooks.fieldObjectDescs = [](std::vector<const THidingObjectDesc*>& out) {
        out.push_back(&g_descs["key"]);
    };
    THidingObjectDesc& key = Describe("key");
    key.inventory_slot = 1;
    key.inventory_need_cnt = 4;
    key.sprite_icon_back = "blue";
    Files()["Data/Gui/Hiding/main.xml"] = GuiFile(StripControl("CStaticInventory", "<reserve_elements>3</reserve_elements>"));
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    auto* panel = dynamic_cast<CStaticInventory*>(g_guiManager.FindGui(2, "inventory"));
    ASSERT_NE(panel, nullptr);
    // The three reserved elements exist from loading on, before any item is collected. Only slot
    // 1, claimed by "key", has a back picture.
    ASSERT_EQ(panel->GetElementCount(), 3);
    EXPECT_NE(panel->elements[1].back_sprite, nullptr);
    EXPECT_EQ(panel->elements[0].back_sprite, nullptr);
    g_store.AddItem("key", -1, 1, 0, CInventoryItemStore::kMainList);
    panel->AddElement("key", 1, 1, 0, false, false);
    ASSERT_EQ(panel->GetElementCount(), 3) << "the slot's reserved element is replaced";
    EXPECT_EQ(panel->GetElementName(1), "key");
    // One of the four needed: 1 / 4 * 100 = 25. The value is worked out from the store at each
    // call, so raising the count below is enough to reach 100.
    EXPECT_FLOAT_EQ(panel->ElementValue(1), 25.0f);
    EXPECT_FALSE(panel->CanTake(1));
    g_store.items[0].count = 4;
    EXPECT_FLOAT_EQ(panel->ElementValue(1), 100.0f);
    EXPECT_TRUE(panel->CanTake(1));
    // There are three elements, so index 5 is out of range and is refused.
    EXPECT_FALSE(panel->CanTake(5));
    hgeVector slot;
    panel->PosByObject(slot, "key");
    EXPECT_EQ(slot.x, 120.0f);
}

// Entry i of the shift table; in a revert game (kind 2) entry i of its own table where it has one.
TEST_F(StripTest, ElementOffsetsComeFromTheShiftTables) {
    // Both tables belong to the global game parameters, so they are kept here and restored at the
    // end.
    const std::vector<hgeVector> shifts = g_gameParams.inventory_elements_shift;
    const std::vector<hgeVector> reverts = g_gameParams.inventory_elements_shift_revert_xo;
    g_gameParams.inventory_elements_shift = {{1.0f, 1.0f}, {2.0f, 2.0f}};
    g_gameParams.inventory_elements_shift_revert_xo = {{9.0f, 9.0f}};
    // Static, so that the hook's lambda can read it without a capture and stays valid after the
    // test body has ended.
    static int kind = 0;
    g_playHooks.specialGameKind = [] { return kind; };
    CInventory panel;
    const struct {
        int kind, i;
        hgeVector offset;
    } cases[] = {{0, 0, {1.0f, 1.0f}}, {0, 1, {2.0f, 2.0f}}, {0, 2, {}},
                 {2, 0, {9.0f, 9.0f}}, {2, 1, {2.0f, 2.0f}}, {2, -1, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " entry " << c.i);
        kind = c.kind;
        // Starts at a value no case expects, so a call that left it untouched would fail the cases
        // of a zero offset.
        hgeVector out(5.0f, 5.0f);
        panel.ElementOffset(c.i, out);
        EXPECT_EQ(out, c.offset);
    }
    g_gameParams.inventory_elements_shift = shifts;
    g_gameParams.inventory_elements_shift_revert_xo = reverts;
}

}  // namespace
