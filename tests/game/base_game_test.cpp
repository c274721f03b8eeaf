/*
 * Checks the rules of the game base: how parameter, prompt and find strings are parsed, how the
 * search list is cut to a batch, how time is counted, and where the scaled background and its
 * objects are drawn. The fixture loads a location with eight object types and a hint emitter, and
 * gives a game a record as its owner. The tests mostly set the game's members directly, call one
 * method and compare the members or the result. Those that draw go through Draw and then probe
 * single pixels for the sprite's blue or the background.
 */
#include <gtest/gtest.h>

#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "scenes/profile_manager.h"
#include "services/media/particle_manager.h"
#include "test_game.h"
#include "world_fixture.h"

namespace {

// The declaration points Get_Hint at t/hint.ptc, where the script below defines an emitter of that
// same name. The two names and the path have to agree, or Init would have no emitter to create.
constexpr char kHintMagic[] = R"(<magic_particles><array>
    <particle><name>Get_Hint</name><dir>t/hint.ptc</dir></particle></array></magic_particles>)";
constexpr char kHint[] = R"(magic_particles 1
folder t { emitter Get_Hint { image square 4 rate 100 life 0.1 0.1 speed 0 0 size 4 4 } })";

class BaseGameTest : public WorldTest {
protected:
    // The order matters: both particle files are in place before the declarations are loaded, and
    // all eight descriptions are added and listed before the location is loaded. The game comes
    // last, when all it may ask for is there.
    void SetUp() override {
        WorldTest::SetUp();
        Files()["t/magic.xml"] = kHintMagic;
        Files()["t/hint.ptc"] = kHint;
        g_particleManager.Init();
        g_particleManager.LoadDeclarations("t/magic.xml");
        for (const char* type : {"key", "ring", "coin", "lamp", "a", "b", "c", "d"}) {
            AddDescription(type, std::string("<type>") + type + "</type>" + States(State("<sprite>lamp</sprite>")) +
                                     "<sprite>lamp</sprite>");
        }
        ListDescriptions({"key", "ring", "coin", "lamp", "a", "b", "c", "d"});
        LoadLocation();
        game_ = std::make_unique<AvailableGame>();
        game_->SetOwner(&record_);
    }
    // Takes things down in the reverse order: the game goes while the object and particle managers
    // still work, and the world fixture goes last.
    void TearDown() override {
        game_.reset();
        g_worldObjectManager.DestroyAllObjects();
        g_particleManager.Shutdown();
        WorldTest::TearDown();
    }

    // Every type is available, and each type's live count is its quantity in `live`.
    class AvailableGame : public TestGame {
    public:
        bool IsRegisteredGlobal(const std::string& type) override { return !unavailable.contains(type); }
        // A type not in the map counts as 1, so a case names only the types whose number matters
        // to it.
        bool CountObject(const THidingObjectDesc* desc, int* out, const CBaseGame*) override {
            const auto found = live.find(desc->type);
            *out = found != live.end() ? found->second : 1;
            return true;
        }
        std::set<std::string> unavailable;
        std::map<std::string, int> live;
    };

    // Declared before the game, so it is destroyed after it; the game is given its address in
    // SetUp.
    TGame record_;
    std::unique_ptr<AvailableGame> game_;
};

// The first entry that contains the key wins. "find" is also part of the "finds" entry, but
// "find_count:5" comes earlier and gives "5"; "finds" is not part of "find_count", so it reaches
// the second entry. A null key gives an empty string.
TEST_F(BaseGameTest, GameParametersAreFoundBySubstring) {
    game_->m_gameParams = {"find_count:5", "finds:key#2|ring#1*", "plain", "money:12"};
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"find", "5"},  {"count", "5"}, {"finds", "key#2|ring#1*"}, {"money", "12"},
        {"plain", ""},  // the entry has no ":" after the key: later entries are not tried
        {"absent", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game_->GetGameParam(c.key), c.value) << c.key;
    }
    EXPECT_EQ(game_->GetGameParam(nullptr), "");
}

