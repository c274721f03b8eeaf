// The key lock: keys carried from the rack into the keyway's two slots, slid within their
// range and off each other, taken back with the right button; pins probing the placed keys.
#include <gtest/gtest.h>

#include <string>

#include "lock_games_fixture.h"
#include "minigames/dials_and_locks/key_game.h"

namespace {

// Indexes into the game's cells, in the order in which Lock() joins them. The pins come last, so
// leaving them out does not move the icons and keys.
enum KeyLockCell : size_t { kIconA, kIconB, kKeyA, kKeyB, kUpperPin, kLowerPin };

// Slot places are relative to the field at (100, 100): a key in slot A covers (210, 205)-(290,
// 225) on the screen.
const hgeVector kSlotA(110, 105);
const hgeVector kSlotB(200, 105);
constexpr float kTravel = 30.0f;
// The key lying in slot A pushes the upper pin up by 12 and the lower one down by 2.
const hgeVector kUpperHome(140, 80);
// With the key in slot A, its field rows are 105 to 124. The upper pin, 40 high, moves from 80 to
// 68 and so ends at 108; the lower one moves from 120 to 122.
const hgeVector kLowerHome(160, 120);

// A key starts as a small icon at the rack, state 0, and shows the 80 by 20 shape in state 1. Its
// second_mutex equals that of its rack icon, which is how the two are paired.
std::string Key(float x, int pair) {
    return PuzzleCell("<s>icon</s><s>key_shape</s>", x, 240,
                      KeySlotsXml(kSlotA, kSlotB, kTravel) + Member("mutex", 1) + Member("second_mutex", pair));
}

// The role is 100 for an upper pin and 101 for a lower one; need is the place the pin must reach
// for the lock to open.
std::string Pin(hgeVector home, int role, hgeVector need) {
    return PuzzleCell("<s>pin</s>", home.x, home.y, Member("mutex", role),
                      "<need_position><x>" + std::to_string(need.x) + "</x><y>" + std::to_string(need.y) +
                          "</y></need_position>" + Member("min_length", 1.0f));
}

std::string Icon(float x, int pair) {
    return PuzzleCell("<s>icon</s><s>icon</s>", x, 200, Member("mutex", 0) + Member("second_mutex", pair));
}

std::string Lock(bool withPins = true) {
    // This order has to match KeyLockCell, since the tests reach cells by those indexes.
    std::string cells = Icon(20, 1) + Icon(60, 2) + Key(20, 1) + Key(60, 2);
    if (withPins) {
        cells += Pin(kUpperHome, 100, {140, 68}) + Pin(kLowerHome, 101, {160, 122});
    }
    return PuzzleDescription(cells, Member("user_sound1", std::string("pin_click")));
}

// The dividing x 400, pin travels 30 (upper) and 20 (lower), the keyway (100, 100)-(300, 160).
TUniVec LockSettings() {
    TUniVec settings;
    settings.float_value = 400.0f;
    settings.float_value2 = 30.0f;
    settings.float_value3 = 20.0f;
    // The keyway is in field coordinates like the cells' positions, so on the screen it spans
    // (200, 200)-(400, 260).
    settings.rect1 = {100, 100, 300, 160};
    return settings;
}

// Key 1 into slot A; key 2 into slot B; key 1 slid right into key 2; key 2 taken back with the
// right button; key 2 carried and dropped outside the keyway; key 2 taken again.
constexpr char kKeyScript[] =
    "2 move 130 310\n4 click 130 310\n10 move 250 225\n12 click 250 225\n"
    "45 click 170 310\n50 move 250 225\n52 click 250 225\n"
    "60 move 220 215\n62 down LBUTTON\n64 move 245 215\n66 up LBUTTON\n"
    "70 move 340 215\n72 down RBUTTON\n74 up RBUTTON\n"
    "80 click 170 310\n85 click 600 500\n"
    "95 click 170 310\n";

using KeyPlayTest = ScriptedLockTest<kKeyScript>;
using KeyGameTest = LockGameTest;

}  // namespace

TEST_F(KeyPlayTest, KeysGoIntoTheirSlotsSlideWithinTheirRangeAndGoBackToTheRack) {
    // The Play calls add up to the script's frame numbers: 8, 40, 53, 65, 76, 90 and 96. Each stop
    // falls just after the input it checks, so changing one count shifts all later checks.
    auto& game = Start<CKeyGame>(Lock(), 61, {LockSettings()});
    Play(8);
    ASSERT_EQ(game.m_keyState, 1) << "the key is carried";
    EXPECT_EQ(At(kIconA).current_state, 1);
    Play(32);
    ASSERT_EQ(game.m_keyA, &At(kKeyA));
    EXPECT_EQ(game.m_iconA, &At(kIconA));
    EXPECT_EQ(At(kKeyA).position, kSlotA);
    EXPECT_FALSE(At(kKeyA).flip_x);
    EXPECT_EQ(At(kUpperPin).position, hgeVector(140, 68)) << "resting 3 pixels into the key's top edge";
    EXPECT_EQ(At(kLowerPin).position, hgeVector(160, 122)) << "resting 2 pixels into its bottom edge";
    EXPECT_TRUE(game.IsSolved());

    Play(13);
    ASSERT_EQ(game.m_keyB, &At(kKeyB)) << "with slot A filled the key goes to slot B";
    EXPECT_TRUE(At(kKeyB).flip_x);
    EXPECT_EQ(At(kKeyB).position, kSlotB);

    Play(12);
    ASSERT_EQ(game.m_keyState, 2);
    // The pointer moves 25 pixels, within the travel of 30, but the key stops after 19: 110 + 19 =
    // 129. Its right edge is then at 209, 9 pixels past the left edge of key 2 at 200. The pointer
    // goes back by the same rule, to 220 + 19 = 239.
    EXPECT_FLOAT_EQ(At(kKeyA).position.x, 129.0f) << "one pixel short of the overlap limit";
    EXPECT_FLOAT_EQ(Mouse().x, 239.0f) << "the pointer is put back with the key";
    EXPECT_FALSE(game.IsSolved()) << "never while a key slides";

    Play(11);
    EXPECT_EQ(game.m_keyState, 0);
    EXPECT_EQ(game.m_keyB, nullptr) << "the right button takes the key back";
    EXPECT_EQ(At(kKeyB).current_state, 0);
    EXPECT_EQ(At(kIconB).current_state, 0);
    EXPECT_EQ(At(kKeyB).position, hgeVector(60, 240));

    Play(14);
    EXPECT_EQ(game.m_keyState, 0) << "dropped outside the keyway";
    EXPECT_EQ(game.m_carried, nullptr);
    EXPECT_EQ(game.m_keyB, nullptr);
    EXPECT_EQ(At(kKeyB).current_state, 0);
    EXPECT_EQ(At(kKeyB).position, hgeVector(60, 240)) << "back on the rack";
    Play(6);
    EXPECT_EQ(game.m_keyState, 1) << "the next press takes a key again";
}

