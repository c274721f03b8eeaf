/*
 * Follows the black fade through its states, its alpha and the two events it sends, black and
 * done. The fixture subscribes to both and stores each event with the number of the update it
 * arrived in, so the tests can compare exact timing. Fades advance through UpdateFor, one update
 * per engine frame, while events sent by Start itself arrive outside any update.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "services/media/black_blender.h"

namespace {

// Frames of 1/16 s: the default speed moves 18.75 alpha units per update.
class BlackBlenderTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine({{"KELMORA_FRAME_DT", "0.0625"}});
        g_screenWidth = 1024;
        // The handlers are static, so the fixture passes itself as the last pointer and gets it
        // back as their second argument.
        g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, &blender_, this, &BlackBlenderTest::Black);
        g_eventDispatcher.Subscribe(kFaderEvents, kFaderDone, &blender_, this, &BlackBlenderTest::Done);
    }
    void TearDown() override {
        // The dispatcher is global and holds pointers to this fixture and its blender, so it is
        // emptied before they are destroyed.
        g_eventDispatcher.Clear();
        HeadlessEngine::TearDown();
    }
    static void Black(void*, void* test) { static_cast<BlackBlenderTest*>(test)->Record(kFaderBlack); }
    static void Done(void*, void* test) { static_cast<BlackBlenderTest*>(test)->Record(kFaderDone); }
    void Record(int event) { events_.emplace_back(event, update_); }
    void UpdateFor(int updates) {
        RunFrames(updates, [&] {
            // Counted before the update, so an event sent from within the first update is recorded
            // with 1.
            ++update_;
            // The fade moves although 0 is passed here: its speed comes from the engine's frame
            // time, not from this argument.
            blender_.Update(0.0f);
        });
    }

    CBlackBlender blender_;
    int update_ = 0;
    std::vector<std::pair<int, int>> events_;  // (event, update it fired on)
};

// Thirteen updates give 243.75 and the fourteenth would give 262.5, which is held at 255. Black
// follows on update 15 and done on update 29, fourteen later.
TEST_F(BlackBlenderTest, FadeToBlackAndBackFiresBlackThenDone) {
    blender_.Start(false, false, false);
    EXPECT_TRUE(events_.empty());
    UpdateFor(14);
    EXPECT_EQ(blender_.GetAlpha(), 255.0f);
    EXPECT_TRUE(events_.empty()) << "black is announced on the update after it is reached";
    UpdateFor(20);
    const std::vector<std::pair<int, int>> expected = {{kFaderBlack, 15}, {kFaderDone, 29}};
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(blender_.GetState(), CBlackBlender::kIdle);
    EXPECT_EQ(blender_.GetAlpha(), 0.0f);
}

// The owner of a dialog closed at black may open the next one at once, with a fade of its own.
TEST_F(BlackBlenderTest, AFadeStartedByTheBlackHandlerIsKept) {
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, &blender_, &blender_, [](void* sender, void*) {
        static_cast<CBlackBlender*>(sender)->Start(false, false, false);
    });
    blender_.Start(false, false, false);
    UpdateFor(15);
    // The update that announces black must not set its own next state after the handlers return,
    // or the fade started by the handler would be lost.
    EXPECT_EQ(blender_.GetState(), CBlackBlender::kToBlack);
    UpdateFor(1);
    EXPECT_EQ(blender_.GetAlpha(), 18.75f) << "the new fade goes to black again";
}

TEST_F(BlackBlenderTest, StartingFromBlack) {
    const struct {
        bool silent, keepAlpha;
        float alpha;
        size_t blackEvents;
    } cases[] = {{true, false, 255.0f, 0}, {false, false, 255.0f, 1}, {false, true, 0.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "silent " << c.silent << ", keep alpha " << c.keepAlpha);
        // Brings the alpha back to 0, which is what the row that keeps the alpha expects to find
        // after Start.
        blender_.Reset();
        events_.clear();
        blender_.Start(true, c.silent, c.keepAlpha);
        EXPECT_EQ(blender_.GetState(), CBlackBlender::kFromBlack);
        EXPECT_EQ(blender_.GetAlpha(), c.alpha);
        EXPECT_EQ(events_.size(), c.blackEvents) << "fired at once, not on an update";
    }
}

TEST_F(BlackBlenderTest, ClearAlphaNeedsTheResourceManager) {
    blender_.Start(true, true, false);
    EXPECT_FALSE(blender_.ClearAlpha());
    EXPECT_EQ(blender_.GetAlpha(), 255.0f);
}

TEST_F(BlackBlenderTest, RenderCoversTheScreenWithItsAlpha) {
    HTARGET target = g_hge->Target_Create(64, 64, false);
    blender_.Start(true, true, false);
    g_hge->Gfx_BeginScene(target);
    g_hge->Gfx_Clear(0xFFFFFFFF);
    blender_.Render();
    g_hge->Gfx_EndScene();
    HTEXTURE pixels = g_hge->Target_GetTexture(target);
    const uint32_t* texels = g_hge->Texture_Lock(pixels, true);
    // The target was cleared to white, so black in the first and the last texel shows that the
    // quad reaches both corners. The mask leaves out the alpha byte.
    EXPECT_EQ(texels[0] & 0xFFFFFF, 0u);
    EXPECT_EQ(texels[63 * 64 + 63] & 0xFFFFFF, 0u);
    g_hge->Texture_Unlock(pixels);
    g_hge->Target_Free(target);
}

}  // namespace