// Init may run twice on one game. The handles of the first run are copied before the second
// replaces them; asking the manager for their positions must then give null, which shows the old
// emitters were freed rather than leaked.
TEST_F(BaseGameTest, InitReadsItsParametersAndKeepsNoEmitterTwice) {
    game_->m_gameParams = {"money:30"};
    ASSERT_TRUE(game_->Init());
    EXPECT_EQ(game_->m_findCount, 0) << "a missing find_count reads as 0";
    EXPECT_EQ(game_->m_money, 30);
    const int first[2] = {game_->m_hintEmitters[0], game_->m_hintEmitters[1]};
    ASSERT_NE(first[0], -1);
    ASSERT_TRUE(game_->Init());
    float position[2];
    for (const int handle : first) {
        EXPECT_EQ(g_particleManager.GetPosition(handle, position), nullptr) << "released, not overwritten";
    }
    EXPECT_NE(game_->m_hintEmitters[0], -1);
}

// A float limit above 0 is used first, otherwise the limit in whole seconds. The results fit
// cutting limit and elapsed time to whole seconds before subtracting: 90 less 10.9 gives 90 - 10 =
// 80, where cutting 79.1 afterwards would give 79. Time overrun stops at 0 and does not go
// negative.
TEST_F(BaseGameTest, RemainingTime) {
    const struct {
        float limit;
        int limitSeconds;
        float elapsed;
        int remaining;
    } cases[] = {{0.0f, 90, 100.5f, 0}, {30.9f, 0, 10.2f, 20}, {0.0f, 90, 10.9f, 80}, {-1.0f, 5, 0.0f, 5}};
    for (const auto& c : cases) {
        game_->m_timeLimit = c.limit;
        game_->m_timeLimitSeconds = c.limitSeconds;
        game_->m_elapsed = c.elapsed;
        EXPECT_EQ(game_->GetRemainingTime(), c.remaining) << c.limit << " " << c.elapsed;
    }
}

TEST_F(BaseGameTest, SpecialGameKind) {
    for (const auto& [type, kind] : {std::pair{14, 1}, {43, 2}, {0, 0}, {22, 0}}) {
        record_.game_type = type;
        EXPECT_EQ(game_->GetSpecialGameKind(), kind) << type;
    }
    // Without an owner there is no record to read a type from, and the answer is the same 0 as for
    // an ordinary type.
    game_->SetOwner(nullptr);
    EXPECT_EQ(game_->GetSpecialGameKind(), 0);
}

// An empty current name makes the manager return no profile, and a whole second of Update then
// moves neither clock.
TEST_F(BaseGameTest, TimeCountsOnlyWithAProfile) {
    g_profileManager.currentName.clear();
    ASSERT_EQ(g_profileManager.GetCurrentProfile(), nullptr);
    game_->Update(1.0f);
    EXPECT_EQ(game_->m_elapsed, 0.0f);
    EXPECT_EQ(game_->m_playTime, 0.0f);
}

// A rule reads kind#argument%text and ends with "|". At 7 seconds only the rule for 5 fires; at 10
// the other one does. The unknown kind and the entry without "#" add nothing to the queue, nor
// does a null type. Prompts leave in the order they were queued, not in the order of the rules.
TEST_F(BaseGameTest, PromptsShowOnePerFrame) {
    game_->ParsePrompts("time#10%a|time#5%b|find#ring%c|count#3%d|bogus#1%e|time5%f|");
    game_->TriggerTimePrompt(7);
    EXPECT_EQ(game_->m_promptQueue, std::vector<std::string>{"b"}) << "10 sorts first but has not passed";
    game_->TriggerTimePrompt(7);
    EXPECT_EQ(game_->m_promptQueue.size(), 1u) << "each rule fires once";
    game_->TriggerTimePrompt(10);
    game_->TriggerFindPrompt("ring");
    game_->TriggerFindPrompt(nullptr);
    game_->TriggerCountPrompt(3);
    EXPECT_EQ(game_->m_promptQueue, (std::vector<std::string>{"b", "a", "c", "d"}));
    game_->Update(0.0f);
    EXPECT_EQ(game_->m_promptQueue, (std::vector<std::string>{"a", "c", "d"})) << "the oldest, one per frame";
    game_->Update(0.0f);
    EXPECT_EQ(game_->m_promptQueue.size(), 2u);
}

