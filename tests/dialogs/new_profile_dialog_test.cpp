/*
 * Checks how the new-player dialog accepts, refuses and replaces names, both in the profile
 * manager and on disk. The fixture loads the profile menu, keeps pointers to the dialog and its
 * edit field, and records the closing events. A test makes some players, shows the dialog and then
 * either lets the input script type a name or sets the text and calls Close, with 1 to confirm and
 * 0 to cancel. The results are read from the player list, the current profile, the player files
 * and the notice dialogs that opened.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/new_profile_dialog.h"
#include "gui/edit_field.h"
#include "profile_dialog_fixture.h"
#include "read_only_folder.h"
#include "scenes/profile_manager.h"

namespace {

using Fired = std::vector<std::pair<std::string, int>>;

class NewProfileDialogTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        ProfileDialogTest::SetUp();
        LoadProfileMenu();
        dialog = dynamic_cast<CNewProfileDialog*>(MenuDialog("new_profile_dialog"));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(dialog, nullptr);
        edit = dynamic_cast<CEditField*>(dialog->FindChild("edit_profile"));
        ASSERT_NE(edit, nullptr);
        Record(dialog, {kGuiDialogOk, kGuiDialogCancel});
        Record(MenuDialog("profile_already_exist_dialog"), {kGuiDialogOk});
    }

    // The enable flag serves as the sign of an open dialog. The name must belong to a loaded one,
    // since the pointer is not checked.
    [[nodiscard]] static bool IsOpen(const char* name) { return MenuDialog(name)->enable; }

    CNewProfileDialog* dialog = nullptr;
    CEditField* edit = nullptr;
};

// "Anna" is typed in frames 3 to 6 and Enter pressed in frame 9.
class TypedAnnaTest : public NewProfileDialogTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "3 type Anna\n9 key ENTER\n"; }
};

TEST_F(TypedAnnaTest, TheTypedNameBecomesTheCurrentPlayer) {
    MakePlayers({L"Boris"});
    dialog->Show();
    EXPECT_EQ(edit->GetText(), L"") << "shown empty";
    EXPECT_EQ(edit->editing, 1) << "and ready for typing";
    EXPECT_FALSE(edit->GetCommitOnClickOutside()) << "a press on a button must not commit the name";
    // Twelve frames cover the typing and the Enter of frame 9, with a few left for the dialog to
    // close.
    LayerFrames(12);
    // The notice dialog is recorded as well, so this also shows that it was not confirmed along
    // the way.
    EXPECT_EQ(fired, (Fired{{"new_profile_dialog", kGuiDialogOk}}));
    // The names read alphabetically whatever order the players were made in; below, Boris is made
    // before Anna and the list is the same.
    EXPECT_EQ(PlayerNames(), L"Anna,Boris");
    ASSERT_NE(g_profileManager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
    EXPECT_EQ(g_profileManager.FindProfile(L"Anna")->rankTitle, "Novice") << "the lowest rank's title";
    EXPECT_TRUE(std::filesystem::exists(PlayerFile(L"Anna")));
}

TEST_F(TypedAnnaTest, ATakenNameIsRefusedWithANoticeAndTheTextKept) {
    MakePlayers({L"Boris", L"Anna"});
    dialog->Show();
    LayerFrames(12);
    EXPECT_TRUE(IsOpen("profile_already_exist_dialog"));
    EXPECT_TRUE(IsOpen("new_profile_dialog"));
    EXPECT_EQ(edit->GetText(), L"Anna");
    EXPECT_EQ(edit->editing, 1) << "the name can be edited again";
    EXPECT_EQ(PlayerNames(), L"Anna,Boris");
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Boris");
}

// The field cuts a long name at its length, which may leave a space at its end: the player and
// its folder are named without the spaces around the name, and spaces alone name nobody.
TEST_F(NewProfileDialogTest, SpacesAroundATypedNameAreNoPartOfIt) {
    MakePlayers({L"Boris"});
    dialog->Show();
    edit->SetText(L"   ");
    // Trimming leaves nothing of the three spaces, so the confirmation is refused like an empty
    // name.
    dialog->Close(1);
    EXPECT_TRUE(IsOpen("new_profile_dialog"));
    edit->SetText(L" Harbourmistress Ann ");
    dialog->Close(1);
    EXPECT_EQ(PlayerNames(), L"Boris,Harbourmistress Ann");
    EXPECT_TRUE(std::filesystem::exists(PlayerFile(L"Harbourmistress Ann")));
    // PlayerFile lies inside the player's folder, so its parent with a space added is the folder
    // an untrimmed name would have made.
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Harbourmistress Ann").parent_path().string() + " "));
}

TEST_F(NewProfileDialogTest, RefusedConfirmationsLeaveTheDialogOpen) {
    const struct {
        const char* what;
        bool withPlayer;
        const wchar_t* text;
        int result;
        bool closes;
        const char* notice;  // the side dialog shown, or null
    } cases[] = {
        {"empty name", true, L"", 1, false, nullptr},
        {"cancel without players", false, L"Anna", 0, false, nullptr},
        {"cancel with a player", true, L"Anna", 0, true, nullptr},
        {"path in the name", true, L"../Anna", 1, false, "invalid_profile_name_dialog"},
        {"dot dot", true, L"..", 1, false, "invalid_profile_name_dialog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is emptied directly, so CheckCurrentProfile follows to bring the current player
        // in line with it before the next case.
        g_profileManager.profiles.clear();
        g_profileManager.CheckCurrentProfile();
        if (c.withPlayer) {
            MakePlayers({L"Boris"});
        }
        dialog->Show();
        edit->SetText(c.text);
        dialog->Close(c.result);
        // Cancelling depends on the players: with Boris present the dialog closes, while with no
        // player at all it stays open, as there would be nobody to play as.
        EXPECT_EQ(IsOpen("new_profile_dialog"), !c.closes);
        EXPECT_EQ(PlayerNames(), c.withPlayer ? L"Boris" : L"");
        if (c.notice != nullptr) {
            EXPECT_TRUE(IsOpen(c.notice));
            // Closes the notice so that it is not still open when a later case looks for it.
            MenuDialog(c.notice)->Close(1);
        }
        dialog->Close(0);
    }
    // "../Anna" would have led out of the players' folder to this place; refusing the name must
    // leave nothing there.
    EXPECT_FALSE(std::filesystem::exists(root_ / "Quorvane Games" / "Kelmora" / "Anna"));
}

// A refused name keeps the flag: the name confirmed next still replaces every player.
TEST_F(TypedAnnaTest, TheReplaceFlagReplacesEveryPlayerEvenAfterARefusal) {
    MakePlayers({L"Boris", L"Cleo"});
    dialog->replace_profiles = true;
    dialog->Show();
    // Cleo is refused as taken even though the flag would have removed that player as well.
    edit->SetText(L"Cleo");
    dialog->Close(1);
    EXPECT_TRUE(dialog->replace_profiles);
    MenuDialog("profile_already_exist_dialog")->Close(1);
    // Emptied, with the caret set anew, so that the scripted typing gives exactly "Anna" and not
    // an addition to "Cleo".
    edit->SetText(L"");
    edit->PlaceCaret();
    LayerFrames(12);
    EXPECT_EQ(PlayerNames(), L"Anna");
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Boris").parent_path()));
    EXPECT_FALSE(dialog->replace_profiles) << "cleared by the close";
}

// No player was found at start-up: the default one made then gives way to the typed one.
TEST_F(TypedAnnaTest, TheStartUpPlayerGivesWayToTheTypedOne) {
    // This name stands for the default player made at start-up, and g_profilesMissing tells the
    // dialog that no real one was found.
    MakePlayers({L"Player"});
    g_profilesMissing = true;
    dialog->replace_profiles = true;
    dialog->Show();
    LayerFrames(12);
    EXPECT_EQ(PlayerNames(), L"Anna");
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
    EXPECT_FALSE(IsOpen("new_profile_dialog"));
}

TEST_F(NewProfileDialogTest, TheStartUpPlayerMayBeRetypedButNoOtherPlayerTaken) {
    MakePlayers({L"Player"});
    g_profilesMissing = true;
    dialog->Show();
    edit->SetText(L"Player");
    // The name is already in the list, yet it is accepted because it is the start-up player's own;
    // the list still holds it once.
    dialog->Close(1);
    EXPECT_FALSE(IsOpen("new_profile_dialog"));
    EXPECT_EQ(PlayerNames(), L"Player");

    MakePlayers({L"Player", L"Boris"});
    dialog->Show();
    edit->SetText(L"Boris");
    dialog->Close(1);
    EXPECT_TRUE(IsOpen("profile_already_exist_dialog")) << "another player is never overwritten";
    EXPECT_EQ(PlayerNames(), L"Boris,Player");
}

// The first-run dialog in a user-data folder that cannot be written: the start-up player is
// kept on disk, the typed one plays this run, and the player reads that it is not saved.
TEST_F(TypedAnnaTest, AnUnwritableFolderKeepsTheStartUpPlayerAndTellsThePlayer) {
    MakePlayers({L"Player"});
    dialog->replace_profiles = true;
    // Goes up two levels from the player's file to the folder that holds the player folders. It is
    // locked after MakePlayers, which still has to write there, and the object lives to the end of
    // the test.
    const ReadOnlyFolder readOnly(PlayerFile(L"Player").parent_path().parent_path());
    dialog->Show();
    // Collects the lines logged while the frames run, which is when the typed name is confirmed.
    const std::vector<std::string> log = LogOf([&] { LayerFrames(12); });
    EXPECT_FALSE(IsOpen("new_profile_dialog"));
    EXPECT_TRUE(IsOpen("profile_not_saved_dialog"));
    // Despite the replace flag both players are listed: removing the saved one for a player that
    // cannot be stored would leave nothing on disk.
    EXPECT_EQ(PlayerNames(), L"Anna,Player");
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Anna");
    EXPECT_TRUE(std::filesystem::exists(PlayerFile(L"Player")));
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Anna").parent_path()));
    // Builds a predicate that looks for a text within a log line. It keeps just the pointer, which
    // is fine for the string literals passed below.
    const auto names = [](const char* text) {
        return [text](const std::string& line) { return line.find(text) != std::string::npos; };
    };
    // Exactly one line is expected, so a failure that is logged repeatedly is caught too.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), names("Anna cannot be made (Permission denied)")), 1) << log.size();
    EXPECT_EQ(std::count_if(log.begin(), log.end(), names("the profiles it was to replace are kept")), 1);
}

}  // namespace
