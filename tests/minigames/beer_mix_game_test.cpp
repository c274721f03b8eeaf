// The pouring game's clicks, pours, solve, save text and restart (beer_mix_fixture.h).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "beer_mix_fixture.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "data/records/minigame_save.h"
#include "minigames/save/mini_game_serialize.h"

namespace {

// Five units into the three-vessel holding one: two move, three stay. Then the three into the
// empty four-vessel, and one more from the first fills it to its target.
class BeerMixPourTest : public BeerMixTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickVessel(10, 0) + ClickVessel(30, 1) + ClickVessel(70, 1) + ClickVessel(90, 2) +
               ClickVessel(130, 0) + ClickVessel(150, 2);
    }
};

TEST_F(BeerMixPourTest, PoursMoveWhatFitsAndATargetSolvesAfterItsDelay) {
    CBeerMixGame& game = Start(Board("5 1 0", "-1 -1 4"));
    EXPECT_EQ(Levels(), (std::vector<int>{5, 1, 0}));
    PlayTo(20);
    EXPECT_EQ(game.m_source, game.m_vessels[0]);
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kTaken);
    EXPECT_TRUE(game.Cells()[3].manual_render) << "the taken vessel's pouring picture is drawn by the game";
    PlayTo(31);
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kLift);
    EXPECT_EQ(game.m_destination, game.m_vessels[1]);
    PlayTo(60);
    EXPECT_EQ(Levels(), (std::vector<int>{3, 3, 0}));
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kIdle);
    EXPECT_EQ(game.m_source, nullptr) << "faded back in";
    EXPECT_FALSE(game.Cells()[3].manual_render);
    PlayTo(120);
    EXPECT_EQ(Levels(), (std::vector<int>{3, 0, 3}));
    PlayTo(158);
    EXPECT_EQ(Levels(), (std::vector<int>{2, 0, 4}));
    EXPECT_FALSE(game.m_fieldSolved) << "the target waits 0.7 s";
    PlayTo(175);
    EXPECT_TRUE(game.m_fieldSolved);
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kSolved);
    game.OnCellAction(0);
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kSolved) << "a solved game takes no vessel";
}

// An empty vessel is clicked (10), then the full three-vessel is taken (30); the click on the
// full four-vessel (50) pours nothing and, once released, takes that one instead; a click on
// nothing (80) puts it back.
class BeerMixRefusedTest : public BeerMixTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickVessel(10, 0) + ClickVessel(30, 1) + ClickVessel(50, 2) + ClickAt(80, 700, 500);
    }
};

TEST_F(BeerMixRefusedTest, AnEmptyVesselIsNotTakenAndAFullOneIsNoDestination) {
    CBeerMixGame& game = Start(Board("0 3 4", "1 -1 -1"));
    PlayTo(20);
    EXPECT_EQ(game.m_source, nullptr);
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kIdle);
    PlayTo(45);
    EXPECT_EQ(game.m_source, game.m_vessels[1]);
    PlayTo(51);
    EXPECT_EQ(game.m_source, nullptr) << "the click on a full vessel pours nothing";
    EXPECT_TRUE(game.m_pickLock);
    EXPECT_FALSE(game.Cells()[4].manual_render);
    PlayTo(70);
    EXPECT_EQ(game.m_source, game.m_vessels[2]);
    PlayTo(81);
    EXPECT_EQ(game.m_source, nullptr);
    PlayTo(100);
    EXPECT_EQ(game.m_source, nullptr) << "the click on nothing takes nothing";
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kIdle);
    EXPECT_EQ(Levels(), (std::vector<int>{0, 3, 4}));
    EXPECT_FALSE(game.m_fieldSolved);
}

std::string PointerTo(int frame, int i) {
    return std::to_string(frame) + " move " + std::to_string(VesselX(i)) + " " + std::to_string(kVesselY) + "\n";
}

// The first vessel pours into the second (clicks at 10 and 30) and fades back in over frames
// 39 to 45, the pointer resting on it from 36.
class BeerMixFadeGlowTest : public BeerMixTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickVessel(10, 0) + ClickVessel(30, 1) + PointerTo(36, 0);
    }
};

