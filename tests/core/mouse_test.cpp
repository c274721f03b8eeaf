#include <gtest/gtest.h>

#include "core/engine/vector.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "scenes/profile_manager.h"

namespace {

class MouseTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        g_viewport = {};
        g_viewport.scaleX = 2.0f;
        g_viewport.scaleY = 4.0f;
        g_viewport.leftBar.x0 = -10.0f;
    }
    void TearDown() override {
        g_frameProfile = nullptr;
        g_viewport = {};
        g_logicalScale = 1.0f;
        HeadlessEngine::TearDown();
    }

    // The frame's profile while a test sets g_frameProfile to it.
    TProfileSettings profile_;
};

struct Setting {
    const char* name;
    bool profile;
    bool customCursor;
    bool windowed;
    int desktopWidth, desktopHeight, screenWidth;
    float logicalScale;
};

TEST_F(MouseTest, GetMousePosMapsWindowPixelsToLogicalUnits) {
    struct Case {
        Setting setting;
        float x, y;  // the logical position of the window pixel (100, 60)
    };
    const Case cases[] = {
        {{"no profile", false, false, false, 1600, 1200, 800, 1.25f}, 100.0f, 60.0f},
        {{"window", true, false, true, 1600, 1200, 800, 1.25f}, 125.0f, 75.0f},
        {{"window, own cursor", true, true, true, 1600, 1200, 800, 1.25f}, 100.0f, 60.0f},
        {{"full screen, wide desktop", true, false, false, 1920, 1080, 800, 1.25f}, 125.0f, 75.0f},
        {{"full screen, large screen", true, false, false, 1600, 1200, 1024, 1.25f}, 125.0f, 75.0f},
        {{"full screen, narrow desktop", true, false, false, 1600, 1200, 800, 1.25f},
         125.0f / 2.0f - 10.0f * 1.25f,
         75.0f / 4.0f},
        {{"full screen, own cursor", true, true, false, 1920, 1080, 1024, 1.25f}, 50.0f - 12.5f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.name);
        profile_.custom_cursor = c.setting.customCursor;
        g_frameProfile = c.setting.profile ? &profile_ : nullptr;
        g_hge->System_SetState(HGE_WINDOWED, c.setting.windowed);
        g_desktopWidth = c.setting.desktopWidth;
        g_desktopHeight = c.setting.desktopHeight;
        g_screenWidth = c.setting.screenWidth;
        g_logicalScale = c.setting.logicalScale;
        g_hge->Input_SetMousePos(100.0f, 60.0f);
        float x = 0.0f;
        float y = 0.0f;
        GetMousePos(&x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

TEST_F(MouseTest, TheSystemPointerMapsThroughTheViewOnlyWithTheGamesCursor) {
    g_frameProfile = &profile_;
    g_hge->System_SetState(HGE_WINDOWED, false);
    g_desktopWidth = 1600;
    g_desktopHeight = 1200;
    g_screenWidth = 800;
    g_logicalScale = 1.25f;
    g_hge->Input_SetMousePos(100.0f, 60.0f);
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "own cursor" : "system cursor");
        profile_.custom_cursor = custom;
        float x = 0.0f;
        float y = 0.0f;
        GetCursorPosLogical(&x, &y);
        EXPECT_FLOAT_EQ(x, custom ? 100.0f / 2.0f - 10.0f * 1.25f : 125.0f);
        EXPECT_FLOAT_EQ(y, custom ? 60.0f / 4.0f : 75.0f);
    }
}

TEST_F(MouseTest, SetMousePosMapsBackThroughTheView) {
    g_frameProfile = &profile_;
    g_desktopWidth = 1600;
    g_desktopHeight = 1200;
    g_screenWidth = 800;
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "window" : "full screen");
        g_hge->System_SetState(HGE_WINDOWED, windowed);
        float x = 40.0f;
        float y = 30.0f;
        SetMousePos(&x, &y);
        float engineX = 0.0f;
        float engineY = 0.0f;
        g_hge->Input_GetMousePos(&engineX, &engineY);
        EXPECT_FLOAT_EQ(engineX, windowed ? 40.0f : (40.0f + 10.0f) * 2.0f);
        EXPECT_FLOAT_EQ(engineY, windowed ? 30.0f : 30.0f * 4.0f);
    }
}

TEST_F(MouseTest, BeforeTheViewIsSetUpPositionsPassUnmapped) {
    profile_.custom_cursor = true;
    g_frameProfile = &profile_;
    g_hge->System_SetState(HGE_WINDOWED, false);
    g_viewport = {};
    float x = 40.0f;
    float y = 30.0f;
    SetMousePos(&x, &y);
    float engineX = 0.0f;
    float engineY = 0.0f;
    g_hge->Input_GetMousePos(&engineX, &engineY);
    EXPECT_EQ(hgeVector(engineX, engineY), hgeVector(40.0f, 30.0f));
    GetMousePos(&x, &y);
    EXPECT_EQ(hgeVector(x, y), hgeVector(40.0f, 30.0f));
}

TEST_F(MouseTest, NullPointersChangeNothing) {
    g_hge->Input_SetMousePos(7.0f, 9.0f);
    float value = 123.0f;
    GetMousePos(nullptr, &value);
    GetMousePos(&value, nullptr);
    GetCursorPosLogical(nullptr, &value);
    SetMousePos(&value, nullptr);
    SetMousePos(nullptr, &value);
    EXPECT_EQ(value, 123.0f);
    float x = 0.0f;
    float y = 0.0f;
    g_hge->Input_GetMousePos(&x, &y);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 9.0f);
}

}  // namespace
