#include "gui_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "core/globals.h"
#include "engine/hge.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"

void GuiTest::SetUp() {
    if (const std::string script = InputScript(); !script.empty()) {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');  // parameterised names hold slashes
        const std::string path = ::testing::TempDir() + "gui_test_" + test + ".txt";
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
    g_guiManager.Release();
    g_eventDispatcher.Clear();
    g_guiHooks = {};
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
        subscriptions_.push_back({this, event});
        g_eventDispatcher.Subscribe(0, event, control, &subscriptions_.back(), OnEvent);
    }
}
