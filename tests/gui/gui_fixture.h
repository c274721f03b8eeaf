// GUI tests on the headless engine's frames of 1/16 s, with GUI files, resource scripts and
// pictures served from memory, and the GUI events of chosen controls recorded.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/resource_manager.h"
#include "gui/base_gui.h"
#include "services/media/frame_clock.h"

class GuiTest : public FrameClockTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The input script of the test; empty for none.
    [[nodiscard]] virtual std::string InputScript() const { return {}; }

    // A GUI file around the given "ctrls" content, on "t.res" and at the given offset.
    static std::string GuiFile(const std::string& ctrls, const std::string& pos = R"(<pos x="0" y="0"/>)");
    // Serves the file as the splash layer's file and reads that layer.
    bool LoadSplash(const std::string& text);
    // Each frame hands the frame's character and key to the GUI, then processes, updates and
    // draws the current layer and its dialogs.
    void LayerFrames(int frames);
    // The main resources become "main.res" with the font "fnt", also as "fnt_main" (kGlyph* below).
    void UseMainFont();
    // The main resources become "main.res" with the given script; the sprites of "t.res" are
    // at hand for it.
    void UseMainResources(const std::string& script);
    // A w by h PNG whose texel (x, y) is colour(x, y).
    [[nodiscard]] static std::string PngOf(int w, int h, uint32_t (*colour)(int x, int y));
    // Records the events of the control from now on.
    void Record(CBaseGui* control, std::vector<int> events);

    // (control name, event) in firing order.
    std::vector<std::pair<std::string, int>> fired;

private:
    std::unique_ptr<hgeResourceManager> mainResources_;
    struct Subscription {
        GuiTest* test;
        int event;
    };
    static void OnEvent(void* sender, void* subscription);

    std::deque<Subscription> subscriptions_;
};

// The sprites "red" and "blue" of "t.res": 16 by 16, opaque.
inline constexpr const char* kSplashFile = "Data/Gui/Splash/main.xml";

// The font "fnt": 8 high; "A", "B" and U+0416 white blocks 4 wide, "|" 2 wide, a space 2 wide.
inline constexpr float kGlyphHeight = 8.0f;
inline constexpr float kGlyphWidth = 4.0f;
inline constexpr float kSpaceWidth = 2.0f;
