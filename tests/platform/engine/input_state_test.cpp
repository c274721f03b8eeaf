#include <gtest/gtest.h>

#include <string>

#include "engine/hge.h"
#include "engine/input_state.h"

namespace {

// The characters the frames hand out, one frame after another, until a frame has none.
std::u16string CharactersOfFrames(InputState* input) {
    std::u16string seen;
    for (int frame = 0; frame < 100 && input->FrameChar() != 0; ++frame) {
        seen.push_back(static_cast<char16_t>(input->FrameChar()));
        input->BeginFrame();
    }
    return seen;
}

// A slow frame gets a whole name typed before it: every letter still arrives, one per frame,
// in the order typed.
TEST(InputState, CharactersTypedWithinOneFrameArriveOnePerFrame) {
    InputState input;
    input.BeginFrame();
    for (char16_t unit : std::u16string(u"Anna")) {
        input.TypeChar(unit);
    }
    input.PressKey(HGEK_ENTER);
    EXPECT_EQ(input.FrameKey(), HGEK_ENTER);
    EXPECT_EQ(CharactersOfFrames(&input), u"Anna\r");
}

TEST(InputState, CharactersOutsideTheBasicPlaneAreRefused) {
    InputState input;
    input.TypeChar(0);
    input.TypeChar(0x10000);
    input.TypeChar(-5);
    EXPECT_EQ(input.FrameChar(), 0);
}

// The system's pointer moves 100 to the right: the game's follows it whole at speed 1 and a
// share of the way at a slower speed; a place the program sets is taken as it is.
TEST(InputState, ASlowedPointerTravelsItsShareOfTheSystemPointersWay) {
    struct Case {
        float speed;
        float x;
    };
    for (const Case c : {Case{1.0f, 200.0f}, Case{0.3f, 130.0f}}) {
        SCOPED_TRACE(c.speed);
        InputState input;
        input.SetMousePos(100.0f, 50.0f);
        input.SetMouseSpeed(c.speed);
        input.MoveMouseTo(150.0f, 50.0f);
        input.MoveMouseTo(200.0f, 50.0f);
        float x = 0.0f;
        float y = 0.0f;
        input.GetMousePos(&x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, 50.0f);
        EXPECT_EQ(input.PointerApart(), c.speed != 1.0f);
        input.SetMousePos(10.0f, 20.0f);
        input.GetMousePos(&x, &y);
        EXPECT_FLOAT_EQ(x, 10.0f);
        EXPECT_FLOAT_EQ(y, 20.0f);
        EXPECT_FALSE(input.PointerApart());
    }
}

}  // namespace
