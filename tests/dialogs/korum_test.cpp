#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "dialogs/korum_bellweth.h"
#include "story_fixture.h"

namespace {

class KorumTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        UseMainResources(R"(Font fnt { filename = "fnt.fnt" }
            Font fnt_main { filename = "fnt.fnt" }
            Texture tex_red { filename = "red.png" }
            Sprite spt_korum { texture = tex_red rect = 0,0,16,16 })");
    }
    void LoadKorum(int seconds) {
        LoadDialogs(DialogCtrl(
            "CKorumBellweth", "korum_dialog", "",
            "<photo_x>8</photo_x><photo_y>8</photo_y><time>" + std::to_string(seconds) + "</time>"));
        korum = Find<CKorumBellweth>("korum_dialog");
        ASSERT_NE(korum, nullptr);
    }
    CKorumBellweth* korum = nullptr;
};

TEST_F(KorumTest, ThePhotoFadesInStaysItsTimeFadesOutAndTheDialogClosesWithOk) {
    LoadKorum(5);
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        fired.clear();
        korum->Show();
        Draw([&] { korum->Render(); });
        EXPECT_TRUE(Near(Pixel(10, 10), 0xFF000000)) << "black at first";
        LayerFrames(2 * kFramesPerSecond);
        Draw([&] { korum->Render(); });
        EXPECT_TRUE(Near(Pixel(10, 10), 0xFFFF0000, 4)) << "the photo after the fade in";
        LayerFrames(3 * kFramesPerSecond - 2);
        EXPECT_TRUE(fired.empty());
        // The second show closes by itself too: its time and zoom start again.
        const int frames = FramesUntil([&] { return !fired.empty(); }, 3 * kFramesPerSecond);
        EXPECT_GE(frames, 0);
        EXPECT_LE(frames, 20);
        EXPECT_EQ(fired, (Fired{{"korum_dialog", kGuiDialogOk}}));
    }
}

TEST_F(KorumTest, ThePhotoIsScaledTo0931AfterTenSeconds) {
    LoadKorum(30);
    korum->Show();
    LayerFrames(10 * kFramesPerSecond);
    EXPECT_NEAR(korum->GetZoom(), 0.931f, 0.0005f);
}

}  // namespace
