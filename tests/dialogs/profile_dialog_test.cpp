/*
 * These tests check the player list dialog against the player store: what opening, choosing,
 * adding, renaming and deleting do to the lines, the store's entries and the files on disk. A test
 * makes players, shows the dialog, clicks a button and runs frames while a scripted input plays,
 * then compares the lines with the store. The derived fixtures differ mainly in that script, whose
 * steps are tied to frame numbers, so the frames run must go past the last step needed. Closing a
 * dialog with 1 means OK and with 0 means Cancel.
 */
#include <filesystem>
#include <string>

#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/profile_dialog.h"
#include "gui/edit_field.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "profile_dialog_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"
#include "services/translator.h"

namespace {

class ProfileListTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        ProfileDialogTest::SetUp();
        LoadProfileMenu();
        dialog = dynamic_cast<CProfileDialog*>(MenuDialog("profile_dialog"));
        ASSERT_NE(dialog, nullptr);
        list = dynamic_cast<CBaseListBox*>(dialog->FindChild("list_profiles"));
        ASSERT_NE(list, nullptr);
        Record(MenuDialog("profile_already_exist_dialog"), {kGuiDialogOk});
    }

    // The first line is told by its address and not by an empty result, so an empty line at the
    // top still counts: an empty line and "Boris" give ",Boris".
    [[nodiscard]] std::wstring Lines() const {
        std::wstring lines;
        for (const CListBoxBaseElement& line : list->items) {
            lines += (&line == &list->items.front() ? L"" : L",") + line.text;
        }
        return lines;
    }
    // A line keeps its player as a raw pointer in data, so it is good only while that entry is in
    // the store. The line i must exist.
    [[nodiscard]] CProfile* LinePlayer(int i) const {
        return reinterpret_cast<CProfile*>(list->GetItem(i)->data);
    }
    [[nodiscard]] static bool IsOpen(const char* name) { return MenuDialog(name)->enable; }
    // The typing starts in frame 3: the line's text is emptied once its edit has begun.
    void EmptyTheEdit() {
        // One frame takes the list from a pending edit to a running one; before that, the edit's
        // start would put the old text back. Callers run 11 more frames, which makes 12 in all.
        LayerFrames(1);
        ASSERT_EQ(list->mode, CBaseListBox::kEditing);
        list->EditControl()->SetText(L"");
        // The caret still stands where the old text had it and has to follow the emptied text
        // before the typing starts.
        list->EditControl()->PlaceCaret();
    }

    CProfileDialog* dialog = nullptr;
    CBaseListBox* list = nullptr;
};

// "Anna" is typed in frames 3 to 6 and Enter pressed in frame 9.
class AnnaTypedInTheListTest : public ProfileListTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "3 type Anna\n9 key ENTER\n"; }
};

// Boris is made first and so is current, but the lines are in name order, which puts him at index
// 1.
TEST_F(ProfileListTest, ShowListsThePlayersWithTheCurrentOneSelected) {
    MakePlayers({L"Boris", L"Anna", L"Cleo"});
    dialog->Show();
    EXPECT_EQ(Lines(), L"Anna,Boris,Cleo");
    EXPECT_EQ(list->selected, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LinePlayer(i), g_profileManager.FindProfile(list->GetItem(i)->text));
    }
}

TEST_F(ProfileListTest, OkMakesTheSelectedLineCurrentAndCancelKeepsTheCurrentOne) {
    MakePlayers({L"Anna", L"Boris"});
    dialog->Show();
    list->selected = 1;
    dialog->Close(0);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
    dialog->Show();
    list->selected = 1;
    dialog->Close(1);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Boris");
    // With the name in memory cleared, the name returned must come from the saved options.
    g_profileManager.currentName.clear();
    EXPECT_EQ(g_profileManager.LoadOptions(), L"Boris") << "written to the options";
}