// An entry is type#quantity, with a closing "*" sending it to the starred list. A quantity of 0 is
// kept. Dropped are entries with no "#", no type, no quantity, letters for a number, a number too
// big for an int, or a second "#"; the good ones beside them still count. Each call replaces both
// lists, as the empty last rule shows.
TEST_F(BaseGameTest, FindsAreParsedAndMalformedEntriesSkipped) {
    const struct {
        const char* ruleText;
        std::vector<SearchEntry> starred;
        std::vector<SearchEntry> plain;
    } cases[] = {
        {"key#2|ring#1*|coin", {{"ring", 1}}, {{"key", 2}}},
        {"lamp#0||a#3", {}, {{"lamp", 0}, {"a", 3}}},
        {"key#x|#2|ring#|coin#99999999999|b#2#3|c#1*", {{"c", 1}}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        game_->ParseFindList(c.ruleText);
        EXPECT_EQ(game_->m_findListStarred, c.starred) << c.ruleText;
        EXPECT_EQ(game_->m_findListPlain, c.plain) << c.ruleText;
    }
}

// With random_list off, entries keep the order of the rule. The places to fill are the batch size
// less the finds made: 3 - 2 = 1 leaves only "a". Each listed quantity is the live count, not the
// rule's number: 2 + 1 + 3 = 6 units against a batch of 4 is 2 too many, so the last entry drops
// from 3 to 1. In the case with lamp#0, the lamp takes no place, and 3 - 1 = 2 lets both "a" and
// "b" in.
TEST_F(BaseGameTest, SearchListCases) {
    g_gameParams.random_list = false;
    const struct {
        const char* name;
        const char* finds;
        int findCount;
        std::set<std::string> unavailable;
        std::map<std::string, int> live;
        std::vector<SearchEntry> listed;
        std::map<std::string, int> found = {};
    } cases[] = {
        {"starred first, plain cut from the end", "a#1|b#1|c#1|d#1|ring#1*", 2, {}, {},
         {{"ring", 1}, {"a", 1}}},
        {"without starred entries", "a#1|b#1|c#1|d#1", 2, {}, {}, {{"a", 1}, {"b", 1}}},
        {"a quantity of 0 lets one more in", "lamp#0|a#1|b#1", 3, {}, {}, {{"a", 1}, {"b", 1}}, {{"c", 1}}},
        {"finds shorten the list", "a#1|b#1|c#1", 3, {}, {}, {{"a", 1}}, {{"d", 2}}},
        {"units over the batch go from the back", "a#1|b#1|c#1", 4, {}, {{"a", 2}, {"b", 1}, {"c", 3}},
         {{"a", 2}, {"b", 1}, {"c", 1}}},
        {"unavailable types at the end with 0", "a#1|key#1|ring#1*", 5, {"key", "ring"}, {},
         {{"a", 1}, {"key", 0}, {"ring", 0}}},
        {"a batch of none lists nothing", "a#1|b#1", 0, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One game serves all the cases, so everything the selection reads is set anew before each
        // call.
        game_->unavailable = c.unavailable;
        game_->live = c.live;
        game_->m_foundCounts = c.found;
        game_->ParseFindList(c.finds);
        game_->m_findCount = c.findCount;
        game_->SelectSearchEntries();
        EXPECT_EQ(game_->m_searchList, c.listed);
    }
}

// A batch is complete when the finds of all types together divide evenly by the batch size: 3
// finds in batches of 2 leave 1 over, and one more of another type makes 4, which leaves none.
TEST_F(BaseGameTest, BatchCompletion) {
    struct NotAll : AvailableGame {
        bool ListsAllObjects() override { return false; }
    };
    NotAll game;
    EXPECT_TRUE(game.IsFindBatchComplete()) << "no finds yet";
    game.m_foundCounts = {{"a", 3}};
    game.m_findCount = 2;
    EXPECT_FALSE(game.IsFindBatchComplete());
    game.m_foundCounts["b"] = 1;
    EXPECT_TRUE(game.IsFindBatchComplete());
    game.m_findCount = 0;
    EXPECT_FALSE(game.IsFindBatchComplete()) << "no batches, and no division by zero";
    // Has no expectation of its own: the selection just has to survive a batch size of 0.
    game.SelectSearchEntries();
    EXPECT_FALSE(game_->IsFindBatchComplete()) << "a game that lists all objects has no batches";
}

// The sprite is 16 by 16, so at scale 2 it covers x 20 to 52 and y 40 to 72; the probes lie just
// inside and just outside those edges. At scale 1 it starts at the window position itself. A
// canvas position, once set, replaces the window position and is not added to it.
TEST_F(BaseGameTest, BackgroundIsPlacedScaledAboutItsCentre) {
    hgeSprite* lamp = g_worldObjectManager.GetObjectSprite("lamp");
    ASSERT_NE(lamp, nullptr);
    game_->m_backgroundSprites = {lamp};
    game_->m_scale = 2.0f;
    game_->m_windowPos = {160.0f, 170.0f};  // (2 x 160 - 300, 2 x 170 - 300)
    Draw([this] { game_->RenderBackground(); });
    ExpectProbes({{21, 41, kBlue}, {50, 70, kBlue}, {18, 41, kBackground}, {54, 41, kBackground}});
    game_->m_scale = 1.0f;
    game_->m_windowPos = {40.0f, 60.0f};
    Draw([this] { game_->RenderBackground(); });
    ExpectProbes({{41, 61, kBlue}, {39, 61, kBackground}});
    game_->m_canvasPos = {90.0f, 10.0f};
    Draw([this] { game_->RenderBackground(); });
    ExpectProbes({{91, 11, kBlue}, {41, 61, kBackground}});
}

// A zoomed picture takes its objects with it: an object drawn through the game lies on the
// place of the picture it lies on unscaled, about the default centre and about a click; its
// place in the scene (what a stored scene keeps) stays its own.
TEST_F(BaseGameTest, AnObjectStaysOnItsPlaceInTheScaledPicture) {
    WorldField* field = g_worldObjectManager.AddField(TWorldField{}, game_.get());
    CWorldObject* lamp = g_worldObjectManager.CreateObject("lamp", CWorldObject::kSpriteObject, field, -1, 0);
    ASSERT_NE(lamp, nullptr);
    lamp->SetPosition(160.0f, 170.0f);
    game_->m_backgroundSprites = {g_worldObjectManager.GetObjectSprite("lamp")};
    game_->m_windowPos = {160.0f, 170.0f};
    game_->m_scale = 2.0f;
    // A point p is drawn at 2p less the centre: about (260, 280) the corner (160, 170) goes to
    // (320 - 260, 340 - 280) = (60, 60).
    const struct {
        hgeVector centre;
        int left, top;  // of the 32 by 32 square both are drawn as
    } cases[] = {{{300.0f, 300.0f}, 20, 40}, {{260.0f, 280.0f}, 60, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        game_->m_scaleCentre = c.centre;
        // The same four probes check the background first and then the object, each drawn alone,
        // so neither can hide an error in the other.
        for (const bool object : {false, true}) {
            Draw([this, object] {
                object ? g_worldObjectManager.RenderObjects(game_.get()) : game_->RenderBackground();
            });
            ExpectProbes({{c.left + 1, c.top + 1, kBlue},
                          {c.left + 30, c.top + 30, kBlue},
                          {c.left - 2, c.top + 1, kBackground},
                          {c.left + 34, c.top + 1, kBackground}});
        }
        EXPECT_EQ(lamp->GetPosition(), hgeVector(160.0f, 170.0f));
    }
}

// The sprite covers 40 to 56 across and 60 to 76 down, and its edges do not count: x = 40, x = 56
// and y = 60 are all outside.
TEST_F(BaseGameTest, TheMouseOverTheWindowSpriteIsOverTheHud) {
    game_->m_windowBackSprite = g_worldObjectManager.GetObjectSprite("lamp");
    game_->m_windowPos = {40.0f, 60.0f};
    const struct {
        float x, y;
        bool over;
    } cases[] = {{40, 65, false}, {41, 65, true}, {55.5f, 75.5f, true}, {56, 65, false}, {45, 60, false}};
    for (const auto& c : cases) {
        hge_->Input_SetMousePos(c.x, c.y);
        EXPECT_EQ(game_->IsMouseOverHud(), c.over) << c.x << ", " << c.y;
    }
}

// The argument tells whether a cross-fade is running. Without one the arrow is opaque, turned by
// half a circle and placed at the mouse; with one its alpha is 0, which hides it.
TEST_F(BaseGameTest, TheTranslateArrowIsNotDrawnDuringACrossFade) {
    hge_->Input_SetMousePos(70.0f, 80.0f);
    game_->SetTranslateArrow(false);
    EXPECT_EQ(game_->m_translateArrowAlpha, 255.0f);
    EXPECT_FLOAT_EQ(game_->m_translateArrowAngle, 3.1415927f);
    EXPECT_EQ(game_->m_translateArrowPos.x, 70.0f);
    game_->SetTranslateArrow(true);
    EXPECT_EQ(game_->m_translateArrowAlpha, 0.0f);
    EXPECT_EQ(game_->m_translateArrowAngle, 0.0f);
}

}  // namespace
