/*
 * Checks the list of objects to search for and the test of whether the mouse is over the HUD.
 * FillSearchListBox builds the lines from the search list, the found counts and the objects that
 * CountObject reports as still in play; IsSearchedObject and ResetListEntry then work on those
 * lines. The name of the last found object is a global that a completed fill clears and a fill
 * that stops early keeps.
 */
#include <gtest/gtest.h>

#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hud_fixture.h"

namespace {

// A game whose objects still in play are counted from `live`; a type absent there is gone.
class ListedGame : public TestGame {
public:
    // Answers from the map instead of counting real objects, so a test decides what is in play
    // without creating it. An absent type gives both a count of 0 and false.
    bool CountObject(const THidingObjectDesc* desc, int* out, const CBaseGame*) override {
        const auto found = live.find(desc->type);
        *out = found != live.end() ? found->second : 0;
        return found != live.end();
    }
    std::map<std::string, int> live;
};

class SearchListBoxTest : public HudTest {
protected:
    // The owner is set before Init, and Init binds the list box that the tests read. Five finds
    // make a full batch, a number the early stop below depends on.
    void SetUp() override {
        HudTest::SetUp();
        listed_.SetOwner(&record_);
        listed_.Init();
        listed_.m_findCount = 5;
        listed_.m_findListPlain = {{"key", 2}, {"ring", 1}, {"lamp", 1}};
    }
    // The last find is a global and would otherwise fade a line in the next test.
    void TearDown() override {
        g_lastFoundObjectName.clear();
        HudTest::TearDown();
    }
    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines;
        for (const CListBoxBaseElement& item : listed_.m_listBox->items) {
            lines.push_back(item.text);
        }
        return lines;
    }
    // Each line carries its description's address as its control value, so a line is found by
    // description and not by its text.
    CListBoxBaseElement* Line(const char* type) const {
        return listed_.m_listBox->FindItemByControl(
            reinterpret_cast<intptr_t>(g_worldObjectManager.FindObjectDescByType(type)));
    }

    ListedGame listed_;
};

TEST_F(SearchListBoxTest, TheListShowsCountsAndFadesTypesNoLongerInPlay) {
    ASSERT_NE(listed_.m_listBox, nullptr) << "bound by Init";
    listed_.live = {{"key", 3}, {"ring", 1}};
    // The lamp is listed but no longer in play and counts as found, so its line stays in the list
    // and is only disabled.
    listed_.m_foundCounts2 = {{"lamp", 1}};
    listed_.m_searchList = {{"key", 2}, {"ring", 1}, {"lamp", 1}};
    g_lastFoundObjectName = "lamp";
    listed_.FillSearchListBox();
    // The number is added only from two upwards: key needs 2 and shows it, while the single ring
    // and lamp show just their titles.
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"key_title №2", L"ring_title", L"lamp_title"}));
    EXPECT_EQ(listed_.m_listedQuantity, 3);
    EXPECT_EQ(listed_.m_listBox->max_drawn, listed_.m_listCapacity);
    ASSERT_NE(Line("lamp"), nullptr);
    EXPECT_FALSE(Line("lamp")->enabled);
    EXPECT_EQ(Line("lamp")->alpha, 0.0f) << "found last: faded without the accept particle";
    EXPECT_TRUE(Line("lamp")->anim_part_release);
    EXPECT_TRUE(g_lastFoundObjectName.empty()) << "a fill that runs to its end forgets the last find";
}

// A fill after the next find, and one after a window closed (no last find then): the lines of
// types found before stay faded, without the accept particle.
TEST_F(SearchListBoxTest, LinesFoundBeforeStayFadedWhenTheListFillsAgain) {
    listed_.live = {{"key", 3}};
    listed_.m_foundCounts2 = {{"lamp", 1}, {"ring", 1}};
    listed_.m_searchList = {{"key", 2}, {"ring", 1}, {"lamp", 1}};
    // The second pass fills the same box again with no last find, so the faded look has to come
    // from the found counts.
    for (const char* lastFound : {"lamp", ""}) {
        SCOPED_TRACE(lastFound);
        g_lastFoundObjectName = lastFound;
        listed_.FillSearchListBox();
        for (const char* found : {"ring", "lamp"}) {
            ASSERT_NE(Line(found), nullptr) << found;
            EXPECT_EQ(Line(found)->alpha, 0.0f) << found;
            // A value of -1 means that no particle was started for the line.
            EXPECT_EQ(Line(found)->particle, -1) << found;
        }
    }
}

