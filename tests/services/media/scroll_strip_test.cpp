/*
 * Checks how a looping picture strip advances, starts over and covers the gap behind its end. The
 * movement test sets an offset, runs a single frame and reads the offset back, so its cases don't
 * depend on each other. The drawing test bypasses the movement: it sets the offset by hand,
 * renders into a small target and reads one pixel. The strip is 2048 wide and its offset runs from
 * 0 down towards -2048.
 */
#include <gtest/gtest.h>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "services/media/scroll_strip.h"

namespace {

// Frames of half a second: the strip moves 15 a frame.
class ScrollStripTest : public HeadlessEngine {
protected:
    void SetUp() override { StartEngine({{"KELMORA_FRAME_DT", "0.5"}}); }

    // Offset and pause state are both written before the frame, so nothing carries over from an
    // earlier call.
    float OffsetAfterUpdate(float from, bool paused) {
        strip_.offset = from;
        strip_.paused = paused;
        RunFrames(1, [&] { strip_.Update(); });
        return strip_.offset;
    }

    CScrollStrip strip_;
};

// A frame moves the strip by 15. From -2040 it would reach -2055, past -2048, and from -2032.5 it
// reaches -2047.5, within one of the end. Both restart at exactly 0; the overshoot is not carried
// into the next round.
TEST_F(ScrollStripTest, ScrollsLeftAndStartsOverAtTheEnd) {
    const struct {
        const char* name;
        float from;
        bool paused;
        float offset;
    } cases[] = {
        {"moving", 0.0f, false, -15.0f},
        {"paused", -100.0f, true, -100.0f},
        {"passing the end: starts over", -2040.0f, false, 0.0f},
        {"within one of the end: starts over", -2032.5f, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OffsetAfterUpdate(c.from, c.paused), c.offset);
    }
}

// At -2000 the first copy ends at x 48, so x 50 shows texel 2 of the second copy, which is red. At
// -1000 the pixel shows texel 1050 of the first copy, which is green.
TEST_F(ScrollStripTest, SecondCopyFillsTheGapOnlyPastHalfWay) {
    // 2048 wide: red in its first half, green in the second.
    HTEXTURE texture = g_hge->Texture_Create(2048, 4);
    uint32_t* texels = g_hge->Texture_Lock(texture, false);
    for (int i = 0; i < 2048 * 4; ++i) {
        texels[i] = i % 2048 < 1024 ? 0xFFFF0000u : 0xFF00FF00u;
    }
    g_hge->Texture_Unlock(texture);
    hgeSprite sprite(texture, 0, 0, 2048, 4);
    strip_.sprite = &sprite;
    HTARGET target = g_hge->Target_Create(64, 4, false);
    const struct {
        float offset;
        uint32_t pixel;  // at x 50
    } cases[] = {{-2000.0f, 0xFFFF0000}, {-1000.0f, 0xFF00FF00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        strip_.offset = c.offset;
        g_hge->Gfx_BeginScene(target);
        // Clearing to black makes a gap in the strip visible instead of leaving the previous
        // case's pixel there.
        g_hge->Gfx_Clear(0xFF000000);
        strip_.Render();
        g_hge->Gfx_EndScene();
        const uint32_t* pixels = g_hge->Texture_Lock(g_hge->Target_GetTexture(target), true);
        // The target is 64 wide, so this index is x 50 in row 1.
        EXPECT_EQ(pixels[64 + 50], c.pixel);
        g_hge->Texture_Unlock(g_hge->Target_GetTexture(target));
    }
    // The strip belongs to the fixture and outlives the local sprite, so Reset must drop the
    // pointer as well as the offset.
    strip_.Reset();
    EXPECT_EQ(strip_.sprite, nullptr);
    EXPECT_EQ(strip_.offset, 0.0f);
    g_hge->Target_Free(target);
    g_hge->Texture_Free(texture);
}

}  // namespace
