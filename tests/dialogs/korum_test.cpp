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
    void LoadKorum(int seconds, const std::string& keys = "") {
        LoadDialogs(DialogCtrl(
            "CKorumBellweth", "korum_dialog", "",
            "<photo_x>8</photo_x><photo_y>8</photo_y><time>" + std::to_string(seconds) + "</time>" + keys));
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

// The portrait is no dialog of the usual kind: a GUI file's fade-out key does not keep it on
// screen after its black, where its fade would come back off the black and show the photo.
TEST_F(KorumTest, ThePhotoDoesNotComeBackAfterTheBlackThatClosesIt) {
    LoadKorum(1, "<effect_active_only_alpha>1</effect_active_only_alpha>");
    korum->Show();
    ASSERT_GE(FramesUntil([&] { return !fired.empty(); }), 0);
    LayerFrames(4);
    EXPECT_FALSE(korum->visible);
    Draw([&] { korum->Render(); });
    EXPECT_TRUE(Near(Pixel(10, 10), 0xFF000000, 40)) << std::hex << Pixel(10, 10);
}

TEST_F(KorumTest, ThePhotoIsScaledTo0931AfterTenSeconds) {
    LoadKorum(30);
    korum->Show();
    LayerFrames(10 * kFramesPerSecond);
    EXPECT_NEAR(korum->GetZoom(), 0.931f, 0.0005f);
}

}  // namespace
