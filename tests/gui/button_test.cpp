/*
 * Drives buttons, check boxes and pictures through scripted mouse input and checks their states,
 * the events they fire and the pixels they draw. Each input fixture returns a script whose lines
 * start with a frame number. A test loads its controls into layer 3, records their events into the
 * fired list, then runs frames with LayerFrames, which plays the script as it goes. Recording has
 * to come before the frames, and frame counts add up over a test, so an extra LayerFrames call
 * shifts every later expectation. The last test loads the sample's own menu into layer 1 instead.
 */
#include <string>
#include <vector>

#include "gui/background.h"
#include "gui/button.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui_fixture.h"
#include "services/cursor_manager.h"

namespace {

using Fired = std::vector<std::pair<std::string, int>>;

constexpr uint32_t kGreen = 0xFF00FF00;

// "quad": 32 by 32, white, its top-left quadrant transparent. "green": 16 by 16, opaque.
class ButtonTest : public GuiTest {
protected:
    // The base SetUp has to run first: the sprites are appended to t.res, so whatever the base put
    // there stays usable next to them.
    void SetUp() override {
        GuiTest::SetUp();
        Files()["t.res"] += R"(
            Texture tex_green { filename = "green.png" }
            Sprite green { texture = tex_green rect = 0,0,16,16 }
            Texture tex_quad { filename = "quad.png" }
            Sprite quad { texture = tex_quad rect = 0,0,32,32 })";
        Files()["green.png"] = Png(16, 16, kGreen);
        // A zero pixel has alpha 0. (15, 15) is therefore transparent, while (16, 15) and (15, 16)
        // are opaque white.
        Files()["quad.png"] = PngOf(32, 32, [](int x, int y) { return x < 16 && y < 16 ? 0u : 0xFFFFFFFFu; });
    }
    // A 16 by 16 control whose looks are red, blue, green, blue, red.
    static std::string Ctrl(const std::string& type, const std::string& name, const std::string& keys = "",
                            const std::string& pos = R"(<pos x="0" y="0"/>)") {
        // The name doubles as the unique name, and extra keys go in last, after the sprites.
        // Without a position of its own a control lands at (0, 0), so two default controls overlap
        // exactly.
        return "<ctrl><type>" + type + "</type><name>" + name + "</name>" + pos +
               "<width>16</width><height>16</height><unique_name>" + name +
               "</unique_name><sprites><spt>red</spt><spt>blue</spt><spt>green</spt><spt>blue</spt><spt>red</spt>"
               "</sprites>" +
               keys + "</ctrl>";
    }
    template <class T = CButton>
    static T* Find(const char* name) {
        // The result is null for a control of another class as well, so a wrong type shows up as a
        // failed null check and not as a bad cast. Layer 3 is the one LoadSplash fills.
        return dynamic_cast<T*>(g_guiManager.FindGui(3, name));
    }
    void LoadAndRecord(const std::string& ctrls) {
        // A failed ASSERT leaves this helper but not the calling test, which then goes on without
        // its controls.
        ASSERT_TRUE(LoadSplash(GuiFile(ctrls)));
        for (const auto& control : g_guiManager.layers[3].controls) {
            Record(control.get(), {0, 1, 2, 4});
        }
    }
    // Runs frames one by one, keeping the button's state after each.
    std::vector<int> StatesUntil(const CButton& button, int frames) {
        // Entry 0 is the state after the first frame run here, so the list lines up with the
        // script's frame numbers when no frames ran before.
        std::vector<int> states;
        for (int i = 0; i < frames; ++i) {
            LayerFrames(1);
            states.push_back(button.state);
        }
        return states;
    }
};

class ClickTest : public ButtonTest {
protected:
    // The pointer enters the button on frame 2, presses on 4, lets go on 6 and leaves on 8.
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 8 8\n4 down LBUTTON\n6 up LBUTTON\n8 move 60 60\n";
    }
};

