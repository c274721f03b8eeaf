/*
 * Runs the sample game's own player and options dialogs instead of ones made up for a test. The
 * fixture loads their files and the translations, puts plain pictures in place of the real ones
 * and loads the menu layer. Keyboard input comes from a script with frame numbers, so the tests
 * that type have to open their dialog before frame 3 and then count frames until a letter is taken
 * or refused. The others look at which controls are there and which are visible.
 */
#include <filesystem>
#include <string>

#include "dialogs/new_profile_dialog.h"
#include "dialogs/setting_dialog.h"
#include "gui/edit_field.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "profile_dialog_fixture.h"
#include "scenes/profile_manager.h"
#include "services/translator.h"

namespace {

// Files for the dialogs of the menu layer, given relative to the Dialogs folder, which SetUp puts
// in front of each.
constexpr const char* kDialogFiles[] = {"dialogs.res",         "knob.xml",           "new_profile.xml",
                                        "profile_delete.xml",  "profile_exists.xml", "profile_invalid.xml",
                                        "profile_lines.xml",   "profiles.xml",       "settings.xml",
                                        "window_denied.xml",   "profile_not_saved.xml", "save_damaged.xml",
                                        "profile_damaged.xml", "options_damaged.xml"};

// The sample game's main-menu layer with its player and options dialogs (pictures of plain
// colours). The menu opens "new_profile_dialog" itself on a first run; here the test does.
class DemoProfileDialogsTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        ProfileDialogTest::SetUp();
        for (const char* file : {"Data/Gui/Authorize/AuthorizeInterface.xml", "Data/Gui/Common/common.res",
                                 "Data/Gui/Common/ok_cancel.xml", "Data/Scripts/System/Translate.xml"}) {
            AddSampleFile(file);
        }
        for (const char* file : kDialogFiles) {
            AddSampleFile(std::string("Data/Gui/Authorize/Dialogs/") + file);
        }
        for (const char* picture : {"Common/dialog", "Common/button", "Common/button_hover", "Common/button_pressed",
                                    "Common/panel", "Common/arrow_left", "Common/arrow_right", "Authorize/Profiles/list",
                                    "Authorize/Profiles/players", "Authorize/Profiles/damaged",
                                    "Authorize/Options/box", "Authorize/Options/box_on", "Authorize/Options/slider",
                                    "Authorize/Options/knob"}) {
            // The layer names these pictures, and one size and colour does for them, since no test
            // here looks at a pixel.
            Files()[std::string("Data/Gui/") + picture + ".png"] = Png(16, 16, 0xFF202020);
        }
        // The translations are loaded before the layer, so that they are there when its texts are
        // made.
        ASSERT_TRUE(g_translator.Load("Data/Scripts/System/Translate.xml"));
        ASSERT_TRUE(g_guiManager.LoadLayer(1));
    }
    // The name is typed from frame 3, one letter a frame, and confirmed with Enter.
    [[nodiscard]] std::string InputScript() const override { return "3 type Аня Lee\n14 key ENTER\n"; }
};

TEST_F(DemoProfileDialogsTest, AFirstRunNameInLatinAndCyrillicLettersBecomesThePlayer) {
    MakePlayers({L"Player"});
    auto* dialog = dynamic_cast<CNewProfileDialog*>(MenuDialog("new_profile_dialog"));
    ASSERT_NE(dialog, nullptr);
    // The new player takes the place of the existing ones, which is why the file of "Player" must
    // be gone at the end.
    dialog->replace_profiles = true;
    dialog->Show();
    // Enter comes at frame 14; the rest leaves time for the dialog to save the player and close.
    LayerFrames(40);
    EXPECT_EQ(PlayerNames(), L"Аня Lee");
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->name, L"Аня Lee");
    EXPECT_TRUE(std::filesystem::exists(PlayerFile(L"Аня Lee")));
    EXPECT_FALSE(std::filesystem::exists(PlayerFile(L"Player")));
    EXPECT_FALSE(dialog->visible);
}

// Latin-1 letters are in the font and in the field; a letter the font lacks is refused, and the
// dialog says so until a letter is taken again.
class RefusedLetterTest : public DemoProfileDialogsTest {
protected:
    // The four letters come at frames 3 to 6 and the last of them is the one refused. The gap
    // until frame 12 lets a test see the note before the next letter takes it away.
    [[nodiscard]] std::string InputScript() const override { return "3 type Zoë\u674e\n12 type a\n"; }
};

