/*
 * Plays comics made of coloured pages and checks when the pages turn and how the comic closes.
 * SetPages comes first and Show starts the clock; the tests then run frames and read the page
 * index, counted from 0, or wait for the close event in fired. A comic ends with OK whether its
 * pages run out or Close is called, and the event comes after the fade to black.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/engine/resource_manager.h"
#include "dialogs/comics_dialog.h"
#include "story_fixture.h"

namespace {

// The fade to black at 300 per second, and the frame that fires its black.
constexpr int kFadeFrames = 17;

class ComicsTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        LoadDialogs(DialogCtrl("CComicsDialog", "comics_dialog"));
        comics = Find<CComicsDialog>("comics_dialog");
        ASSERT_NE(comics, nullptr);
        resources = std::make_unique<hgeResourceManager>("t.res");
    }
    std::unique_ptr<hgeResourceManager> resources;
    CComicsDialog* comics = nullptr;
};

TEST_F(ComicsTest, EachPageStaysEightSecondsThenTheComicFadesAndClosesWithOk) {
    const struct {
        // A page whose sprite is missing still takes its eight seconds, so the second case lasts 8
        // and not 0; a comic without pages goes straight to the fade.
        std::vector<std::string> names;
        int seconds;  // until the last page is done
    } cases[] = {{{"red", "blue", "red"}, 24}, {{"missing"}, 8}, {{}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The cases share one fixture, and an event left from the last case would end the wait at
        // once.
        fired.clear();
        comics->SetPages(c.names, resources.get());
        comics->Show();
        const int frames = FramesUntil([&] { return !fired.empty(); });
        EXPECT_GE(frames, c.seconds * kFramesPerSecond);
        EXPECT_LE(frames, c.seconds * kFramesPerSecond + kFadeFrames);
        EXPECT_EQ(fired, (Fired{{"comics_dialog", kGuiDialogOk}}));
    }
}

TEST_F(ComicsTest, TheThirdPageShowsAfterSixteenSeconds) {
    comics->SetPages({"red", "blue", "red"}, resources.get());
    comics->Show();
    // One frame short of two pages of eight seconds, so the blue page, index 1, is still up.
    LayerFrames(16 * kFramesPerSecond - 1);
    EXPECT_EQ(comics->GetCurrentPage(), 1);
    LayerFrames(1);
    EXPECT_EQ(comics->GetCurrentPage(), 2);
    Draw([&] { comics->Render(); });
    EXPECT_TRUE(Near(Pixel(4, 4), 0xFFFF0000, 4)) << "the page is drawn from the screen's origin";
}

TEST_F(ComicsTest, OkFadesToBlackAndClosesAtOnce) {
    comics->SetPages({"red", "blue"}, resources.get());
    comics->Show();
    LayerFrames(10);
    // Close is given 0, yet the event expected below is OK, as when the pages run out.
    comics->Close(0);
    EXPECT_TRUE(fired.empty()) << "the close waits for the black";
    EXPECT_LE(FramesUntil([&] { return !fired.empty(); }), kFadeFrames);
    EXPECT_EQ(fired, (Fired{{"comics_dialog", kGuiDialogOk}}));
}

// The button goes down at frame 20 and stays held over the page change at 8 s.
class ComicsPressTest : public ComicsTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 100 100\n20 down LBUTTON\n150 up LBUTTON\n";
    }
};

TEST_F(ComicsPressTest, AHeldPressTurnsNoPageOnlyItsReleaseDoes) {
    comics->SetPages({"red", "blue", "red"}, resources.get());
    comics->Show();
    // The time has turned one page at 8 s and would turn the next at 16 s, so the change two
    // frames later can come only from the release at frame 150.
    LayerFrames(148);
    EXPECT_EQ(comics->GetCurrentPage(), 1) << "turned by the time only";
    LayerFrames(2);
    EXPECT_EQ(comics->GetCurrentPage(), 2) << "turned by the release";
}

}  // namespace