TEST_F(ClickTest, AButtonIsHoveredPressedAndClickedOnRelease) {
    LoadAndRecord(Ctrl("Button", "b"));
    CButton* b = Find("b");
    ASSERT_NE(b, nullptr);
    std::vector<int> states;
    std::vector<bool> held;
    // By frame: 1 normal, 2 and 3 hovered, 4 pressed, 5 pressed with the mouse over it, 6 back to
    // normal as the click fires, 7 hovered again, 8 normal because the pointer left. The button
    // counts as held on frame 5 alone.
    for (int frame = 1; frame <= 8; ++frame) {
        LayerFrames(1);
        states.push_back(b->state);
        held.push_back(g_heldButtons.count("b") == 1);
        if (frame == 3) {
            // The hover look fades in over the normal one at 800 a second, 50 a frame.
            EXPECT_EQ(b->hover_fade, 100.0f);
            // The probed colour is a mix of the red and blue looks: 0x69 is 105 and 0x96 is 150,
            // which add up to 255.
            Draw([] { g_guiManager.RenderLayer(); });
            ExpectProbes({{8, 8, 0xFF690096}}, 3);
            EXPECT_EQ(g_requestedCursor, CCursorManager::FindCursorKind("spt_cursor_hand-finger"));
        } else if (frame == 4) {
            // The pressed look shows at full strength at once, with nothing of the hover blend
            // left in it.
            Draw([] { g_guiManager.RenderLayer(); });
            ExpectProbes({{8, 8, kGreen}});
        }
    }
    // Without this check the cursor comparison at frame 3 would also pass if both sides were -1.
    EXPECT_NE(CCursorManager::FindCursorKind("spt_cursor_hand-finger"), -1);
    EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 2, 3, 0, 1, 0})) << "3: pressed with the mouse over it";
    EXPECT_EQ(held, (std::vector<bool>{false, false, false, false, true, false, false, false}));
    EXPECT_EQ(fired, (Fired{{"b", 2}, {"b", 0}, {"b", 2}})) << "the release clicks, then the mouse enters anew";
    // Enabling and disabling change the state inside the call; no frame has to run in between.
    b->SetEnabled(false);
    EXPECT_EQ(b->state, CButton::kDisabled);
    b->SetEnabled(true);
    EXPECT_EQ(b->state, CButton::kNormal);
}

class PressElsewhereTest : public ButtonTest {
protected:
    // The button goes down at (60, 60), outside the 16 by 16 control, and is dragged onto it
    // before the release on frame 6.
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 60 60\n3 down LBUTTON\n4 move 8 8\n6 up LBUTTON\n";
    }
};

TEST_F(PressElsewhereTest, APressThatBeganElsewhereDoesNothing) {
    LoadAndRecord(Ctrl("Button", "b"));
    // The control stays normal on frames 4 and 5 although the pointer is over it, because the
    // mouse button is still held. The hover comes with the release.
    EXPECT_EQ(StatesUntil(*Find("b"), 6), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(fired, (Fired{{"b", 2}})) << "hovered once released, never clicked";
}

class ReleaseOutsideTest : public ButtonTest {
protected:
    // The reverse drag: pressed on the control on frame 3, pulled off on frame 4, released outside
    // on frame 6.
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 8 8\n3 down LBUTTON\n4 move 60 60\n6 up LBUTTON\n";
    }
};

TEST_F(ReleaseOutsideTest, APlainButtonReleasedOutsideStillClicks) {
    LoadAndRecord(Ctrl("Button", "b"));
    // The state stays 2 while the pointer is away and does not reach 3, which needs the mouse over
    // the pressed button. The release still fires event 0.
    EXPECT_EQ(StatesUntil(*Find("b"), 6), (std::vector<int>{0, 1, 2, 2, 2, 0}));
    EXPECT_EQ(fired, (Fired{{"b", 2}, {"b", 0}}));
}

TEST_F(ClickTest, TheLaterButtonTakesTheHoverCapture) {
    // Both buttons cover the same square, so the pointer at (8, 8) is over both and the order in
    // the file decides.
    LoadAndRecord(Ctrl("Button", "first") + Ctrl("Button", "second"));
    LayerFrames(2);
    EXPECT_EQ(Find("second")->state, CButton::kHover);
    EXPECT_EQ(Find("first")->state, CButton::kNormal);
    EXPECT_EQ(g_hoverButton, Find("second"));
    EXPECT_TRUE(g_mouseOverButton);
}

class TwoClicksTest : public ButtonTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 8 8\n3 click 8 8\n6 click 8 8\n";
    }
};

// The checks come one frame after each click's script line, frame 4 for the click of 3 and frame 7
// for that of 6, when the click has been carried through.
TEST_F(TwoClicksTest, AToggleStaysPressedUntilClickedAgain) {
    LoadAndRecord(Ctrl("Button", "t", "<subsubtype>pressed</subsubtype>"));
    CButton* t = Find("t");
    LayerFrames(4);
    EXPECT_EQ(t->state, CButton::kPressed);
    EXPECT_TRUE(t->IsLit()) << "a checked toggle glows";
    LayerFrames(3);
    EXPECT_EQ(t->state, CButton::kNormal);
    // The click that presses the toggle fires 0, the one that lets it up again fires 4.
    EXPECT_EQ(fired, (Fired{{"t", 2}, {"t", 0}, {"t", 4}}));
}