TEST_F(KeyGameTest, ProbesMeasureWholePixelsToThePlacedKey) {
    auto& game = Start<CKeyGame>(Lock(), 61, {LockSettings()});
    game.m_keyA = &At(kKeyA);
    // State 1 gives the key its full 80 pixel width. The icon of state 0 is only 20 wide and would
    // end left of the probes at x 247.
    At(kKeyA).current_state = 1;
    At(kKeyA).position = kSlotA;  // on the screen (210, 205)-(290, 225)
    struct Case {
        hgeVector start;
        TSpriteStates* key;
        float limit;
        bool downward;
        float expected;
    };
    // The result is the distance to the first row of the key, or the limit when none is met within
    // it. Downward from 190 the first row is 205, so 15; upward from 240 it is 224, so 16.
    const Case cases[] = {
        {{247, 190}, &At(kKeyA), 30, true, 15},    // down to the top edge
        {{247, 190}, &At(kKeyA), 10.5f, true, 10.5f},  // beyond the limit
        {{247, 204}, &At(kKeyA), 30, true, 1},     // the start itself is not tested
        {{247, 240}, &At(kKeyA), 20, false, 16},   // up to the bottom edge
        {{200, 190}, &At(kKeyA), 30, true, 30},    // beside the key
        {{247, 190}, nullptr, 30, true, 30},       // no key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " limit " << c.limit);
        EXPECT_FLOAT_EQ(game.ProbeDistance(c.start, c.key, c.limit, c.downward), c.expected);
    }
}

TEST_F(KeyGameTest, OnlyACornerStrictlyInsideTheKeywayCounts) {
    auto& game = Start<CKeyGame>(Lock(), 61, {LockSettings()});
    // The test hands over the carried key directly, because IsOverKeyway looks at that key and
    // answers false without one.
    game.m_carried = &At(kKeyA);
    // (299.5, 130) counts from (299, 130): the corners are whole pixels, truncated.
    const std::pair<hgeVector, bool> cases[] = {
        {{150, 125}, true}, {{20, 140}, false}, {{21, 141}, true}, {{300, 130}, false}, {{299.5f, 130}, true}};
    // The key is 80 by 20, so at (20, 140) its right corners lie at x 100, on the keyway's border,
    // and do not count. At (21, 141) the upper right corner is (101, 141), which is inside.
    for (const auto& [place, over] : cases) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        At(kKeyA).position = place;
        EXPECT_EQ(game.IsOverKeyway(), over);
    }
    game.m_carried = nullptr;
    EXPECT_FALSE(game.IsOverKeyway());
}

TEST_F(KeyGameTest, PinClicksAreSpacedAndOnlyForLongMoves) {
    auto& game = Start<CKeyGame>(Lock(), 61, {LockSettings()});
    Play(2);
    EXPECT_TRUE(game.m_clickPending.empty()) << "pins at home have nothing to click";
    TSpriteStates* pin = &At(kUpperPin);
    struct Case {
        float gap;
        int count;
        bool clicks;
        int countAfter;
    };
    // After a long gap the pin clicks and the count drops from 5 to 0. After a short gap a click
    // is still allowed at count 0 and raises it to 1, but at count 1 the pin stays pending.
    const Case cases[] = {{0.2f, 5, true, 0}, {0.05f, 0, true, 1}, {0.05f, 1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " count " << c.count);
        game.m_clickPending = {pin};
        game.m_soundGap = c.gap;
        game.m_clickCount = c.count;
        game.OnCellArrived(pin);
        EXPECT_EQ(game.m_clickPending.empty(), c.clicks);
        EXPECT_EQ(game.m_clickCount, c.countAfter);
    }
    game.m_clickPending.clear();
    // The gap is long enough for a click, so only the missing pending entry holds it back; the
    // count staying at 3 shows that it was not reset either.
    game.m_soundGap = 1.0f;
    game.m_clickCount = 3;
    game.OnCellArrived(pin);
    EXPECT_EQ(game.m_clickCount, 3) << "a pin without its flag does not click";
}

TEST_F(KeyGameTest, ALockWithoutUpperPinsIsNeverSolved) {
    // Without pins no pin is out of place, yet that alone must not count as an open lock.
    auto& game = Start<CKeyGame>(Lock(false), 61, {LockSettings()});
    Play(3);
    EXPECT_FALSE(game.IsSolved());
    EXPECT_FALSE(game.m_fieldSolved);
}
