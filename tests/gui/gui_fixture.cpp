/*
 * Builds the surroundings for GUI tests: files and pictures in memory, an optional input script, a
 * main font, frames that drive the GUI, and a record of events. SetUp and TearDown wrap those of
 * FrameClockTest, with the input script prepared before the base and the GUI released before it.
 * Events reach the test through the global dispatcher, which is handed pointers into
 * subscriptions_ and calls OnEvent to append to fired.
 */
#include "gui_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "core/globals.h"
#include "engine/hge.h"
#include "fontgen/png_writer.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"

void GuiTest::SetUp() {
    if (const std::string script = InputScript(); !script.empty()) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');  // parameterised names hold slashes
        const std::string path = ::testing::TempDir() + "gui_test_" + test + ".txt";
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the variable points to it.
        std::ofstream(path) << script;
        setenv("KELMORA_INPUT", path.c_str(), 1);
    }
    FrameClockTest::SetUp();
    Files()["t.res"] = R"(Texture tex_red { filename = "red.png" }
        Texture tex_blue { filename = "blue.png" }
        Sprite red { texture = tex_red rect = 0,0,16,16 }
        Sprite blue { texture = tex_blue rect = 0,0,16,16 })";
    Files()["red.png"] = Png(16, 16, 0xFFFF0000);
    Files()["blue.png"] = Png(16, 16, 0xFF0000FF);
}

void GuiTest::TearDown() {
    // The GUI goes first, while the main resources still exist. The global pointer is then cleared
    // before its owner is reset, so it does not dangle.
    g_guiManager.Release();
    g_resourceManager = nullptr;
    mainResources_.reset();
    // The global dispatcher was given pointers into subscriptions_, which die with this fixture.
    g_eventDispatcher.Clear();
    g_guiHooks = {};
    g_playHooks = {};
    FrameClockTest::TearDown();
    unsetenv("KELMORA_INPUT");
}

std::string GuiTest::GuiFile(const std::string& ctrls, const std::string& pos) {
    return R"(<gui name="test"><Resources>t.res</Resources>)" + pos + "<ctrls>" + ctrls + "</ctrls></gui>";
}

bool GuiTest::LoadSplash(const std::string& text) {
    Files()[kSplashFile] = text;
    return g_guiManager.LoadLayer(3);
}

void GuiTest::LayerFrames(int frames) {
    Frames(frames, [](float dt) {
        // Hover and held buttons count for one frame only, so they are reset before the input and
        // the update of the next.
        g_hoverButton = nullptr;
        g_mouseOverButton = false;
        g_heldButtons.clear();
        // Zero means that there is no input this frame, so the GUI is not called.
        if (const int character = g_hge->Input_GetChar()) {
            g_guiManager.OnChar(character);
        }
        if (const int key = g_hge->Input_GetKey()) {
            g_guiManager.OnKey(key);
        }
        g_guiManager.Update(dt);
        g_hge->Gfx_BeginScene();
        g_guiManager.RenderLayer();
        g_guiManager.RenderDialogs();
        g_hge->Gfx_EndScene();
    });
}

void GuiTest::OnEvent(void* sender, void* subscription) {
    const auto* s = static_cast<Subscription*>(subscription);
    s->test->fired.emplace_back(static_cast<CBaseGui*>(sender)->name, s->event);
}

void GuiTest::Record(CBaseGui* control, std::vector<int> events) {
    for (const int event : events) {
        // A deque keeps its elements in place on push_back, so the address handed out below stays
        // valid when later events are added; a vector could move them.
        subscriptions_.push_back({this, event});
        g_eventDispatcher.Subscribe(0, event, control, &subscriptions_.back(), OnEvent);
    }
}

std::string GuiTest::PngOf(int w, int h, uint32_t (*colour)(int x, int y)) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // The colour holds alpha in its top byte, while the encoder takes red, green, blue,
            // alpha: 0xFFFF0000 becomes FF 00 00 FF.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
        }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(w, h, rgba, &png));
    return {png.begin(), png.end()};
}

void GuiTest::UseMainFont() {
    // Columns 0 to 13 are white and hold the three letters and the bar; 14 and 15 are transparent
    // for the space.
    Files()["glyphs.png"] = PngOf(16, 8, [](int x, int) { return x < 14 ? 0xFFFFFFFFu : 0u; });
    Files()["fnt.fnt"] =
        "[HGEFONT]\nBitmap=glyphs.png\nChar=\"A\",0,0,4,8,0,0\nChar=\"B\",4,0,4,8,0,0\n"
        "Char=\"\xD0\x96\",8,0,4,8,0,0\nChar=\"|\",12,0,2,8,0,0\nChar=20,14,0,2,8,0,0\n";
    UseMainResources(R"(Font fnt { filename = "fnt.fnt" }
        Font fnt_main { filename = "fnt.fnt" })");
}

void GuiTest::UseMainResources(const std::string& script) {
    Files()["main.res"] = script;
    // The script has to be in Files() by now, as the manager is created from that name.
    mainResources_ = std::make_unique<hgeResourceManager>("main.res", false);
    g_resourceManager = mainResources_.get();
}