TEST_F(TwoClicksTest, RadioBoxesOfALayerFormOneGroup) {
    // The boxes stand 40 apart and are 16 wide, so the clicks at (8, 8) reach "a" alone.
    LoadAndRecord(Ctrl("CheckBox", "a", "<mutex>1</mutex>") +
                  Ctrl("CheckBox", "b", "<mutex>2</mutex>", R"(<pos x="40" y="0"/>)") +
                  Ctrl("CheckBox", "plain", "", R"(<pos x="80" y="0"/>)"));
    auto* a = Find<CCheckBox>("a");
    auto* b = Find<CCheckBox>("b");
    auto* plain = Find<CCheckBox>("plain");
    // "b" starts checked so that checking "a" has something to undo. Neither these calls nor the
    // undoing add an event to the recorded list.
    b->SetChecked(true);
    plain->SetChecked(true);
    LayerFrames(4);
    EXPECT_EQ(a->state, CButton::kPressed);
    EXPECT_EQ(b->state, CButton::kNormal) << "another group number, the same group";
    EXPECT_EQ(plain->state, CButton::kPressed) << "a plain check box is no radio box";
    LayerFrames(3);
    EXPECT_EQ(a->state, CButton::kPressed) << "a radio box cannot be unchecked by a click";
    // The second click fires 4 although the box keeps its state, so event 4 does not prove that a
    // box was unchecked.
    EXPECT_EQ(fired, (Fired{{"a", 2}, {"a", 0}, {"a", 4}}));
}

TEST_F(ButtonTest, ShapeOrPixelTestByLayer) {
    ASSERT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Button</type><name>box</name><pos x="10" y="10"/>
        <width>32</width><height>32</height><subtype>box</subtype><sprites><spt>quad</spt></sprites></ctrl>
        <ctrl><type>Button</type><name>circle</name><pos x="10" y="10"/><width>32</width><height>32</height>
        <sprites><spt>quad</spt></sprites></ctrl>
        <ctrl><type>Button</type><name>standart</name><pos x="10" y="10"/><width>32</width><height>32</height>
        <subtype>box</subtype><standart>1</standart><sprites><spt>quad</spt></sprites></ctrl>)")));
    // The controls start at (10, 10), so (14, 14) is texel (4, 4), in the transparent quadrant. On
    // layer 1 the box misses there by its pixel, on layer 3 it hits by its shape, and x 43 is past
    // its right edge at 42. For a circle of radius 16 around (26, 26), (11, 11) is about 21 away
    // and misses, (26, 11) is 15 away and hits. The "standart" box hits on layer 1 despite the
    // clear texel.
    const struct {
        const char* button;
        int layer;
        float x, y;
        bool hit;
    } cases[] = {
        {"box", 1, 14, 14, false},     {"box", 1, 30, 30, true},      {"box", 3, 14, 14, true},
        {"box", 3, 43, 14, false},     {"circle", 3, 11, 11, false},  {"circle", 3, 26, 11, true},
        {"circle", 1, 26, 11, true},   {"circle", 1, 14, 26, true},   {"circle", 1, 12, 12, false},
        {"standart", 1, 14, 14, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " on layer " << c.layer << " at " << c.x << "," << c.y);
        // The controls stay in layer 3 throughout; the kind of test follows the current layer, not
        // the layer that holds the control.
        g_guiManager.currentLayer = c.layer;
        EXPECT_EQ(Find(c.button)->HitTest({c.x, c.y}), c.hit);
    }
}

class PictureReleaseTest : public ButtonTest {
protected:
    // The first click lands on the transparent quadrant, the second on opaque white.
    [[nodiscard]] std::string InputScript() const override {
        return "2 click 4 4\n4 click 20 20\n";
    }
};

TEST_F(PictureReleaseTest, APictureFiresOnItsRectangleAndItsOpaquePixels) {
    LoadAndRecord(R"(<ctrl><type>BackGround</type><name>p</name><width>32</width><height>32</height>
        <selected>1</selected><sprites><spt>quad</spt></sprites></ctrl>)");
    LayerFrames(3);
    EXPECT_EQ(fired, (Fired{{"p", 1}})) << "released over a transparent pixel";
    EXPECT_EQ(g_selectedBackground, nullptr);
    LayerFrames(2);
    // The opaque click fires 1 and then 0, and it also makes the picture the selected one. The
    // transparent click fired 1 alone and selected nothing.
    EXPECT_EQ(fired, (Fired{{"p", 1}, {"p", 1}, {"p", 0}}));
    EXPECT_EQ(g_selectedBackground, Find<CBackGround>("p"));
}