TEST_F(AnnaTypedInTheListTest, ANewLineCreatesThePlayerWithoutChoosingIt) {
    MakePlayers({L"Boris"});
    dialog->Show();
    Click(dialog, "button_new");
    EXPECT_EQ(Lines(), L",Boris") << "an empty line at the top";
    EXPECT_EQ(list->selected, 0);
    // Twelve frames go past the Enter in frame 9, which is what turns the typed line into a
    // player.
    LayerFrames(12);
    EXPECT_EQ(Lines(), L"Anna,Boris");
    EXPECT_EQ(LinePlayer(0), g_profileManager.FindProfile(L"Anna"));
    EXPECT_TRUE(std::filesystem::exists(PlayerFile(L"Anna")));
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Boris");
    // The new line is still the selected one, so only OK makes Anna the current player.
    dialog->Close(1);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
}

// The new line is simply dropped here, whereas renaming a player to a taken name opens the notice.
TEST_F(AnnaTypedInTheListTest, ANewLineWithATakenNameGoesWithoutAWord) {
    MakePlayers({L"Anna", L"Boris"});
    dialog->Show();
    Click(dialog, "button_new");
    LayerFrames(12);
    EXPECT_EQ(Lines(), L"Anna,Boris");
    EXPECT_FALSE(IsOpen("profile_already_exist_dialog"));
    EXPECT_EQ(PlayerNames(), L"Anna,Boris");
}

// Enter is pressed in frame 9.
class NameEndedByEnterTest : public ProfileListTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "9 key ENTER\n"; }
    // A new line with the text as typed in it, ended by Enter.
    void TypeInANewLine(const std::wstring& typed) {
        dialog->Show();
        Click(dialog, "button_new");
        EmptyTheEdit();
        list->EditControl()->SetText(typed);
        LayerFrames(11);
    }
};

// A name typed in a new line with spaces around it (the field cuts a long name at its length,
// which may leave a space at its end) makes the player and its folder without them.
TEST_F(NameEndedByEnterTest, SpacesAroundANameTypedInTheListAreNoPartOfIt) {
    MakePlayers({L"Boris"});
    TypeInANewLine(L" Harbourmistress Ann ");
    // The new line stays at the top where it was added, while the store keeps its names in order,
    // so the two strings differ.
    EXPECT_EQ(Lines(), L"Harbourmistress Ann,Boris");
    EXPECT_EQ(PlayerNames(), L"Boris,Harbourmistress Ann");
    EXPECT_TRUE(std::filesystem::exists(PlayerFile(L"Harbourmistress Ann")));
    // A folder that kept the trailing space would have this name, so its absence shows that the
    // name was trimmed before the path was made.
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Harbourmistress Ann").parent_path().string() + " "));
}

// Trimming leaves nothing of the three spaces, so the line goes and no player is made.
TEST_F(NameEndedByEnterTest, SpacesAloneInANewLineNameNobody) {
    MakePlayers({L"Boris"});
    TypeInANewLine(L"   ");
    EXPECT_EQ(Lines(), L"Boris");
    EXPECT_EQ(PlayerNames(), L"Boris");
}

// A limit of 0 stands for five players: with 4 a line is added, with 5 it is not. Other limits
// count as given, also above five, so 7 still lets a sixth player's list grow.
TEST_F(ProfileListTest, NewLinesStopAtTheLimit) {
    const struct {
        int maxListProfiles;
        int players;
        bool adds;
    } cases[] = {{0, 4, true}, {0, 5, false}, {2, 1, true}, {2, 2, false}, {7, 6, true}};
    const wchar_t* names[] = {L"A", L"B", L"C", L"D", L"E", L"F"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxListProfiles << " " << c.players);
        g_profileManager.profiles.clear();
        for (int i = 0; i < c.players; ++i) {
            MakePlayers({names[i]});
        }
        g_gameParams.max_list_profiles = c.maxListProfiles;
        // Clearing the store left the old lines with pointers to removed players, so the list is
        // rebuilt before the click.
        dialog->FillList();
        Click(dialog, "button_new");
        EXPECT_EQ(list->ItemCount(), c.players + (c.adds ? 1 : 0));
    }
}

