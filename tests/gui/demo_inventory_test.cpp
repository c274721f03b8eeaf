#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/inventory_item_store.h"
#include "core/png_decoder.h"
#include "data/records/world_object_desc.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/play_hooks.h"
#include "gui_fixture.h"

namespace {

CInventoryItemStore g_demoStore;
THidingObjectDesc g_lamp;

std::string SnapshotPath() {
    return ::testing::TempDir() + "gui_demo_inventory.png";
}

// The sample game's hidden-object screen (its GUI file, with pictures of plain colours):
// the panel opens for the first item, the item is picked up and dropped, and the panel
// closes when the store is emptied. No scene shows this layer yet, so the test drives it.
class DemoInventoryTest : public GuiTest {
protected:
    void SetUp() override {
        setenv("KELMORA_SNAPSHOTS", ("6:" + SnapshotPath()).c_str(), 1);
        GuiTest::SetUp();
        for (const char* file : {"Data/Gui/Hiding/main.xml", "Data/Gui/Hiding/inventory.xml",
                                 "Data/Gui/Common/common.res", "Data/Gui/Common/ok_cancel.xml"}) {
            AddSampleFile(file);
        }
        for (const char* picture : {"dialog", "button", "button_hover", "button_pressed", "panel", "arrow_left",
                                    "arrow_right", "inventory_closed"}) {
            Files()[std::string("Data/Gui/Common/") + picture + ".png"] = Png(32, 32, 0xFF202020);
        }
        Files()["lamp.png"] = Png(48, 32, 0xFF00FF00);
        UseMainResources(R"(Texture tex_closed { filename = "Data/Gui/Common/inventory_closed.png" }
            Sprite spt_inventory_closed { texture = tex_closed rect = 0,0,32,32 }
            Texture tex_lamp { filename = "lamp.png" }
            Sprite spt_lamp { texture = tex_lamp rect = 0,0,48,32 })");
        g_demoStore = {};
        g_lamp = {};
        g_lamp.type = "lamp";
        g_lamp.sprite_icon = "spt_lamp";
        g_playHooks.findObjectDesc = [](const std::string& type) -> const THidingObjectDesc* {
            return type.starts_with("lamp") ? &g_lamp : nullptr;
        };
        g_playHooks.objectSprite = [](const std::string& name) { return g_resourceManager->GetSprite(name.c_str()); };
        g_playHooks.itemStore = [] { return &g_demoStore; };
    }
    void TearDown() override {
        GuiTest::TearDown();
        unsetenv("KELMORA_SNAPSHOTS");
    }
    [[nodiscard]] std::string InputScript() const override {
        return "3 click 80 55\n"   // the lamp's slot: picked up
               "8 click 100 110\n";  // dropped over the scene
    }
};

TEST_F(DemoInventoryTest, ThePanelOpensShowsTheItemAndCloses) {
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    // The test screen is 128 pixels square: the layer is moved so that the inventory's first
    // slot, at (256, 720), stands at (56, 40).
    g_guiManager.Layer(2)->offset = {-200.0f, -680.0f};
    auto* inventory = dynamic_cast<CInventory*>(g_guiManager.FindGui(2, "inventory"));
    ASSERT_NE(inventory, nullptr);
    Record(inventory, {kGuiElementDropped});
    g_demoStore.AddItem("lamp", -1, 1, 0, CInventoryItemStore::kMainList);
    inventory->Refresh(true);
    LayerFrames(2);
    EXPECT_EQ(inventory->panel_state, CInventory::kOpen);
    LayerFrames(2);
    EXPECT_EQ(inventory->GetSelectedName(), "lamp");
    LayerFrames(6);
    EXPECT_EQ(fired.size(), 1u);
    g_demoStore.RemoveItem("lamp", false, CInventoryItemStore::kMainList);
    inventory->Refresh(true);
    LayerFrames(2);
    EXPECT_EQ(inventory->panel_state, CInventory::kClosed);

    // The snapshot of frame 6 shows the lamp carried at the mouse (80, 55).
    std::ifstream file(SnapshotPath(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0;
    int height = 0;
    int colourType = 0;
    uint8_t* pixels = DecodePngImage(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()), &width, &height, &colourType);
    ASSERT_NE(pixels, nullptr);
    ASSERT_GT(width, 80);
    ASSERT_GT(height, 55);
    const int channels = colourType == 2 ? 3 : 4;
    const uint8_t* lamp = pixels + (static_cast<size_t>(55) * width + 80) * channels;
    EXPECT_EQ(lamp[1], 0xFF);
    EXPECT_EQ(lamp[0], 0x00);
    FreePngImage(pixels);
}

// Five items in a strip of three slots: only the shown three are drawn, never the item before
// the first shown (the help button stands there once the strip is scrolled) nor the one after
// the last shown. The sample's strip draws without a picture of its own that would cut the
// neighbours off.
struct StripProbe {
    int x;
    bool drawn;
    const char* what;
};

struct StripCase {
    int first;
    float layerX;  // moves the shown slots onto the 128-pixel test screen
    std::vector<StripProbe> probes;
};

class DemoStripScrolledTest : public DemoInventoryTest, public testing::WithParamInterface<StripCase> {
protected:
    [[nodiscard]] std::string InputScript() const override { return {}; }
};

TEST_P(DemoStripScrolledTest, OnlyTheShownSlotsDrawTheirItems) {
    ASSERT_TRUE(g_guiManager.LoadLayer(2));
    g_guiManager.Layer(2)->offset = {GetParam().layerX, -680.0f};
    auto* inventory = dynamic_cast<CInventory*>(g_guiManager.FindGui(2, "inventory"));
    ASSERT_NE(inventory, nullptr);
    for (const char* name : {"lamp0", "lamp1", "lamp2", "lamp3", "lamp4"}) {
        g_demoStore.AddItem(name, -1, 1, 0, CInventoryItemStore::kMainList);
    }
    inventory->Refresh(true);
    inventory->first = GetParam().first;
    LayerFrames(6);
    ASSERT_EQ(inventory->first, GetParam().first);
    std::ifstream file(SnapshotPath(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int width = 0;
    int height = 0;
    int colourType = 0;
    uint8_t* pixels = DecodePngImage(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()), &width, &height, &colourType);
    ASSERT_NE(pixels, nullptr);
    const int channels = colourType == 2 ? 3 : 4;
    for (const StripProbe& probe : GetParam().probes) {
        const uint8_t* p = pixels + (static_cast<size_t>(50) * width + probe.x) * channels;
        EXPECT_EQ(p[1] == 0xFF && p[0] == 0x00, probe.drawn) << probe.what;
    }
    FreePngImage(pixels);
}

// The first slot stands at x 256 of the layer, a slot is 64 wide, an item 48.
INSTANTIATE_TEST_SUITE_P(
    ScrolledAndFull, DemoStripScrolledTest,
    testing::Values(StripCase{2, -156.0f,
                              {{110, true, "the first shown item"},
                               {60, false, "the item before it"},
                               {10, false, "two before it"}}},
                    StripCase{0, -374.0f, {{20, true, "the last shown item"}, {84, false, "the item after it"}}}));

}  // namespace