TEST_F(PictureReleaseTest, AFadedPictureIgnoresReleases) {
    LoadAndRecord(R"(<ctrl><type>BackGround</type><name>p</name><width>32</width><height>32</height>
        <selected>1</selected><sprites><spt>quad</spt></sprites></ctrl>)");
    Find<CBackGround>("p")->SetAlpha(128);
    // Five frames take in both clicks, so even the one on the opaque part fires nothing at alpha
    // 128.
    LayerFrames(5);
    EXPECT_TRUE(fired.empty());
}

}  // namespace

namespace {

// The sample's main menu with stand-in pictures: its buttons and their labels work and draw.
class SampleMenuTest : public ButtonTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "2 move 20 20\n3 click 20 20\n"; }
};

TEST_F(SampleMenuTest, TheMainMenuHasWorkingButtonsWithLabels) {
    UseMainFont();
    // Every letter of the play label is a white block 4 wide.
    std::string font = "[HGEFONT]\nBitmap=glyphs.png\n";
    for (const char* letter : {"P", "l", "a", "y", "\xC2\xB7", "\xD0\x98", "\xD0\xB3", "\xD1\x80", "\xD0\xB0",
                               "\xD1\x82", "\xD1\x8C"}) {
        // Each letter maps to the same 4 by 8 cell of the bitmap, followed by one pixel of
        // spacing, so neighbouring glyphs never share a pixel and can be counted.
        font += std::string("Char=\"") + letter + "\",0,0,4,8,0,1\n";
    }
    // An unquoted character is given by its hexadecimal code: 20 is the space, 2 wide.
    Files()["fnt.fnt"] = font + "Char=20,14,0,2,8,0,0\n";
    AddSampleFile("Data/Gui/Authorize/AuthorizeInterface.xml");
    AddSampleFile("Data/Gui/Common/ok_cancel.xml");
    AddSampleFile("Data/Gui/Common/common.res");
    for (const char* image : {"dialog", "panel"}) {
        Files()[std::string("Data/Gui/Common/") + image + ".png"] = Png(400, 240, 0xFF0000FF);
    }
    // The menu's buttons take clicks on their picture's opaque texels, the whole texture's:
    // the stand-ins are the buttons' size, as the sample's are, so that neighbours don't overlap.
    for (const char* image : {"button", "button_hover", "button_pressed"}) {
        Files()[std::string("Data/Gui/Common/") + image + ".png"] = Png(128, 32, 0xFF0000FF);
    }
    ASSERT_TRUE(g_guiManager.LoadLayer(1));
    auto* play = dynamic_cast<CButton*>(g_guiManager.FindGui(1, "Play"));
    auto* label = dynamic_cast<CText*>(g_guiManager.FindGui(1, "play_label"));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, L"Play");
    ASSERT_NE(dynamic_cast<CText*>(g_guiManager.FindGui(1, "menu_title")), nullptr);
    Record(play, {0});
    // The menu moved so that the play button stands at (8, 10) of the probed target.
    g_guiManager.layers[1].offset = {-440.0f, -290.0f};
    // The button now covers x 8 to 135 and y 10 to 41, so the scripted click at (20, 20) is on it,
    // and the fourth frame completes it.
    LayerFrames(4);
    EXPECT_EQ(fired, (Fired{{"Play", 0}}));
    Draw([] { g_guiManager.RenderLayer(); });
    // The button's blue picture, and on it the white label: 4 letters of 4 by 8.
    int white = 0;
    // The bounds are the button's rectangle, 8 + 128 and 10 + 32, cut at the target's width so
    // that no pixel is read beyond it.
    for (int x = 8; x < 136 && x < kSize; ++x) {
        for (int y = 10; y < 42; ++y) {
            white += Pixel(x, y) == 0xFFFFFFFF ? 1 : 0;
        }
    }
    EXPECT_EQ(white, 4 * 4 * 8) << "the label's glyphs";
    // A point near the button's corner, clear of the label, shows that the picture itself was
    // drawn.
    ExpectProbes({{9, 11, 0xFF0000FF}});
}

}  // namespace