TEST_F(BeerMixFadeGlowTest, AVesselFadingBackInGlowsUnderThePointer) {
    CBeerMixGame& game = Start(Board("5 1 2", "-1 -1 -1"));
    PlayTo(41);
    ASSERT_EQ(game.m_source, game.m_vessels[0]);
    ASSERT_EQ(game.m_pourState, CBeerMixGame::kIdle);
    ASSERT_LT(game.m_sourceAlpha, 255.0f) << "the poured vessel fades back in";
    EXPECT_TRUE(game.m_vessels[0]->highlight);
}

// The same pour; the third vessel is pressed at 38 and taken when the press ends, during the
// first one's fade-in, then put back with a click on nothing (52) and taken again (70).
class BeerMixFadeTakeTest : public BeerMixTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickVessel(10, 0) + ClickVessel(30, 1) + PointerTo(37, 2) + ClickAt(38, VesselX(2), kVesselY) +
               ClickAt(52, 700, 500) + ClickVessel(70, 2);
    }
    // The pixel of the vessel's opaque half over black, in a window fully shown.
    [[nodiscard]] uint32_t VesselPixel(int i) {
        g_subGameWindowAlpha = 255.0f;
        HTARGET target = g_hge->Target_Create(512, 256, false);
        const uint32_t pixel = TargetPixelAfter(target, 512, static_cast<int>(VesselX(i)), static_cast<int>(kVesselY),
                                                [this] { game_->RenderBackground(); });
        g_hge->Target_Free(target);
        g_subGameWindowAlpha = 0.0f;
        return pixel;
    }
};

TEST_F(BeerMixFadeTakeTest, AVesselPutBackDuringTheLastOnesFadeIsOpaqueWhenTakenAgain) {
    CBeerMixGame& game = Start(Board("5 1 2", "-1 -1 -1"));
    PlayTo(44);
    ASSERT_EQ(game.m_source, game.m_vessels[2]) << "taken during the fade";
    ASSERT_LT(game.m_sourceAlpha, 255.0f);
    PlayTo(60);
    EXPECT_EQ(game.m_source, nullptr) << "put back";
    EXPECT_EQ(game.m_sourceAlpha, 255.0f) << "the fade back ends without a source";
    PlayTo(80);
    ASSERT_EQ(game.m_source, game.m_vessels[2]);
    EXPECT_EQ(VesselPixel(2), VesselPixel(0)) << "the vessel taken again is drawn opaque";
}

TEST_F(BeerMixTest, APourMovesAsMuchAsTheDestinationTakes) {
    struct Case {
        int source;
        int destination;
        int sourceAfter;
        int destinationAfter;
    };
    // The source is the five-vessel, the destination the three-vessel.
    const Case cases[] = {{5, 1, 3, 3}, {2, 0, 0, 2}, {1, 2, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source << " into " << c.destination);
        CBeerMixGame& game = Start(Board(std::to_string(c.source) + " " + std::to_string(c.destination) + " 0", "-1"));
        PourFirstIntoSecond();
        Play(game, 12);
        EXPECT_EQ(Levels(), (std::vector<int>{c.sourceAfter, c.destinationAfter, 0}));
        EXPECT_EQ(game.m_pourState, CBeerMixGame::kIdle);
        EXPECT_FALSE(game.m_vessels[0]->flip_x);
        EXPECT_EQ(game.m_fadeVessel, game.m_vessels[1]) << "the new level cross-fades on the destination";
    }
}

TEST_F(BeerMixTest, TheLevelsAreNoOrderToPressAndABlankTargetListSolvesNothing) {
    CBeerMixGame& game = Start(Board("1 0 2", " "));
    Play(game, 40);
    EXPECT_EQ(game.m_source, nullptr) << "no vessel was pressed by a demonstration";
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kIdle);
    EXPECT_EQ(Levels(), (std::vector<int>{1, 0, 2}));
    EXPECT_FALSE(game.m_fieldSolved) << "a blank list sets no target, not a 0 the empty vessel meets";
}