// With one player allowed, a new name renames the one player and starts the game anew: the
// saved game too once the list closes with OK, as the menu then reads it back.
TEST_F(AnnaTypedInTheListTest, TheSinglePlayerIsRenamedAndStartsAnew) {
    g_gameParams.max_list_profiles = 1;
    MakePlayers({L"Boris"});
    g_profileManager.FindProfile(L"Boris")->progress.money = 50;
    // The 50 is written to disk first, so the reload at the end would bring it back if OK had not
    // saved the fresh game.
    ASSERT_TRUE(g_profileManager.FindProfile(L"Boris")->SaveProgress());
    dialog->Show();
    // At a limit of one, New adds no line but opens the existing one for editing, with its text
    // emptied.
    Click(dialog, "button_new");
    EXPECT_EQ(Lines(), L"") << "the line's text is emptied";
    EXPECT_EQ(list->mode, CBaseListBox::kEditPending);
    LayerFrames(12);
    EXPECT_EQ(Lines(), L"Anna");
    EXPECT_EQ(PlayerNames(), L"Anna");
    // The player is looked up after the rename, as a pointer taken earlier would belong to the old
    // entry.
    const CProfile* anna = g_profileManager.FindProfile(L"Anna");
    EXPECT_EQ(LinePlayer(0), anna);
    EXPECT_EQ(anna->progress.money, 0);
    EXPECT_EQ(g_profileManager.GetCurrentProfile(), anna) << "the renamed player stays current";
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Boris").parent_path()));
    dialog->Close(1);
    g_profileManager.FindProfile(L"Anna")->LoadProgress();
    EXPECT_EQ(g_profileManager.FindProfile(L"Anna")->progress.money, 0) << "the saved game starts anew";
}

// Also back in the menu after free play, whose flag stays set until Play.
TEST_F(AnnaTypedInTheListTest, TheSinglePlayerRetypingItsNameStillStartsAnew) {
    g_gameParams.max_list_profiles = 1;
    MakePlayers({L"Anna"});
    g_profileManager.FindProfile(L"Anna")->progress.money = 50;
    ASSERT_TRUE(g_profileManager.FindProfile(L"Anna")->SaveProgress());
    g_freePlay = true;
    dialog->Show();
    Click(dialog, "button_new");
    // The typed name is the player's own, so it must not count as taken, and the game still starts
    // anew.
    LayerFrames(12);
    EXPECT_EQ(Lines(), L"Anna");
    EXPECT_FALSE(IsOpen("profile_already_exist_dialog"));
    EXPECT_EQ(g_profileManager.FindProfile(L"Anna")->progress.money, 0);
    dialog->Close(1);
    EXPECT_TRUE(g_freePlay) << "the free-play flag is left to Play";
    // The flag is global, so it is put back here, before the saved game is read and before other
    // tests run.
    g_freePlay = false;
    g_profileManager.FindProfile(L"Anna")->LoadProgress();
    EXPECT_EQ(g_profileManager.FindProfile(L"Anna")->progress.money, 0) << "the saved game starts anew";
}

// A press outside the line being renamed (on Cancel, say) commits the name it has.
class PressOutsideTheLineTest : public ProfileListTest {
protected:
    // The dialog starts at 100, 100 and is 300 by 200, so it ends at 400, 300 and the point 500,
    // 500 lies outside it and its list.
    [[nodiscard]] std::string InputScript() const override { return "1 move 500 500\n6 down LBUTTON\n8 up LBUTTON\n"; }
};

