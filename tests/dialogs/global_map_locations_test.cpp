/*
 * Checks which entries of the free-play level chooser are open and what a held mouse button
 * chooses there. The fixture fills the global level list, and FillChooser then loads the dialog,
 * saves a player's progress if asked, turns free play on, fills the chooser from Room and shows
 * it. The open flags are read back from the global g_mapRoomEntries, and the choice from the
 * chooser's getters once the scripted input has run.
 */
#include <string>
#include <vector>

#include "dialogs/global_map_locations.h"
#include "dialogs/globals.h"
#include "gui/gui_manager.h"
#include "hiding_map_fixture.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"

namespace {

// The levels L1 to L4 of the location list; the player stands on L2, and of the later
// levels only L3's start game is reached.
class FreePlayMapTest : public HidingMapTest {
protected:
    void SetUp() override {
        HidingMapTest::SetUp();
        for (const char* level : {"L1", "L2", "L3", "L4"}) {
            g_locationList.levels.push_back({level, false});
        }
    }
    void TearDown() override {
        g_locationList.levels.clear();
        HidingMapTest::TearDown();
    }

    // Four entries carry the names of the listed levels, while "Other" names none of them and so
    // tests an entry the list cannot place.
    static TGlobalMapDesc Room() {
        TGlobalMapDesc room;
        room.back_sprite = "room0";
        const struct {
            const char* name;
            int sub, game;
        } entries[] = {{"L1", 0, 1}, {"L2", 1, 2}, {"L3", 3, 5}, {"L4", 4, 6}, {"Other", 5, 7}};
        // The entries are 16 wide and 24 apart, so L3 spans x 56 to 72 and L4 80 to 96. The pick
        // test's points at x 60 and 84 depend on this spacing.
        float x = 8.0f;
        for (const auto& e : entries) {
            TGlobalMapSub entry;
            entry.name = e.name;
            entry.sub_location = e.sub;
            entry.start_game = e.game;
            entry.position = {x, kEntryY};
            entry.rect = {0, 0, 16, 16};
            entry.state_general = {"general", ""};
            room.location.push_back(entry);
            x += 24.0f;
        }
        return room;
    }

    CGlobalMapLocations* FillChooser(bool withPlayer) {
        EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(R"(
            <ctrl><class_name>CGlobalMapLocations</class_name><type>Dialog</type>
              <name>global_map_dialog_locations</name><visible>0</visible><enable>0</enable>
              <width>128</width><height>128</height><pos x="0" y="0"/><ext_path>gmap.xml</ext_path></ctrl>)")));
        auto* chooser = dynamic_cast<CGlobalMapLocations*>(g_guiManager.FindGui(2, "global_map_dialog_locations"));
        if (chooser == nullptr) {
            return nullptr;
        }
        if (withPlayer) {
            CProfile& player = Player();
            player.progress.currentLevelName = "L2";
            // Both states hold game 5. That is the start game of L3 but not of L4, which starts
            // with 6, so L3 opens and L4 stays closed.
            player.progress.locationStates[3].gameNumberSet = {5};
            player.progress.locationStates[4].gameNumberSet = {5};
            EXPECT_TRUE(player.SaveProgress());
        }
        g_freePlay = true;
        chooser->Fill(Room(), resources_);
        chooser->Show();
        return chooser;
    }

    static std::vector<bool> Available() {
        std::vector<bool> flags;
        for (const TGlobalMapSub& entry : g_mapRoomEntries) {
            flags.push_back(entry.available);
        }
        return flags;
    }
};

TEST_F(FreePlayMapTest, TheReachedLevelsAreOpenAndLaterOnesOnlyWithTheirStartGame) {
    ASSERT_NE(FillChooser(true), nullptr);
    EXPECT_EQ(Available(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(g_freePlay) << "free play again once the story progress was read";
    EXPECT_EQ(g_mapRoomEntries[0].state_general.spriteRef, resources_->GetSprite("general"));
}

TEST_F(FreePlayMapTest, TheUnlockSwitchOpensEveryLaterLevel) {
    // The switch also opens "Other", although it is not in the level list. The base fixture turns
    // it off again in its TearDown.
    g_debugUnlockAll = true;
    ASSERT_NE(FillChooser(true), nullptr);
    EXPECT_EQ(Available(), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(FreePlayMapTest, WithoutAPlayerNothingCanBeChosen) {
    ASSERT_NE(FillChooser(false), nullptr);
    // The round brackets make five false flags; braces would be read as a list of two values.
    EXPECT_EQ(Available(), (std::vector<bool>(5, false)));
}

class FreePlayPickTest : public FreePlayMapTest {
protected:
    // Held on L3 from frame 2 on, then a press on L4, which is closed.
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 60 12\n2 down LBUTTON\n4 up LBUTTON\n5 click 84 12\n";
    }
};

TEST_F(FreePlayPickTest, AHeldButtonOverAnOpenEntryChoosesItAndTheMapClosesWithCancel) {
    CGlobalMapLocations* chooser = FillChooser(true);
    ASSERT_NE(chooser, nullptr);
    // Both answers are recorded, so a close with OK would show up in the comparison as well.
    Record(chooser, {kGuiDialogOk, kGuiDialogCancel});
    LayerFrames(40);
    EXPECT_EQ(chooser->GetChosenName(), "L3");
    EXPECT_EQ(chooser->GetChosenSubLocation(), 3);
    EXPECT_EQ(chooser->GetChosenStartGame(), 5);
    EXPECT_EQ(fired, (decltype(fired){{"global_map_dialog_locations", kGuiDialogCancel}}));
}

}  // namespace