TEST_F(BeerMixTest, ASavedGameRestoresAndAWrongTextIsRefused) {
    CBeerMixGame& game = Start(Board("5 0 0", "-1 -1 4"));
    game.m_vessels[0]->current_state = 2;
    game.m_vessels[2]->current_state = 3;
    game.m_vessels[1]->flip_x = true;
    game.Cells()[4].manual_render = true;
    const std::string text = game.Serialize();

    CBeerMixGame& restored = Start(Board("5 0 0", "-1 -1 4"));
    ASSERT_TRUE(restored.Deserialize(text));
    EXPECT_EQ(Levels(), (std::vector<int>{2, 0, 3}));
    EXPECT_TRUE(restored.m_vessels[1]->flip_x);
    EXPECT_TRUE(restored.Cells()[4].manual_render);

    // Six cells: three vessels, three pouring pictures of two states each.
    const auto written = [](std::vector<int> states, size_t flags = 6) {
        TSerializeBeerGame record;
        record.array1.int_array = std::move(states);
        record.array3.int_array.assign(flags, 0);
        record.array4.int_array.assign(flags, 0);
        return WriteSaveRecord(record);
    };
    const struct {
        const char* why;
        std::string text;
    } refused[] = {
        {"a level past the vessel", written({1, 4, 1, 0, 0, 0})},
        {"a negative level", written({1, -1, 1, 0, 0, 0})},
        {"another root", "<State><array1><int_array size=\"0\"/></array1></State>"},
        {"no XML", "array1"},
    };
    ASSERT_TRUE(restored.Deserialize(written({2, 0, 3, 0, 0, 0}))) << "the writer's form is read";
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(restored.Deserialize(c.text));
        EXPECT_EQ(Levels(), (std::vector<int>{2, 0, 3})) << "nothing applied";
    }
    // A pouring picture's state it has no picture for pours nothing: it is kept with the rest.
    ASSERT_TRUE(restored.Deserialize(written({1, 1, 1, 0, 2, 0})));
    EXPECT_EQ(Levels(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(restored.Cells()[4].current_state, 2);
}

// A shorter list restores the first cells and leaves the others as they are; entries past
// the cells are ignored.
TEST_F(BeerMixTest, AShorterListRestoresTheFirstCellsAndExtraEntriesAreIgnored) {
    CBeerMixGame& game = Start(Board("5 0 0", "-1 -1 4"));
    const auto written = [](std::vector<int> states, std::vector<int> flips) {
        TSerializeBeerGame record;
        record.array1.int_array = std::move(states);
        record.array3.int_array = flips;
        record.array4.int_array = std::move(flips);
        return WriteSaveRecord(record);
    };
    ASSERT_TRUE(game.Deserialize(written({1, 2}, {0, 1})));
    EXPECT_EQ(Levels(), (std::vector<int>{1, 2, 0})) << "the third vessel as described";
    EXPECT_TRUE(game.m_vessels[1]->flip_x);
    EXPECT_FALSE(game.m_vessels[2]->flip_x);
    ASSERT_TRUE(game.Deserialize(written({3, 1, 1, 0, 0, 0, 9, 9}, {0, 0, 0, 0, 0, 0, 1, 1})));
    EXPECT_EQ(Levels(), (std::vector<int>{3, 1, 1}));
}

TEST_F(BeerMixTest, ARestartPutsBackTheLevelsOfTheDescription) {
    CBeerMixGame& game = Start(Board("5 1 0", "-1 -1 4"));
    PourFirstIntoSecond();
    Play(game, 6);
    game.ResetToStart();
    EXPECT_EQ(Levels(), (std::vector<int>{5, 1, 0}));
    EXPECT_EQ(game.m_source, nullptr);
    EXPECT_EQ(game.m_pourState, CBeerMixGame::kIdle);
    EXPECT_FALSE(game.Cells()[3].manual_render);
}

}  // namespace
