/*
 * Drives the hidden-object map through showing, hovering, clicking, changing rooms and leaving,
 * and checks the pictures, globals, saved progress and close events that result. Each test first
 * prepares a player with Saved and then calls ShowMap, since the entries are built from the
 * progress found at that moment. Input comes from a script fixed per fixture class and is played
 * as LayerFrames advances, which is why tests with different input have their own class. Closing
 * and leaving wait for fades, so many checks are made both before and after a run of frames.
 */
#include <string>

#include "data/records/globals.h"
#include "dialogs/globals.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "hiding_map_fixture.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "services/cursor_manager.h"

namespace {

std::wstring TextOf(const char* dialog, const char* name) {
    auto* parent = g_guiManager.FindGui(2, dialog);
    auto* text = parent != nullptr ? dynamic_cast<CText*>(parent->FindChild(name)) : nullptr;
    return text != nullptr ? text->text : L"<none>";
}

class HidingMapShowTest : public HidingMapTest {
protected:
    // Sub-location 0 done with its second game current; the emotion above 50.
    CProfile& Saved(bool finished) {
        CProfile& player = Player();
        TLocationState& state = player.progress.locationStates[0];
        state.enteredFlag = finished ? 1 : 0;
        state.enteredFlag2 = 1;
        state.gameNumber = 1;
        // This name differs from the entry's own "AB", so a test can see that the saved one
        // replaces it.
        state.gameDescription = "BA";
        player.progress.currentLevel = 0;
        // The first number is the saved room, and 5 is beyond the two rooms of the location. The
        // second is the emotion, where 70 exceeds the limit of 50 and hides entry 3.
        player.progress.GetItemStore(0).trailing1 = 5;
        player.progress.GetItemStore(0).trailing2 = 70;
        return player;
    }