TEST_F(RefusedLetterTest, ALetterTheFieldCannotTakeIsToldAndLatinAccentsAreTaken) {
    MakePlayers({L"Player"});
    auto* dialog = dynamic_cast<CNewProfileDialog*>(MenuDialog("new_profile_dialog"));
    ASSERT_NE(dialog, nullptr);
    CBaseGui* note = dialog->FindChild("refused_letter_note");
    ASSERT_NE(note, nullptr);
    auto* edit = dynamic_cast<CEditField*>(dialog->FindChild("edit_profile"));
    dialog->Show();
    // Frames 1 to 4 cover only "Z" and "o", both of which the field takes.
    LayerFrames(4);
    EXPECT_FALSE(note->visible) << "nothing refused yet";
    // At frame 10 the refused letter has come and gone: the text ends at "Zoë", without a
    // substitute sign.
    LayerFrames(6);
    EXPECT_EQ(edit->GetText(), L"Zoë");
    EXPECT_TRUE(note->visible) << "the CJK letter refused";
    // The "a" of frame 12 is added to the text that was there, so a refusal neither clears the
    // field nor locks it.
    LayerFrames(4);
    EXPECT_EQ(edit->GetText(), L"Zoëa");
    EXPECT_FALSE(note->visible) << "a letter taken again";
}

// The same letters typed into a new line of the players' list.
TEST_F(RefusedLetterTest, AListLineTellsTheRefusedLetterToo) {
    MakePlayers({L"Player"});
    CXDialog* dialog = MenuDialog("profile_dialog");
    ASSERT_NE(dialog, nullptr);
    CBaseGui* note = dialog->FindChild("refused_letter_note");
    ASSERT_NE(note, nullptr);
    dialog->Show();
    // The button opens a new line in the list for editing. It has to be clicked before the typing
    // starts, or the first letters would have no field to go to.
    Click(dialog, "button_new");
    auto* list = dynamic_cast<CBaseListBox*>(dialog->FindChild("list_profiles"));
    LayerFrames(4);
    EXPECT_FALSE(note->visible) << "nothing refused yet";
    LayerFrames(6);
    // The text is read from the list's own edit control, since the line is still being typed and
    // has not been confirmed.
    EXPECT_EQ(list->EditControl()->GetText(), L"Zoë");
    EXPECT_TRUE(note->visible) << "the CJK letter refused";
    LayerFrames(4);
    EXPECT_EQ(list->EditControl()->GetText(), L"Zoëa");
    EXPECT_FALSE(note->visible) << "a letter taken again";
}

// The sample's options in a layer without the casual-or-expert question (the physics screen
// shares this options file): the Difficulty button goes, and its label with it.
TEST_F(DemoProfileDialogsTest, OptionsWithoutTheDifficultyQuestionHideItsButtonAndLabel) {
    MakePlayers({L"Player"});
    // The menu layer is loaded anew with the options dialog alone, so the dialog that asks the
    // question cannot be found in it.
    LoadMenu(MenuDialogCtrl("CSettingDialog", "setting_dialog", "Data/Gui/Authorize/Dialogs/settings.xml", 1, 2));
    CXDialog* options = MenuDialog("setting_dialog");
    ASSERT_NE(options, nullptr);
    options->Show();
    // The names are looked up in just this spelling, and the label's name is the button's with
    // "_label" added; a change to either has to be made in the options file too.
    for (const char* name : {"button_difficuity", "button_difficuity_label"}) {
        const CBaseGui* control = options->ChildLayer()->FindByName(name);
        // A missing control must fail here, since the test is about controls that exist but are
        // hidden.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->visible) << name;
    }
}

// Guards the names by which code and data find each other: a dialog or control renamed in the
// sample's files on one side only shows up here with its name.
TEST_F(DemoProfileDialogsTest, EveryDialogOfTheMenuIsThereWithItsControls) {
    const struct {
        const char* dialog;
        const char* control;
    } expected[] = {
        {"profile_dialog", "list_profiles"},        {"profile_dialog", "button_new"},
        {"profile_dialog", "button_rename"},        {"profile_dialog", "button_delete"},
        {"profile_dialog", "refused_letter_note"},
        {"new_profile_dialog", "edit_profile"},     {"new_profile_dialog", "button_cancel"},
        {"new_profile_dialog", "refused_letter_note"},
        {"setting_dialog", "music_status_check"},   {"setting_dialog", "sound_perc"},
        {"setting_dialog", "ch_fullscreen_up"},     {"setting_dialog", "ch_widescreen"},
        {"delete_profile_confirm_dialog", "confirm_composite_profile"},
        {"profile_already_exist_dialog", "button_ok"}, {"invalid_profile_name_dialog", "button_ok"},
        {"window_denide_dialog", "button_ok"},      {"profile_not_saved_dialog", "button_ok"},
        {"save_damaged_dialog", "player_name"},     {"save_damaged_dialog", "button_ok"},
        {"profile_damaged_dialog", "player_name"},  {"profile_damaged_dialog", "button_ok"},
        {"options_damaged_dialog", "button_ok"},
    };
    for (const auto& e : expected) {
        CXDialog* dialog = MenuDialog(e.dialog);
        ASSERT_NE(dialog, nullptr) << e.dialog;
        EXPECT_NE(dialog->FindChild(e.control), nullptr) << e.dialog << " " << e.control;
    }
    // The lookup returns a CXDialog, so the cast checks that the layer made the options dialog
    // with its own class and not as a plain dialog.
    EXPECT_NE(dynamic_cast<CSettingDialog*>(MenuDialog("setting_dialog")), nullptr);
}

}  // namespace
