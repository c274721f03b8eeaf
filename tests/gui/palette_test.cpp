/*
 * Checks the palette control: picking up a brush, dipping it in paint, putting it down, hit tests
 * and loading of incomplete files. The fixture supplies sprites, a game record and a collection
 * through hooks, and each test then loads the control from an in-memory description. A pick passes
 * through carried, dipped and put down back to nothing, and only the large form of the palette
 * allows it.
 */
#include <string>
#include <utility>

#include "data/records/game_desc.h"
#include "gui/gui_manager.h"
#include "gui/palette.h"
#include "gui/play_hooks.h"
#include "gui_fixture.h"

namespace {

// Brush 1 at (0, 0) and paint 5 at (100, 0) of the control at (200, 200), all 16 by 16;
// brush 2 is in the file but not collected, brush 9 is collected but not in the file.
constexpr const char* kPaletteFile = R"(<palette_desc>
    <Brushes>
        <element><type>1</type><mini_sprite>brush</mini_sprite><big_sprite>brush</big_sprite>
            <position_big><x>0</x><y>0</y></position_big>
            <paints><element><type>5</type><big_sprite>brush_blue</big_sprite></element></paints></element>
        <element><type>2</type><big_sprite>brush</big_sprite><position_big><x>40</x><y>0</y></position_big></element>
    </Brushes>
    <Paints>
        <element><type>5</type><big_sprite>paint</big_sprite><position_big><x>100</x><y>0</y></position_big></element>
    </Paints>
</palette_desc>)";

// The hook returns the address of this record, so a test can change palette_on after the palette
// has been loaded.
TGame g_paletteGame;

class PaletteTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainResources(R"(Texture tex_red { filename = "red.png" }
            Texture tex_blue { filename = "blue.png" }
            Sprite brush { texture = tex_red rect = 0,0,16,16 }
            Sprite brush_blue { texture = tex_blue rect = 0,0,16,16 }
            Sprite paint { texture = tex_blue rect = 0,0,16,16 })");
        g_paletteGame.palette_on = true;
        g_playHooks.currentGameRecord = [] { return static_cast<const TGame*>(&g_paletteGame); };
        // The player has the palette, brushes 9 and 1, and paint 5. Brush 9 comes first, so a
        // match by position instead of by type would go wrong.
        g_playHooks.paletteCollection = [](PaletteCollection& out) {
            out = {true, {9, 1}, {5}};
            return true;
        };
    }

    // The description must be in place before the layer is loaded, because the palette refers to
    // it by name.
    CXPalette* LoadPalette(const std::string& file) {
        Files()["pal.xml"] = file;
        EXPECT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Palette</type><name>pal</name><pos x="200" y="200"/>
            <palette_xml>pal.xml</palette_xml></ctrl>)")));
        return dynamic_cast<CXPalette*>(g_guiManager.FindGui(3, "pal"));
    }
};

// Picks brush 1 at (205, 205) (grab (5, 5), so the tip stands 15 left and 10 above the
// mouse); presses on the paint itself, where the tip misses it; dips with the tip on it;
// puts the brush down with the right button.
class PalettePickTest : public PaletteTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // At the third click the mouse is at (290, 195), outside the paint's square from (300,
        // 200) to (316, 216). That it still dips shows that the brush's tip is tested and not the
        // mouse.
        return "2 click 205 205\n"
               "5 click 305 205\n"
               "8 click 290 195\n"
               "11 down RBUTTON\n"
               "12 up RBUTTON\n";
    }
};

