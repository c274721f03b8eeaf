/*
 * Checks how mouse positions map between the engine's units and logical units, for combinations of
 * profile, window mode, cursor kind and screen size. Apply puts one Setting into the globals and
 * the engine, and each case gives the logical point that belongs to the engine position (100, 60).
 * One test reads at that position and another warps to the logical point, so a new row is checked
 * in both directions. The other tests cover the warp switch, a view that is not set up and null
 * pointers.
 */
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
        // The two scales differ so that a mixed-up axis changes the result: 100 / 2 is 50 and 60 /
        // 4 is 15.
        g_viewport.scaleX = 2.0f;
        g_viewport.scaleY = 4.0f;
        g_viewport.leftBar.x0 = -10.0f;
    }
    void TearDown() override {
        // The global may point at profile_, a member of this fixture, so it is cleared before the
        // fixture is destroyed.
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

// The expected points are worked by hand. Full screen on a wide desktop takes the logical scale
// alone: 100 * 1.25 = 125 and 60 * 1.25 = 75. A narrow desktop also divides by the view's scales
// and adds the scaled left bar: 125 / 2 - 12.5 = 50 and 75 / 4 = 18.75. The full-screen system
// pointer skips the logical scale except for the bar: 100 / 2 - 12.5 = 37.5 and 60 / 4 = 15.
struct Case {
    Setting setting;
    float x, y;  // the logical position of the engine's mouse at (100, 60)
};

// The view of the fixture: scales (2, 4), a left bar from -10.
const Case kCases[] = {
    {{"no profile", false, false, false, 1600, 1200, 800, 1.25f}, 100.0f, 60.0f},
    // A window maps through its view's plain scale alone.
    {{"window", true, false, true, 1600, 1200, 800, 1.25f}, 50.0f, 15.0f},
    {{"window, system pointer", true, true, true, 1600, 1200, 800, 1.25f}, 50.0f, 15.0f},
    {{"window, no profile", false, false, true, 1600, 1200, 800, 1.25f}, 50.0f, 15.0f},
    {{"full screen, wide desktop", true, false, false, 1920, 1080, 800, 1.25f}, 125.0f, 75.0f},
    {{"full screen, large screen", true, false, false, 1600, 1200, 1024, 1.25f}, 125.0f, 75.0f},
    {{"full screen, narrow desktop", true, false, false, 1600, 1200, 800, 1.25f},
     125.0f / 2.0f - 10.0f * 1.25f,
     75.0f / 4.0f},
    {{"full screen, system pointer", true, true, false, 1920, 1080, 1024, 1.25f}, 50.0f - 12.5f, 15.0f},
};

void Apply(const Setting& setting, TProfileSettings* profile) {
    profile->custom_cursor = setting.customCursor;
    // The global keeps the address, so the profile must live until the pointer is cleared. Without
    // a profile the customCursor value is still written but cannot be reached through the global.
    g_frameProfile = setting.profile ? profile : nullptr;
    g_hge->System_SetState(HGE_WINDOWED, setting.windowed);
    g_desktopWidth = setting.desktopWidth;
    g_desktopHeight = setting.desktopHeight;
    g_screenWidth = setting.screenWidth;
    g_logicalScale = setting.logicalScale;
}

hgeVector EngineMouse() {
    hgeVector at;
    g_hge->Input_GetMousePos(&at.x, &at.y);
    return at;
}

// The system's pointer is the engine's mouse: both reads agree.
TEST_F(MouseTest, BothReadsMapTheEnginesMouseToLogicalUnits) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.setting.name);
        Apply(c.setting, &profile_);
        g_hge->Input_SetMousePos(100.0f, 60.0f);
        hgeVector mouse;
        GetMousePos(&mouse.x, &mouse.y);
        EXPECT_FLOAT_EQ(mouse.x, c.x);
        EXPECT_FLOAT_EQ(mouse.y, c.y);
        hgeVector cursor;
        GetCursorPosLogical(&cursor.x, &cursor.y);
        EXPECT_FLOAT_EQ(cursor.x, c.x);
        EXPECT_FLOAT_EQ(cursor.y, c.y);
    }
}

// A warp to a logical point puts the engine's mouse where the next read finds that point,
// and leaves the engine's units in the pointers.
TEST_F(MouseTest, SetMousePosIsTheExactInverseOfTheRead) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.setting.name);
        Apply(c.setting, &profile_);
        hgeVector at(c.x, c.y);
        SetMousePos(&at.x, &at.y);
        // Mapping there and back can round, hence the tolerance around (100, 60). The values left
        // in the pointers are compared with what the engine holds, not with the ideal numbers.
        EXPECT_NEAR(EngineMouse().x, 100.0f, 1e-3f);
        EXPECT_NEAR(EngineMouse().y, 60.0f, 1e-3f);
        EXPECT_EQ(at, EngineMouse());
        // The conversion on its own must give the same point as the warp just made, so the two
        // cannot drift apart.
        hgeVector logical(c.x, c.y);
        LogicalToEngineMouse(&logical.x, &logical.y);
        EXPECT_EQ(logical, EngineMouse());
    }
}

TEST_F(MouseTest, TheSwitchNoMouseSetKeepsTheMouseWhereItIs) {
    // This is the "window" row, whose mapping would turn (300, 200) into (600, 800). Pointers that
    // still hold (300, 200) therefore show that the conversion is skipped along with the warp.
    Apply(kCases[1].setting, &profile_);
    g_hge->Input_SetMousePos(7.0f, 9.0f);
    g_mouseWarpAllowed = false;
    hgeVector at(300.0f, 200.0f);
    SetMousePos(&at.x, &at.y);
    // The switch is a global, so it is turned back on before the checks and does not carry over
    // into later tests.
    g_mouseWarpAllowed = true;
    EXPECT_EQ(EngineMouse(), hgeVector(7.0f, 9.0f));
    EXPECT_EQ(at, hgeVector(300.0f, 200.0f));
}

TEST_F(MouseTest, BeforeTheViewIsSetUpPositionsPassUnmapped) {
    profile_.custom_cursor = true;
    g_frameProfile = &profile_;
    g_hge->System_SetState(HGE_WINDOWED, false);
    // Drops the fixture's scales. Full screen with the system pointer is the kind of setting that
    // divides by them in the table, so here the position has to pass through as it is.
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
    // The same variable is the one valid pointer in each call, so a single check at the end shows
    // that a null partner leaves it alone. The engine's mouse must also still be at (7, 9) after
    // the two warps.
    float value = 123.0f;
    GetMousePos(nullptr, &value);
    GetMousePos(&value, nullptr);
    GetCursorPosLogical(nullptr, &value);
    LogicalToEngineMouse(&value, nullptr);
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
