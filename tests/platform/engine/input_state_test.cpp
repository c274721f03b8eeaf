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

}  // namespace
