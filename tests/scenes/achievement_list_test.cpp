/*
 * Runs achievement scripts through the global g_achievementList and checks the records, the icons
 * and the log lines that come out. Each test places its script in Files(), loads it inside LogOf
 * to collect what was logged, then looks records up by name with Find. The cases go from a
 * complete script, through a missing icon and an unreadable file, to the sample game's own script.
 * The list is shared by the tests, so the fixture supplies the icon files before each one and
 * releases the list after it.
 */
#include "scenes/achievement_list.h"

#include <string>
#include <vector>

#include "services/media/media_fixture.h"

namespace {

// The only sprite declared is spt_gold, so a script that names another one, such as spt_none,
// finds no icon.
constexpr char kIcons[] = R"(Texture tex_icons { filename = "icons.png" }
Sprite spt_gold { texture = tex_icons rect = 0,0,16,16 hotspot = 8,8 }
)";

// The wrapper names icons.res as the resource script, which SetUp has already placed in Files().
std::string List(const std::string& achievements) {
    return "<Achievements><Resources>icons.res</Resources><list>" + achievements + "</list></Achievements>";
}

class AchievementListTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        Files()["icons.res"] = kIcons;
        Files()["icons.png"] = Png(16, 16);
    }
    // The list outlives the test object: without the release its records would still be there for
    // the next test. It goes before the base fixture is taken down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        g_achievementList.Release();
        MediaTest::TearDown();
    }
};

// The first record fills in every element; the second leaves out radius, points, texts and effect,
// and must still load without a log line.
TEST_F(AchievementListTest, TheFileGivesEachAchievementItsIconPlaceAndTexts) {
    Files()["a.xml"] = List(R"(<achievement><name>quay</name><sprite>spt_gold</sprite>
        <position><x>352</x><y>264</y></position><radius>32</radius><points>50</points>
        <title>Зоркий глаз</title><description>Every object found.</description>
        <effect>stars</effect><effect_position><x>5</x><y>6</y></effect_position></achievement>
      <achievement><name>pier</name><sprite>spt_gold</sprite><position><x>1</x><y>2</y></position></achievement>)");
    std::vector<std::string> log = LogOf([] { EXPECT_TRUE(g_achievementList.Load("a.xml")); });
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    ASSERT_EQ(g_achievementList.records.size(), 2u);
    const TAchievement* quay = g_achievementList.Find("quay");
    ASSERT_NE(quay, nullptr);
    EXPECT_NE(quay->sprite, nullptr);
    // Comparing pointers shows that the record holds the very sprite the list's own resources give
    // out under that name.
    EXPECT_EQ(quay->sprite, g_achievementList.resources->GetSprite("spt_gold"));
    EXPECT_FLOAT_EQ(quay->x, 352.0f);
    EXPECT_FLOAT_EQ(quay->y, 264.0f);
    EXPECT_FLOAT_EQ(quay->radius, 32.0f);
    EXPECT_EQ(quay->points, 50);
    EXPECT_EQ(quay->textA, L"Зоркий глаз");
    EXPECT_EQ(quay->description, L"Every object found.");
    EXPECT_EQ(quay->effectName, "stars");
    EXPECT_FLOAT_EQ(quay->effectX, 5.0f);
    EXPECT_FLOAT_EQ(quay->effectY, 6.0f);
    EXPECT_EQ(g_achievementList.Find("pier")->points, 0) << "points are optional";
}

// A missing icon is named in the log; the achievement can still be earned and listed.
TEST_F(AchievementListTest, AnAchievementWithoutItsIconIsKeptWithoutAPicture) {
    Files()["a.xml"] = List(R"(<achievement><name>quay</name><sprite>spt_none</sprite>
        <position><x>1</x><y>2</y></position></achievement>)");
    std::vector<std::string> log = LogOf([] { EXPECT_TRUE(g_achievementList.Load("a.xml")); });
    ASSERT_NE(g_achievementList.Find("quay"), nullptr);
    EXPECT_EQ(g_achievementList.Find("quay")->sprite, nullptr);
    // Other log lines are allowed here: one that names both the achievement and the sprite is
    // enough.
    bool named = false;
    for (const std::string& line : log) {
        named = named || line.find("Achievement quay: no sprite spt_none") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

// A file that cannot be read leaves the list as it was, with a log line.
TEST_F(AchievementListTest, AnUnreadableFileKeepsTheRecordsAndIsLogged) {
    Files()["a.xml"] = List(R"(<achievement><name>quay</name><sprite>spt_gold</sprite>
        <position><x>1</x><y>2</y></position></achievement>)");
    // A good load comes first, so that there is a record the failing loads below could lose.
    ASSERT_TRUE(g_achievementList.Load("a.xml"));
    Files()["other_root.xml"] = "<Awards><list/></Awards>";
    // The first path has no file at all; the second exists but has the root Awards instead of
    // Achievements. The record is looked up after each, so either failure would show by its trace.
    for (const char* path : {"missing.xml", "other_root.xml"}) {
        SCOPED_TRACE(path);
        std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(g_achievementList.Load(path)); });
        EXPECT_FALSE(log.empty());
        EXPECT_NE(g_achievementList.Find("quay"), nullptr);
    }
}

TEST_F(AchievementListTest, TheSampleDeclaresTheQuayAchievementWithItsIcon) {
    AddSampleFile(CAchievementList::kDefaultFile);
    AddSampleFile("Data/Scripts/Game/Achievements.res");
    // Every icon the script names, as the game folder has them.
    const std::string script = Files()["Data/Scripts/Game/Achievements.res"];
    for (size_t at = script.find("filename = \""); at != std::string::npos;
         at = script.find("filename = \"", at + 1)) {
        // The search stops at the "f" of filename, and the name begins 12 characters later, past
        // the opening quote. It runs to the next quote: filename = "icons.png" gives icons.png. A
        // blank picture is placed under each name, so the load does not depend on the real images.
        const size_t from = at + std::string("filename = \"").size();
        Files()[script.substr(from, script.find('"', from) - from)] = Png(64, 64);
    }
    std::vector<std::string> log = LogOf([] { EXPECT_TRUE(g_achievementList.Load(CAchievementList::kDefaultFile)); });
    EXPECT_TRUE(log.empty()) << log.front();
    const TAchievement* quay = g_achievementList.Find("quay_searched");
    ASSERT_NE(quay, nullptr);
    EXPECT_NE(quay->sprite, nullptr);
    EXPECT_GT(quay->radius, 0.0f);
}

}  // namespace