TEST_F(PalettePickTest, PickDipAndPutDown) {
    CXPalette* palette = LoadPalette(kPaletteFile);
    ASSERT_EQ(palette->desc.brushes.size(), 2u);
    // The steps end at frames 2, 5, 8 and 11, the frames of the presses: unlike the strip's
    // pick-up, the palette acts without waiting for the release.
    const struct {
        int frames;
        int state;
    } steps[] = {{2, CXPalette::kCarried}, {3, CXPalette::kCarried}, {3, CXPalette::kDipped}, {3, CXPalette::kPutDown}};
    for (const auto& step : steps) {
        LayerFrames(step.frames);
        EXPECT_EQ(palette->pick_state, step.state);
    }
    std::pair<int, int> selection{-1, -1};
    palette->GetSelection(selection);
    // Brush type 1 with paint type 5; the pair can still be read while the brush is being put
    // down.
    EXPECT_EQ(selection, std::make_pair(1, 5));
    LayerFrames(2);
    EXPECT_EQ(palette->pick_state, CXPalette::kNothing);
    selection = {-1, -1};
    palette->GetSelection(selection);
    EXPECT_EQ(selection, std::make_pair(-1, -1)) << "the selection is gone after the put-down";
}

TEST_F(PalettePickTest, TheSmallFormNeverPicks) {
    CXPalette* palette = LoadPalette(kPaletteFile);
    // Switched off after loading: the palette takes its form from the record during the frames, so
    // the click on the brush in frame 2 finds the small form.
    g_paletteGame.palette_on = false;
    LayerFrames(4);
    EXPECT_TRUE(palette->mini);
    EXPECT_EQ(palette->pick_state, CXPalette::kNothing);
}

TEST_F(PaletteTest, HitsOnlyCollectedElementsOfAnEnabledPalette) {
    CXPalette* palette = LoadPalette(kPaletteFile);
    // No frame runs in this test to take the form from the record, so the large form is set by
    // hand.
    palette->mini = false;
    hgeVector grab;
    EXPECT_EQ(palette->HitBrush({203, 204}, &grab), &palette->desc.brushes[0]);
    // The grab is the point inside the brush: 203 - 200 = 3.
    EXPECT_EQ(grab.x, 3.0f);
    EXPECT_EQ(palette->HitBrush({245, 205}, nullptr), nullptr) << "brush 2 is not collected";
    EXPECT_NE(palette->HitPaint({305, 205}), nullptr);
    EXPECT_TRUE(palette->HitTestRect(305, 205));
    // The collection is asked for at each hit test, so the new answer counts without loading
    // again.
    g_playHooks.paletteCollection = [](PaletteCollection& out) {
        out = {false, {1}, {5}};
        return true;
    };
    EXPECT_FALSE(palette->HitTestRect(305, 205)) << "a palette the player lacks ignores the mouse";
}

TEST_F(PaletteTest, AFileWithAnotherRootLeavesThePaletteEmpty) {
    std::string wrongCase = kPaletteFile;
    // Both tags are changed, so the file stays well-formed and only the case of the root's name
    // differs.
    wrongCase.replace(wrongCase.find("<palette_desc>"), 14, "<Palette_Desc>");
    wrongCase.replace(wrongCase.find("</palette_desc>"), 15, "</Palette_Desc>");
    CXPalette* palette = nullptr;
    const auto log = LogOf([&] { palette = LoadPalette(wrongCase); });
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->desc.brushes.empty());
    EXPECT_EQ(palette->desc.back_big, nullptr);
    EXPECT_EQ(log.size(), 1u);
}

// Every member of the description is optional: a palette of paints alone still shows them.
TEST_F(PaletteTest, AFileWithoutBrushesLoadsWhatItHas) {
    CXPalette* palette = LoadPalette(R"(<palette_desc><back_big>paint</back_big>
        <Paints><element><type>5</type><big_sprite>paint</big_sprite></element></Paints></palette_desc>)");
    ASSERT_NE(palette, nullptr);
    palette->mini = false;
    EXPECT_TRUE(palette->desc.brushes.empty());
    EXPECT_NE(palette->desc.back_big, nullptr);
    // The paint has no position, so it lies at the control's own corner and covers 200 to 216.
    EXPECT_NE(palette->HitPaint({205, 205}), nullptr);
}

}  // namespace
