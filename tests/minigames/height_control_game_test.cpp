#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/engine/gui.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "drag_game_fixture.h"
#include "minigames/drag_games/height_control_game.h"
#include "services/cursor_manager.h"

namespace {

// A slider of the 32-pixel cell at x, y (field coordinates) moving within 0..100, linked to
// another slider by id: same way or the opposite way.
std::string Slider(int id, float x, float y, float needY, int linked, bool sameWay) {
    const std::string link = "<int_vec_array><value><int_value>" + std::to_string(linked) +
                             "</int_value><bool_value>" + (sameWay ? "1" : "0") + "</bool_value></value></int_vec_array>";
    const std::string at = "<x>" + std::to_string(x) + "</x><y>";
    return "<Sprite><States><action>cell</action></States>" + link + "<mutex>1</mutex><second_mutex>" +
           std::to_string(id) + "</second_mutex><position>" + at + std::to_string(y) + "</y></position><need_position>" +
           at + std::to_string(needY) + "</y></need_position><min_height>0</min_height><max_height>100</max_height>"
           "<min_length>1</min_length></Sprite>";
}

// The first slider linked the same way to the second, the second the opposite way back.
std::string Sliders() {
    return Slider(1, 0, 50, 98, 2, true) + Slider(2, 64, 50, 78, 1, false);
}

std::string SnapDistance(float distance) {
    return "<int_vec_array><value><float_value>" + std::to_string(distance) + "</float_value></value></int_vec_array>";
}

// The first slider held and dragged down 10, then far past its limit, then up 10, released;
// the second dragged up 10 and released.
class SliderTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return MoveTo(3, 108, 160) + "4 down LBUTTON\n" + MoveTo(6, 108, 170) + MoveTo(8, 108, 240) +
               MoveTo(10, 108, 200) + "12 up LBUTTON\n" + MoveTo(14, 172, 200) + "15 down LBUTTON\n" +
               MoveTo(17, 172, 190) + "19 up LBUTTON\n";
    }
    TSpriteStates& First() { return Piece(0); }
    TSpriteStates& Second() { return Piece(1); }
};

TEST_F(SliderTest, LinkedSlidersFollowOneLevelDeepClampAndHoldThePointerOnTheLine) {
    Start(std::make_unique<CHeightControlGame>(), DragDescription(Sliders(), SnapDistance(5)));
    Play(7);
    ASSERT_EQ(game_->CarriedPiece(), &First());
    EXPECT_FLOAT_EQ(First().position.y, 60.0f) << "the link back is not followed";
    EXPECT_FLOAT_EQ(Second().position.y, 60.0f);
    Play(2);
    EXPECT_FLOAT_EQ(First().position.y, 100.0f);
    EXPECT_FLOAT_EQ(Second().position.y, 100.0f) << "clamped as well";
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    EXPECT_EQ(mouse, hgeVector(108, 210)) << "the pointer stays on the slider";
    Play(2);
    EXPECT_FLOAT_EQ(First().position.y, 90.0f) << "moved from where the pointer was put back";
    Play(3);
    EXPECT_EQ(game_->m_carrying, 0) << "released with the button";
    Play(4);
    ASSERT_EQ(game_->CarriedPiece(), &Second());
    EXPECT_FLOAT_EQ(Second().position.y, 80.0f);
    EXPECT_FLOAT_EQ(First().position.y, 100.0f) << "moved the opposite way";
    EXPECT_FALSE(game_->m_fieldSolved);
    Play(40);
    EXPECT_EQ(First().position, First().need_position) << "near enough: the sliders glide home";
    EXPECT_EQ(Second().position, Second().need_position);
    EXPECT_TRUE(game_->m_fieldSolved);
}

// The first slider held while the mouse goes down and off to the right.
class SliderSidewaysTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return MoveTo(3, 108, 160) + "4 down LBUTTON\n" + MoveTo(6, 140, 170) + "9 up LBUTTON\n";
    }
    void TearDown() override {
        g_cursorManager.Release();
        DragGameTest::TearDown();
    }
};

// The cursor the cursor manager draws stays above the grab point at the mouse's height; the
// mouse itself is not held.
TEST_F(SliderSidewaysTest, TheCursorStaysOnTheSlidersLine) {
    ASSERT_TRUE(g_cursorManager.Init(g_resourceManager));
    Start(std::make_unique<CHeightControlGame>(), DragDescription(Sliders(), SnapDistance(5)));
    Play(7);
    ASSERT_EQ(game_->CarriedPiece(), &Piece(0));
    hgeVector cursor;
    g_cursorManager.Gui()->GetMousePos(&cursor.x, &cursor.y);
    EXPECT_EQ(cursor, hgeVector(108, 170));
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    EXPECT_EQ(mouse, hgeVector(140, 170));
}

TEST_F(DragGameTest, WithoutASnapDistanceSlidersNeverGlideYetCountWithinTheirTolerance) {
    Start(std::make_unique<CHeightControlGame>(), DragDescription(Slider(1, 0, 97.5f, 98, 2, true)));
    EXPECT_FLOAT_EQ(static_cast<CHeightControlGame&>(*game_).SnapDistance(), 0.0f) << "a missing entry reads as 0";
    Play(20);
    EXPECT_FLOAT_EQ(Piece(0).position.y, 97.5f);
    EXPECT_TRUE(game_->m_fieldSolved);
}

}  // namespace