// With one player allowed the fresh game is written only when the list closes with OK: a rename
// left with Cancel keeps the saved game.
TEST_F(PressOutsideTheLineTest, TheSinglePlayerRenamedAndCancelledKeepsItsSavedGame) {
    g_gameParams.max_list_profiles = 1;
    MakePlayers({L"Boris"});
    g_profileManager.FindProfile(L"Boris")->progress.money = 50;
    ASSERT_TRUE(g_profileManager.FindProfile(L"Boris")->SaveProgress());
    dialog->Show();
    Click(dialog, "button_rename");
    LayerFrames(12);
    // At this point the money is 0 in memory but still 50 in the file. Cancel must not write, so
    // that the reload below finds the 50.
    ASSERT_EQ(g_profileManager.FindProfile(L"Boris")->progress.money, 0) << "the press committed the name";
    dialog->Close(0);
    g_profileManager.FindProfile(L"Boris")->LoadProgress();
    EXPECT_EQ(g_profileManager.FindProfile(L"Boris")->progress.money, 50);
}

// Escape in frame 3.
class EscapeTest : public ProfileListTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "3 key ESCAPE\n"; }
};

TEST_F(EscapeTest, TheSinglePlayersEmptiedLineShowsItsNameAgainWhenTheTypingEnds) {
    g_gameParams.max_list_profiles = 1;
    MakePlayers({L"Boris"});
    dialog->Show();
    Click(dialog, "button_new");
    // Five frames go past the Escape in frame 3. The emptied text was only the line's, so the name
    // can be shown again from the player, who was never changed.
    LayerFrames(5);
    EXPECT_EQ(list->mode, CBaseListBox::kIdle);
    EXPECT_EQ(Lines(), L"Boris");
    EXPECT_EQ(PlayerNames(), L"Boris");
}

// A refused rename leaves the line on its own player, so the delete that follows removes
// the player the line shows, not the one whose name was typed.
TEST_F(AnnaTypedInTheListTest, ARefusedRenameKeepsTheLineOnItsPlayer) {
    MakePlayers({L"Boris", L"Anna"});
    dialog->Show();
    EXPECT_EQ(list->selected, 1);
    Click(dialog, "button_rename");
    EmptyTheEdit();
    LayerFrames(11);
    EXPECT_EQ(Lines(), L"Anna,Boris");
    // The line must still be bound to Boris and not to the Anna whose name was typed, because the
    // delete below goes by this binding.
    EXPECT_EQ(LinePlayer(1), g_profileManager.FindProfile(L"Boris"));
    EXPECT_TRUE(IsOpen("profile_already_exist_dialog"));
    MenuDialog("profile_already_exist_dialog")->Close(1);

    Click(dialog, "button_delete");
    ASSERT_TRUE(IsOpen("delete_profile_confirm_dialog"));
    MenuDialog("delete_profile_confirm_dialog")->Close(1);
    EXPECT_EQ(PlayerNames(), L"Anna");
    EXPECT_EQ(Lines(), L"Anna");
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Boris").parent_path()));
}

// Boris is both the selected line and the current player, so the rename has to carry over the
// store's entry, the line's pointer and the current name together.
TEST_F(AnnaTypedInTheListTest, ARenameMovesThePlayerAndItsLine) {
    MakePlayers({L"Boris", L"Cleo"});
    dialog->Show();
    Click(dialog, "button_rename");
    EmptyTheEdit();
    LayerFrames(11);
    EXPECT_EQ(PlayerNames(), L"Anna,Cleo");
    EXPECT_EQ(LinePlayer(0), g_profileManager.FindProfile(L"Anna")) << "bound to the renamed entry";
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
}