    // White pixels of the font in the box.
    int WhiteIn(int x, int y, int w, int h) const {
        int count = 0;
        for (int py = y; py < y + h; ++py) {
            for (int px = x; px < x + w; ++px) {
                // Near-white counts too, so the smoothed edge of a glyph does not decide the
                // result.
                count += Near(Pixel(px, py), 0xFFFFFFFF, 8) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(HidingMapShowTest, TheSavedRoomShowsTheEntriesItsRulesAllow) {
    Saved(true);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(g_mapRoomIndex, 0) << "a saved room out of range falls back to room 0";
    EXPECT_EQ(g_mapRoomId, 10);
    EXPECT_EQ(g_mapRoomDesc, "AB");
    // Entry 1 is open because sub-location 0 is done, and entry 3 is both closed and hidden by its
    // emotion rule. Finished follows enteredFlag, which only sub-location 0 has set.
    const struct {
        int n;
        bool available, visible, finished;
    } entries[] = {{0, true, true, true}, {1, true, true, false}, {3, false, false, false}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.n);
        const TGlobalMapSub* entry = Entry(e.n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->available, e.available);
        EXPECT_EQ(entry->visible, e.visible);
        EXPECT_EQ(entry->finished, e.finished);
    }
    EXPECT_EQ(Entry(0)->default_name_desc, "BA") << "the saved state's game name";
    EXPECT_EQ(Entry(1)->default_name_desc, "AB");
    ASSERT_EQ(g_mapRoomTransitions.size(), 2u);
    EXPECT_TRUE(g_mapRoomTransitions[0].active) << "room 1's only entry has no rules";
    EXPECT_FALSE(g_mapRoomTransitions[1].active) << "room 7 does not exist";
    EXPECT_TRUE(map->show_hint) << "the location was never visited";
    EXPECT_EQ(TextOf("right_menu", "place_desc"), L"AB");
    EXPECT_FALSE(g_guiManager.FindGui(2, "right_menu")->FindChild("remaining_obj")->visible);
    EXPECT_FALSE(g_guiManager.FindGui(2, "right_menu")->FindChild("ButtonMap")->visible);

    // The visit is entered by hand, because the fixture's hook counts visits without storing them
    // in the progress.
    g_profileManager.GetCurrentProfile()->progress.mapVisitKeys.insert("Harbour0");
    // Cleared first, so that the check after the second Show sees what that Show decided and not
    // the value of the first.
    map->show_hint = false;
    map->Close(1);
    map->Show();
    EXPECT_FALSE(map->show_hint) << "a visited location shows no hint";
    EXPECT_EQ(visitsRecorded_, 1);
}

TEST_F(HidingMapShowTest, WithoutAProfileTheMapBuildsNothing) {
    // No player was added, so there is no progress to build entries from; the map must still load
    // and show without one.
    ASSERT_NE(ShowMap(), nullptr);
    EXPECT_TRUE(g_mapRoomEntries.empty());
    EXPECT_TRUE(map_->show_hint);
}

class HidingMapHoverTest : public HidingMapShowTest {
protected:
    // The point (44, 12) lies in entry 1, which covers x 40 to 56 and y 8 to 24.
    [[nodiscard]] std::string InputScript() const override { return "1 move 44 12\n"; }
};

TEST_F(HidingMapHoverTest, EveryEntryShowsItsStateAndItsOwnNameAndTheHoverCursorHolds) {
    Saved(false).progress.mapVisitKeys.insert("Harbour0");
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    // The map fades in after it is shown; these frames let it become clear, so the probed colours
    // are the plain ones.
    LayerFrames(20);
    Draw([&] { map->Render(); });
    EXPECT_EQ(g_requestedCursor, 6) << "the hovered entry with a selection picture asks for its cursor";
    EXPECT_TRUE(Near(Pixel(12, 12), kGeneral));
    EXPECT_TRUE(Near(Pixel(44, 12), kOver));
    EXPECT_TRUE(Near(Pixel(76, 12), kBackground)) << "the hidden entry is not drawn";
    // Each box covers one label place. Two names drawn at the same spot would leave one of the
    // boxes empty.
    EXPECT_GT(WhiteIn(8, 32, 16, 10), 0) << "the first entry's name at its own place";
    EXPECT_GT(WhiteIn(40, 32, 16, 10), 0) << "the second entry's name at its own place";
    EXPECT_EQ(WhiteIn(72, 32, 16, 10), 0) << "no name for the hidden entry";
    EXPECT_TRUE(Near(Pixel(12, 104), kLevel)) << "the level passed";
    EXPECT_TRUE(Near(Pixel(44, 104), kBackground)) << "the current level";

    // A second round catches names that are drawn once and then lost, or drawn for the last entry
    // only.
    LayerFrames(1);
    Draw([&] { map->Render(); });
    EXPECT_GT(WhiteIn(8, 32, 16, 10), 0) << "still both names in a later frame";
    EXPECT_GT(WhiteIn(40, 32, 16, 10), 0);
}

TEST_F(HidingMapShowTest, TheScreenFadeCoversTheMapOnTopAndIsDroppedUnderAnotherDialog) {
    const struct {
        const char* name;
        bool helpOpen;
        int fadeMode;
        float alphaBefore, alphaAfter;
        uint32_t seen;
    } cases[] = {
        {"the map on top", false, 0, 255.0f, 255.0f, kFade},
        {"under the help dialog", true, 0, 255.0f, 0.0f, kLevel},
        {"the game completed", true, 3, 0.0f, 255.0f, kFade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Saved(false).progress.mapVisitKeys.insert("Harbour0");
        CGlobalMapHidingDialog* map = ShowMap();
        ASSERT_NE(map, nullptr);
        g_fadeSprite = resources_->GetSprite("fade");
        LayerFrames(20);
        if (c.helpOpen) {
            // The help dialog lies over the map from here on, which decides whether the map keeps
            // or drops the fade.
            static_cast<CXDialog*>(g_guiManager.FindGui(2, "help_dialog"))->Show();
        }
        // The mode and alpha are set after the frames have run, so only the Render call below acts
        // on them.
        fadeMode_ = c.fadeMode;
        screenFadeAlpha_ = c.alphaBefore;
        Draw([&] { map->Render(); });
        EXPECT_EQ(screenFadeAlpha_, c.alphaAfter);
        // This pixel belongs to the sprite of the passed level, so its own colour shows through
        // when no fade covers the map.
        EXPECT_TRUE(Near(Pixel(12, 104), c.seen));
        // The next case runs frames again and must start them without a fade mode.
        fadeMode_ = 0;
    }
}

// A click on an available, unfinished entry at frame 2.
class HidingMapEnterTest : public HidingMapShowTest {
protected:
    // Entry 1 lies under the click; it is open because sub-location 0 is done, and its own state
    // is not finished.
    [[nodiscard]] std::string InputScript() const override { return "2 click 44 12\n"; }
};

TEST_F(HidingMapEnterTest, AClickOnAnOpenEntryClosesTheMapWithCancelOnceBlack) {
    Saved(false);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    Record(map, {kGuiDialogOk, kGuiDialogCancel});
    // The click has been handled by now, but the map has not yet gone dark, so no answer may have
    // been sent.
    LayerFrames(4);
    EXPECT_TRUE(fired.empty()) << "the map waits for the fade";
    LayerFrames(30);
    EXPECT_EQ(fired, (decltype(fired){{"global_map_dialog", kGuiDialogCancel}}));
    EXPECT_EQ(visitsRecorded_, 0) << "only an OK close records the visit";
}

class HidingMapFinishedTest : public HidingMapShowTest {
protected:
    // The first click hits entry 0, which is finished, and the second the place of the hidden
    // entry 3, from x 72 to 88.
    [[nodiscard]] std::string InputScript() const override { return "2 click 12 12\n4 click 76 12\n"; }
};

TEST_F(HidingMapFinishedTest, AFinishedEntryShowsItsFinishTextsAndAHiddenOneNothing) {
    Saved(true);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    Record(map, {kGuiDialogOk, kGuiDialogCancel});
    LayerFrames(40);
    // Neither click may close the map: a finished entry opens the help dialog and a hidden one is
    // ignored.
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(g_guiManager.FindGui(2, "help_dialog")->visible);
    EXPECT_EQ(TextOf("help_dialog", "rich_text"), L"BA");
    EXPECT_EQ(TextOf("help_dialog", "rich_text_level"), L"A");
}

class HidingMapTransitionTest : public HidingMapShowTest {
protected:
    // The press at (60, 60) hits nothing, and the button comes up at (104, 100), 4 away from the
    // transition's centre and inside its radius of 10. The room therefore changes on the release,
    // wherever the press began.
    [[nodiscard]] std::string InputScript() const override {
        return "1 move 60 60\n2 down LBUTTON\n3 move 104 100\n4 up LBUTTON\n";
    }
};

TEST_F(HidingMapTransitionTest, AReleaseOnATransitionMovesToItsRoomAndSavesIt) {
    CProfile& player = Saved(false);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    LayerFrames(6);
    EXPECT_EQ(g_mapRoomId, 11);
    EXPECT_EQ(g_mapRoomIndex, 1);
    // The saved room was 5 before, so the 1 was written by the move itself.
    EXPECT_EQ(player.progress.GetItemStore(0).trailing1, 1);
    ASSERT_EQ(g_mapRoomEntries.size(), 1u);
    EXPECT_EQ(g_mapRoomEntries[0].n, 2);
}

TEST_F(HidingMapShowTest, WithoutAGlobalMapTheMapClosesWithOkAndDrawsNothing) {
    Saved(false);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    // Switched off after the map was shown, so that the entries exist and the empty picture below
    // is not just a map without content.
    g_gameParams.global_map = false;
    Record(map, {kGuiDialogOk, kGuiDialogCancel});
    LayerFrames(2);
    EXPECT_EQ(fired, (decltype(fired){{"global_map_dialog", kGuiDialogOk}}));
    Draw([&] { map->Render(); });
    EXPECT_TRUE(Near(Pixel(12, 12), kBackground));
}

TEST_F(HidingMapShowTest, AnOkCloseRecordsTheVisitAndClosesOnceBlack) {
    Saved(false);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    Record(map, {kGuiDialogOk, kGuiDialogCancel});
    // Any value other than 0 would do; it shows that the map clears the mode once it has closed.
    fadeMode_ = 5;
    map->Close(1);
    EXPECT_FALSE(map->closed_with_cancel);
    // The visit is counted within Close itself, while the event follows only after the fade.
    EXPECT_EQ(visitsRecorded_, 1);
    LayerFrames(30);
    EXPECT_EQ(fired, (decltype(fired){{"global_map_dialog", kGuiDialogOk}}));
    EXPECT_EQ(fadeMode_, 0);
    EXPECT_TRUE(g_guiManager.FindGui(2, "right_menu")->FindChild("ButtonMap")->visible) << "back in play mode";
}

// The next location is the one listed after "Harbour", the location's TechName. When there is
// none, or no block fits the player's index, an empty name is passed on, the game is marked as
// finished and scene 1 is requested instead of 5.
TEST_F(HidingMapShowTest, TheEndOfALocationLeadsToTheNextOrToTheMainMenu) {
    const struct {
        const char* name;
        std::vector<std::string> levels;
        int playerIndex;
        const char* pending;
        int fadeMode, scene;
        bool gameFinished;
    } cases[] = {
        {"a next location", {"Harbour", "Old_Mill"}, 0, "Old_Mill", 0, 5, false},
        {"the last location", {"Old_Mill", "Harbour"}, 0, "", 3, 1, true},
        {"no player block goes on", {"Harbour", "Old_Mill"}, 4, "", 3, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProfile& player = Saved(false);
        player.progress.gameFinished = 0;
        // Given a value other than 0, so that the reset to 0 can be seen.
        player.progress.currentLevel = 2;
        g_locationList.levels.clear();
        for (const std::string& level : c.levels) {
            g_locationList.levels.push_back({level, false});
        }
        pendingLocations_.clear();
        CGlobalMapHidingDialog* map = ShowMap();
        ASSERT_NE(map, nullptr);
        // Changed only after the map was built, which needs the block of index 0. It is put back
        // at the end of the case for the next ShowMap.
        g_currentLocationIndex = c.playerIndex;
        g_sceneManager.requestedKind = 0;
        map->ShowEndComics();
        // The location has no end comic, so the map is ready to go on at once; the hand-over
        // itself happens in the frames that follow.
        EXPECT_TRUE(map->go_next);
        EXPECT_EQ(player.progress.currentLevel, 0);
        LayerFrames(30);
        EXPECT_FALSE(map->go_next);
        EXPECT_EQ(pendingLocations_, std::vector<std::string>{c.pending});
        EXPECT_EQ(fadeMode_, c.fadeMode);
        EXPECT_EQ(g_sceneManager.requestedKind, c.scene);
        EXPECT_EQ(player.progress.gameFinished != 0, c.gameFinished);
        g_currentLocationIndex = 0;
    }
    g_locationList.levels.clear();
}

TEST_F(HidingMapShowTest, EndComicsPlayBeforeTheNextLocation) {
    Saved(false);
    CGlobalMapHidingDialog* map = ShowMap();
    ASSERT_NE(map, nullptr);
    // The comic is added to the dialog's own location, which is the one the end of the location
    // reads.
    map->location.Players_Desc_Blocks[0].comics_end = {"room0", "room1"};
    map->ShowEndComics();
    EXPECT_EQ(endComicsShown_, 1);
    EXPECT_EQ(map->end_comics_state, CGlobalMapHidingDialog::kEndComicsShowing);
    EXPECT_TRUE(g_guiManager.FindGui(2, "comics_dialog")->visible);
    EXPECT_FALSE(map->go_next) << "the next location waits for the comic";
    // Called directly in place of playing the comic to its end; this step is what releases the
    // next location.
    map->OnEndComicsClosed();
    EXPECT_TRUE(map->go_next);
    EXPECT_EQ(fadeMode_, 3);
}

TEST_F(HidingMapShowTest, TheMapOfAFinishedLocationShowsItsResultOnceClearAndItsOkLeaves) {
    const struct {
        const char* name;
        // Sub-location 2 lies in room 1 while room 0 is on screen, so the second case shows that
        // the whole location has to be finished and not just the visible room.
        int unfinished;  // the sub-location left unfinished, -1 none
        bool freePlay;
        bool shown;
    } cases[] = {
        {"every place finished", -1, false, true},
        {"one place left", 2, false, false},
        {"free play", -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CProfile& player = Saved(true);
        player.totalScore = 340;
        player.progress.score = 120;
        // Sub-location 0 is already finished through Saved, so the loop sets the remaining three.
        for (const int n : {1, 2, 3}) {
            player.progress.locationStates[n].enteredFlag = n == c.unfinished ? 0 : 1;
        }
        g_freePlay = c.freePlay;
        CGlobalMapHidingDialog* map = ShowMap();
        ASSERT_NE(map, nullptr);
        CBaseGui* end = g_guiManager.FindGui(2, "end_location_dialog");
        ASSERT_NE(end, nullptr);
        LayerFrames(1);
        // The places are all finished in the first case, yet the result has to wait until the map
        // is clear.
        EXPECT_FALSE(end->visible) << "not over the map's fade-in";
        LayerFrames(60);
        ASSERT_EQ(end->visible, c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf("end_location_dialog", "scores"), L"120");
            EXPECT_EQ(TextOf("end_location_dialog", "game_score"), L"340");
            static_cast<CXDialog*>(end)->Close(1);
            LayerFrames(60);
            // Either sign will do: depending on how far the fade has come, the map is still about
            // to go on or has already passed the next name along and cleared go_next.
            EXPECT_TRUE(map->go_next || !pendingLocations_.empty()) << "no end comic: on to the next location";
        }
        // Put back before the next case saves its player and builds its map.
        g_freePlay = false;
    }
}

}  // namespace