TEST_F(SearchListBoxTest, AFullBatchLeavesTheListEmptyAndKeepsTheLastFind) {
    listed_.live = {{"key", 3}};
    listed_.m_searchList = {{"key", 2}};
    // Five keys found equal m_findCount, so the batch is full although a key is still in play. The
    // fill ends before it adds lines and before it clears the last find.
    listed_.m_foundCounts = {{"key", 5}};
    g_lastFoundObjectName = "key";
    listed_.FillSearchListBox();
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(listed_.m_foundInList, 5);
    EXPECT_EQ(g_lastFoundObjectName, "key");
}

TEST_F(SearchListBoxTest, ListedObjectsAreSearchedAndTheirLinesReset) {
    listed_.live = {{"key", 1}, {"ring", 1}};
    // The ring is in play but not on the list, which makes it the counterexample: being in the
    // scene is not enough to be searched for.
    listed_.m_searchList = {{"key", 1}};
    listed_.FillSearchListBox();
    WorldField* field = g_worldObjectManager.AddField(TWorldField{}, &listed_);
    CWorldObject* key = g_worldObjectManager.CreateObject("key", CWorldObject::kSpriteObject, field, -1, 0);
    CWorldObject* ring = g_worldObjectManager.CreateObject("ring", CWorldObject::kSpriteObject, field, -1, 0);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(listed_.IsSearchedObject(key));
    EXPECT_FALSE(listed_.IsSearchedObject(ring));
    EXPECT_FALSE(listed_.IsSearchedObject(nullptr));
    // The reset works on the description, so the line is disabled and faded while the key object
    // itself still exists.
    listed_.ResetListEntry(g_worldObjectManager.FindObjectDescByType("key"));
    EXPECT_FALSE(Line("key")->enabled);
    EXPECT_EQ(Line("key")->alpha, 0.0f);
    // A null description is accepted and has no line to change.
    listed_.ResetListEntry(nullptr);
}

// The right menu's buttons are tested where they are drawn, moved by the menu's position
// (here a menu at 100, 0; "ButtonLock" at -100, 60 and "ButtonHint" at 200, 80; all 16 by
// 16): the hint button is hit at 300, 80, not at 100, 80 against the menu's position.
TEST_F(SearchListBoxTest, HudHitOrder) {
    CBaseGui* lock = g_guiManager.FindGui(2, "right_menu")->FindChild("ButtonLock");
    ASSERT_NE(lock, nullptr);
    // The lock button, at -100 in a menu at 100, covers 0 to 16 by 60 to 76, so the point 5, 65
    // hits it. Hidden, it no longer counts and nothing else lies there. The point 305, 85 falls in
    // the hint button, drawn from 300, 80 to 316, 96.
    const struct {
        const char* name;
        float x, y;
        bool lockVisible;
        bool over;
    } cases[] = {
        {"the lock button moved onto the screen", 5, 65, true, true},
        {"a hidden lock button is skipped", 5, 65, false, false},
        {"the hint button where it is drawn", 305, 85, true, true},
        {"the hint button's place moved against the menu", 105, 85, true, false},
        {"the right menu", 110, 10, true, true},
        {"the inventory strip", 15, 110, true, true},
        {"the scene", 70, 75, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, because the button is shared and would stay hidden after the second
        // one.
        lock->SetVisible(c.lockVisible);
        hge_->Input_SetMousePos(c.x, c.y);
        EXPECT_EQ(game_->IsMouseOverHudButtons(), c.over);
        // The hit test shifts the button for its check, so a position that was not restored would
        // add up from call to call.
        EXPECT_EQ(lock->pos, hgeVector(-100.0f, 60.0f)) << "moved back after the test";
    }
}

}  // namespace