TEST_F(ProfileListTest, TheDeleteQuestionNamesThePlayer) {
    Files()["Translate.xml"] = R"(<Translates>
        <Word><title>Delete Conform Part 1</title><value>Delete the player</value></Word>
        <Word><title>Delete Conform Part 2</title><value>for good?</value></Word></Translates>)";
    ASSERT_TRUE(g_translator.Load("Translate.xml"));
    MakePlayers({L"Anna", L"Boris"});
    dialog->Show();
    Click(dialog, "button_delete");
    CXDialog* question = MenuDialog("delete_profile_confirm_dialog");
    ASSERT_TRUE(question->enable);
    // The question is put together from the two translated parts with the quoted name between
    // them: "Delete the player", 'Anna', "for good?".
    EXPECT_EQ(dynamic_cast<CText*>(question->FindChild("confirm_composite_profile"))->text,
              L"Delete the player 'Anna' for good?");
    question->Close(0);
    EXPECT_EQ(PlayerNames(), L"Anna,Boris") << "cancel deletes nothing";

    // An index of -1 means no line is selected, so there is no player to ask about.
    list->selected = -1;
    Click(dialog, "button_delete");
    EXPECT_FALSE(question->enable) << "no question without a selected line";
}

// Without the menu behaviour a confirmed delete still leaves the only player in place. With it the
// store becomes empty and the new-player dialog opens, with Cancel disabled as long as there is no
// player to return to.
TEST_F(ProfileListTest, TheLastPlayerGoesOnlyWithTheMenuBehaviour) {
    for (const bool authorize : {false, true}) {
        SCOPED_TRACE(authorize);
        g_gameParams.authorize_menu_behavior = authorize;
        MakePlayers({L"Anna"});
        dialog->Show();
        Click(dialog, "button_delete");
        MenuDialog("delete_profile_confirm_dialog")->Close(1);
        EXPECT_EQ(PlayerNames(), authorize ? L"" : L"Anna");
        CXDialog* newProfile = MenuDialog("new_profile_dialog");
        EXPECT_EQ(newProfile->enable, authorize) << "asks for a new player when none is left";
        if (authorize) {
            EXPECT_FALSE(newProfile->FindChild("button_cancel")->enable) << "nothing to go back to";
        }
    }
}

// New opens the separate dialog, so the list keeps its one line until that dialog closes with OK.
// Then it is filled again and Boris, in name order at index 1, is selected. Cancel stays enabled
// because Anna is still there.
TEST_F(ProfileListTest, TheMenuBehaviourAsksForANewPlayerInItsOwnDialog) {
    g_gameParams.authorize_menu_behavior = true;
    MakePlayers({L"Anna"});
    dialog->Show();
    Click(dialog, "button_new");
    CXDialog* newProfile = MenuDialog("new_profile_dialog");
    EXPECT_TRUE(newProfile->enable);
    EXPECT_TRUE(newProfile->FindChild("button_cancel")->enable);
    EXPECT_EQ(list->ItemCount(), 1);
    dynamic_cast<CEditField*>(newProfile->FindChild("edit_profile"))->SetText(L"Boris");
    newProfile->Close(1);
    EXPECT_EQ(Lines(), L"Anna,Boris") << "the list follows the new player";
    EXPECT_EQ(list->selected, 1);
}

// The frame callback keeps a view of the current player's options for the whole frame.
TEST_F(ProfileListTest, DeletingOrRenamingTheCurrentPlayerLeavesNoViewOfItsOldEntry) {
    MakePlayers({L"Anna", L"Boris"});
    dialog->Show();
    // The view points into the current player's entry, so it must be dropped when that entry is
    // deleted or renamed; otherwise the frame callback would read an entry that is gone.
    g_frameProfile = g_profileManager.CurrentOptions();
    Click(dialog, "button_delete");
    MenuDialog("delete_profile_confirm_dialog")->Close(1);
    EXPECT_EQ(g_frameProfile, nullptr);

    // The view is taken again because the delete has just set it to null, and the check after the
    // rename would otherwise prove nothing.
    g_frameProfile = g_profileManager.CurrentOptions();
    ASSERT_TRUE(g_profileManager.RenameProfile(L"Boris", L"Cleo"));
    EXPECT_EQ(g_frameProfile, nullptr);
}

}  // namespace
