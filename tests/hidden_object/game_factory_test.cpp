// The game factory's table: which game types make which class today, the numbers without a
// class, and the classes the libraries above add.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "core/engine/resource_fixture.h"
#include "core/globals.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/find_game/all_to_inventory_game.h"
#include "hidden_object/find_game/coincidence_objects.h"
#include "hidden_object/find_game/find_distinction.h"
#include "hidden_object/find_game/find_lantern.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/find_game/find_pair_object.h"
#include "hidden_object/find_game/find_silhouette.h"
#include "hidden_object/find_game/glass_finding.h"
#include "hidden_object/find_game/lupa_finding.h"
#include "hidden_object/find_game/serial_xo.h"
#include "stderr_capture.h"

namespace {

// A class of the library above, as it registers itself.
class CJapanseCrosswordGame : public CFindObject {};

// The engine catches the log lines.
class GameFactory : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        g_hge = hge_;
    }
    void TearDown() override {
        g_hge = nullptr;
        ResourceTest::TearDown();
    }
};

TEST_F(GameFactory, TheTypesBuiltTodayMakeTheirClasses) {
    struct Case {
        int type;
        const std::type_info& made;
    };
    const Case cases[] = {
        {0, typeid(CFindObject)},
        {2, typeid(CFindSilhouette)},
        {3, typeid(CCoincidenceObjects)},
        {4, typeid(CFindDistinction)},
        {6, typeid(CFindObjectLantern)},
        {7, typeid(CFindPairObject)},
        {8, typeid(CLupaFinding)},
        {9, typeid(CGlassFinding)},
        {25, typeid(CAllToInventoryGame)},
        {48, typeid(CSerialXO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<CBaseGame> game(CreateGame(c.type));
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(typeid(*game), c.made);
    }
}

// Every number with a class either makes its game quietly or says, once, that its class is
// not built yet; which numbers are built grows with the libraries, so it is not listed here.
TEST_F(GameFactory, EveryTypeMakesItsGameOrNamesItsClassAsNotBuiltYet) {
    for (int type = 0; type < kGameTypeCount; ++type) {
        SCOPED_TRACE(type);
        std::unique_ptr<CBaseGame> game;
        const auto log = LogOf([&] { game.reset(CreateGame(type)); });
        const std::string name = GameClassName(type);
        EXPECT_EQ(name.empty(), type == 1);
        if (game != nullptr || name.empty()) {
            EXPECT_TRUE(log.empty());
            continue;
        }
        ASSERT_EQ(log.size(), 1u);
        const std::string expected = "Games: game type " + std::to_string(type) + " (" + name + ") is not built yet";
        EXPECT_NE(log[0].find(expected), std::string::npos) << log[0];
    }
    EXPECT_STREQ(GameClassName(2), "CFindSilhouette");
    EXPECT_STREQ(GameClassName(14), "CMatch3");
    EXPECT_STREQ(GameClassName(60), "CShiftItems");
    EXPECT_STREQ(GameClassName(73), "CJapanseCrosswordGame");
}

// The first number past the table, wherever a new type moves it.
constexpr int kPastTheTable = kGameTypeCount;

TEST_F(GameFactory, NumbersWithoutAClassMakeNothing) {
    for (int type : {1, -1, kPastTheTable, 999}) {
        SCOPED_TRACE(type);
        const auto log = LogOf([&] { EXPECT_EQ(CreateGame(type), nullptr); });
        EXPECT_TRUE(log.empty());
        EXPECT_STREQ(GameClassName(type), "");
    }
}

TEST_F(GameFactory, EachCallMakesANewGame) {
    const std::unique_ptr<CBaseGame> first(CreateGame(0));
    const std::unique_ptr<CBaseGame> second(CreateGame(0));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
}

TEST_F(GameFactory, ALibraryAboveAddsItsClassesAndNoNumberWithoutOne) {
    RegisterGameClass(73, MakeGame<CJapanseCrosswordGame>);
    RegisterGameClass(1, MakeGame<CJapanseCrosswordGame>);
    RegisterGameClass(kPastTheTable, MakeGame<CJapanseCrosswordGame>);
    const std::unique_ptr<CBaseGame> game(CreateGame(73));
    EXPECT_EQ(CreateGame(1), nullptr);
    EXPECT_EQ(CreateGame(kPastTheTable), nullptr);
    RegisterGameClass(73, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(typeid(*game), typeid(CJapanseCrosswordGame));
    EXPECT_EQ(CreateGame(73), nullptr);
}

// The game registers its classes before its engine exists: a refusal then goes to stderr.
TEST(GameFactoryBeforeTheEngine, ARefusedRegistrationIsWrittenToStderr) {
    ASSERT_EQ(g_hge, nullptr);
    StderrCapture stderrCapture;
    RegisterGameClass(kPastTheTable, MakeGame<CJapanseCrosswordGame>);
    const std::string written = stderrCapture.Take();
    EXPECT_EQ(written, "Games: game type " + std::to_string(kPastTheTable) +
                           " names no class; nothing is registered\n");
}

}  // namespace
