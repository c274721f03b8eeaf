/*
 * Checks the options dialog: Show copies the volumes and the current player's settings into the
 * controls, and Close(1) stores them back. Some changes skip that last step: the volumes, full
 * screen and custom cursor take effect as soon as their control changes, and cancel does not undo
 * the volumes. The fixture builds the dialog, the difficulty offer and the full-screen notice from
 * memory files. The desktop size and the engine's windowed state are globals that decide which
 * boxes are enabled, so a test sets them before Show.
 */
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/profile_settings.h"
#include "dialogs/setting_dialog.h"
#include "engine/hge.h"
#include "gui/button.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "profile_dialog_fixture.h"
#include "scenes/profile_manager.h"

namespace {

// Makes a check box that is complete apart from its position; the tests reach these boxes by name
// and not by clicking a point, so they may lie over one another.
std::string Box(const char* name, int id) {
    return std::string("<ctrl><type>CheckBox</type><name>") + name + "</name><id>" + std::to_string(id) +
           R"(</id><width>16</width><height>16</height><subtype>box</subtype><subsubtype>pressed</subsubtype>
           <sprites><spt>red</spt><spt>red</spt><spt>blue</spt><spt>blue</spt><spt>red</spt></sprites></ctrl>)";
}

// The extra keys come last, after the default width of 16. The sliders rely on this: their own
// width of 100 takes the place of the 16, so that one pixel is one percent.
std::string Control(const char* type, const char* name, int id, const std::string& keys = "") {
    return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><id>" + std::to_string(id) +
           "</id><width>16</width><height>16</height>" + keys + "</ctrl>";
}

// The options dialog at (100, 100) with its music slider 100 wide at (10, 40) inside it.
class SettingDialogTest : public ProfileDialogTest {
protected:
    void SetUp() override {
        ProfileDialogTest::SetUp();
        // Both sliders load this file for their knob, whose id 1 is the act_but_id in the slider
        // text below.
        Files()["knob.xml"] = GuiFile(R"(<ctrl><type>Button</type><name>knob</name><id>1</id>
            <width>8</width><height>8</height><subtype>box</subtype><sprites><spt>blue</spt></sprites></ctrl>)");
        const std::string slider = R"(<ext_path>knob.xml</ext_path><act_but_id>1</act_but_id>
            <sprites><spt>red</spt></sprites>)";
        const std::string text = "<font_name>fnt</font_name>";
        // The ids of the last two controls, 15 and 16, are the OK and cancel ids handed to
        // MenuDialogCtrl below and must change together with them.
        Files()["settings.xml"] = GuiFile(
            Control("StatusCheck", "music_status_check", 1,
                    R"(<pos x="10" y="40"/><width>100</width>)" + slider) +
            Control("StatusCheck", "sound_status_check", 2, R"(<pos x="10" y="80"/><width>100</width>)" + slider) +
            Control("Text", "music_perc", 3, text) + Control("Text", "sound_perc", 4, text) +
            Box("ch_fullscreen", 5) + Control("Button", "ch_fullscreen_up", 6, "<sprites><spt>red</spt></sprites>") +
            Box("ch_custom_cur", 7) + Box("ch_play_back", 8) + Box("ch_relax_mode", 9) + Box("ch_widescreen", 10) +
            Box("ch_mode1", 11) + Box("ch_mode2", 12) + Box("ch_mode3", 13) +
            Control("Button", "button_difficuity", 14) + Control("Text", "button_ok", 15) +
            Control("Text", "button_cancel", 16));
        Files()["offer.xml"] = GuiFile(Control("Button", "button_casual", 1) + Control("Button", "button_expert", 2));
        Files()["notice.xml"] = GuiFile(Control("Text", "button_ok", 1));
        // Loads the layer once all its files are in place. The notice has a single button, hence
        // -1 for its cancel id.
        LoadMenu(MenuDialogCtrl("CSettingDialog", "setting_dialog", "settings.xml", 15, 16) +
                 MenuDialogCtrl("CXDialog", "offer_dialog2", "offer.xml", 1, 2) +
                 MenuDialogCtrl("CXDialog", "window_denide_dialog", "notice.xml", 1, -1));
        dialog = dynamic_cast<CSettingDialog*>(MenuDialog("setting_dialog"));
        ASSERT_NE(dialog, nullptr);
        // A large desktop and a full-screen engine are the starting point, in which neither the
        // full-screen box nor the widescreen box is greyed. Tests of the greyed states change
        // these values first.
        g_desktopWidth = 1920;
        g_desktopHeight = 1080;
        g_hge->System_SetState(HGE_WINDOWED, false);
    }

    // Gives null for a control that is not a check box, and the callers dereference the result at
    // once, so the name must be one of the boxes made in SetUp.
    CCheckBox* CheckBox(const char* name) const { return dynamic_cast<CCheckBox*>(dialog->FindChild(name)); }
    // Checks or unchecks the box as a click on it does.
    void Toggle(const char* name, bool checked) const {
        CCheckBox* box = CheckBox(name);
        box->SetChecked(checked);
        // The box already has its new state when the event goes out, so a handler that reads it
        // sees the new value. Unchecking is reported as kGuiToggleOff and not as a click.
        g_eventDispatcher.Fire(0, checked ? kGuiClick : kGuiToggleOff, box);
    }
    // Needs a current player: call MakePlayers first. The test without a player must not use it.
    static CProfile& Player() { return *g_profileManager.GetCurrentProfile(); }

    // Points at the dialog of the layer loaded in SetUp; a test that loads another menu looks up
    // the new dialog instead.
    CSettingDialog* dialog = nullptr;
};

TEST_F(SettingDialogTest, ShowFillsTheControlsFromTheVolumesAndThePlayer) {
    MakePlayers({L"Anna"});
    g_profileManager.musicVolume = 30;
    g_profileManager.soundVolume = 60;
    TProfileSettings& settings = Player().settings;
    settings.fullScreen = 1;
    settings.playBack = 1;
    // The three mode boxes show one number: mode 0 checks ch_mode1, 1 checks ch_mode2 and 2 checks
    // ch_mode3. Here only the middle one is expected to be on.
    settings.gameMode = 1;
    dialog->Show();
    EXPECT_EQ(dynamic_cast<CStatusCheck*>(dialog->FindChild("music_status_check"))->cur_pos_per, 30);
    EXPECT_EQ(dynamic_cast<CStatusCheck*>(dialog->FindChild("sound_status_check"))->cur_pos_per, 60);
    const struct {
        const char* box;
        bool checked;
    } boxes[] = {{"ch_fullscreen", true}, {"ch_custom_cur", false}, {"ch_play_back", true}, {"ch_relax_mode", false},
                 {"ch_widescreen", false}, {"ch_mode1", false},     {"ch_mode2", true},      {"ch_mode3", false}};
    for (const auto& b : boxes) {
        EXPECT_EQ(CheckBox(b.box)->IsChecked(), b.checked) << b.box;
    }
}

// OK stores what the dialog shows and keeps every other option of the player: the
// difficulty offer and the games set those.
TEST_F(SettingDialogTest, OkStoresTheShownOptionsAndKeepsTheOthers) {
    // The stored mode comes from the second and third boxes, and the third wins: with both checked
    // the mode is 2. ch_mode1 is unchecked in all four cases, so the first case shows that 0
    // results when no box is on.
    const struct {
        bool mode2, mode3;
        uint8_t mode;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 2}, {false, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode2 << c.mode3);
        MakePlayers({L"Anna"});
        TProfileSettings& settings = Player().settings;
        // The dialog has no control that shows these four values, so they must come through OK
        // exactly as set here.
        settings.puzzleSetting = 3;
        settings.assistFlag1 = 0;
        settings.inventoryOption = 1;
        settings.playMode = 2;
        dialog->Show();
        CheckBox("ch_relax_mode")->SetChecked(true);
        CheckBox("ch_mode1")->SetChecked(false);
        CheckBox("ch_mode2")->SetChecked(c.mode2);
        CheckBox("ch_mode3")->SetChecked(c.mode3);
        dialog->Close(1);
        EXPECT_EQ(Player().settings.gameMode, c.mode);
        EXPECT_EQ(Player().settings.relaxMode, 1);
        EXPECT_EQ(Player().settings.puzzleSetting, 3);
        EXPECT_EQ(Player().settings.assistFlag1, 0);
        EXPECT_EQ(Player().settings.inventoryOption, 1);
        EXPECT_EQ(Player().settings.playMode, 2);
    }
    // Reads the file into a separate profile, so the values cannot come from memory. The last case
    // above, with only the third box checked, wrote mode 2.
    CProfile reread;
    ASSERT_TRUE(reread.LoadProfile(PlayerFile(L"Anna")));
    EXPECT_EQ(reread.settings.gameMode, 2) << "OK writes the player";
    EXPECT_EQ(reread.settings.relaxMode, 1);
}

// The sliders are 100 wide at x 110 on screen: a press at x 150.5 on the music sets 40, then
// one at x 130.5 on the sound sets 20.
class VolumeSlidersTest : public SettingDialogTest {
protected:
    // The heights fall inside the sliders too: the music one starts at y 100 + 40 = 140 and the
    // sound one at 100 + 80 = 180. The clicks come at frames 2 and 6, so four frames show the
    // first without the second.
    [[nodiscard]] std::string InputScript() const override { return "2 click 150.5 144\n6 click 130.5 184\n"; }
};

TEST_F(VolumeSlidersTest, TheVolumesFollowTheSlidersAtOnceAndCancelKeepsThem) {
    MakePlayers({L"Anna"});
    g_profileManager.musicVolume = 80;
    g_profileManager.soundVolume = 90;
    dialog->Show();
    LayerFrames(4);
    EXPECT_EQ(g_profileManager.musicVolume, 40);
    EXPECT_EQ(dynamic_cast<CText*>(dialog->FindChild("music_perc"))->text, L"40%");
    // The sound click has not come yet, so the label still shows the value set before Show.
    EXPECT_EQ(dynamic_cast<CText*>(dialog->FindChild("sound_perc"))->text, L"90%");
    LayerFrames(4);
    EXPECT_EQ(SoundVolume(), 20) << "the volume every effect plays at";
    EXPECT_EQ(dynamic_cast<CText*>(dialog->FindChild("sound_perc"))->text, L"20%");
    dialog->Close(0);
    EXPECT_EQ(g_profileManager.musicVolume, 40) << "cancel reverts nothing";
    EXPECT_EQ(SoundVolume(), 20);
}

// The box is locked and covered only when the player is in full screen on one of the small
// desktops. At 1024 by 768 while windowed it stays usable, and at 1920 by 1080 it is usable in
// both modes.
TEST_F(SettingDialogTest, TheFullScreenBoxFollowsTheDesktop) {
    const struct {
        int width, height;
        uint8_t fullScreen;
        bool boxEnabled, coverShown;
    } cases[] = {
        {1024, 768, 1, false, true}, {1024, 768, 0, true, false}, {1280, 768, 1, false, true},
        {1920, 1080, 1, true, false}, {1920, 1080, 0, true, false},
    };
    MakePlayers({L"Anna"});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " full " << int(c.fullScreen));
        g_desktopWidth = c.width;
        g_desktopHeight = c.height;
        // The player's setting and the desktop size are both in place before Show, and one frame
        // runs before the controls are checked.
        Player().settings.fullScreen = c.fullScreen;
        dialog->Show();
        LayerFrames(1);
        EXPECT_EQ(CheckBox("ch_fullscreen")->enable, c.boxEnabled);
        EXPECT_EQ(dialog->FindChild("ch_fullscreen_up")->visible, c.coverShown);
        EXPECT_EQ(dialog->FindChild("ch_fullscreen_up")->enable, c.coverShown);
        // OK must keep the stored mode even where the box is disabled.
        dialog->Close(1);
        EXPECT_EQ(Player().settings.fullScreen, c.fullScreen) << "OK keeps the mode";
    }
}

TEST_F(SettingDialogTest, OnASmallDesktopTheCoverSaysWhyAndFullScreenStays) {
    g_desktopWidth = 1024;
    g_desktopHeight = 768;
    MakePlayers({L"Anna"});
    Player().settings.fullScreen = 1;
    dialog->Show();
    LayerFrames(1);
    // The click lands on the cover button, which stands in for the disabled box and opens the
    // notice.
    Click(dialog, "ch_fullscreen_up");
    EXPECT_TRUE(MenuDialog("window_denide_dialog")->enable);
    // Closes the notice before the options dialog beneath it, then checks that the whole detour
    // left full screen on.
    MenuDialog("window_denide_dialog")->Close(1);
    dialog->Close(1);
    EXPECT_EQ(Player().settings.fullScreen, 1);
}

TEST_F(SettingDialogTest, OnALargeDesktopFullScreenCanBeLeft) {
    MakePlayers({L"Anna"});
    Player().settings.fullScreen = 1;
    dialog->Show();
    LayerFrames(1);
    // Goes through Toggle and not SetChecked alone, because it is the event that makes the change
    // reach the player before OK.
    Toggle("ch_fullscreen", false);
    EXPECT_EQ(Player().settings.fullScreen, 0) << "at once";
    Toggle("ch_custom_cur", true);
    EXPECT_EQ(Player().settings.custom_cursor, 1) << "at once";
    dialog->Close(1);
    EXPECT_EQ(Player().settings.fullScreen, 0);
}

TEST_F(SettingDialogTest, WhileWindowedTheWidescreenBoxIsGreyedAndKept) {
    MakePlayers({L"Anna"});
    // Both values are tried, since a greyed box that was stored as off would go unnoticed with 0
    // alone.
    for (const uint8_t wide : {0, 1}) {
        SCOPED_TRACE(int(wide));
        g_hge->System_SetState(HGE_WINDOWED, true);
        Player().settings.wide_screen = wide;
        dialog->Show();
        LayerFrames(1);
        EXPECT_FALSE(CheckBox("ch_widescreen")->enable);
        dialog->Close(1);
        EXPECT_EQ(Player().settings.wide_screen, wide);

        // Back in full screen the box is usable again and shows the value that was kept while
        // windowed.
        g_hge->System_SetState(HGE_WINDOWED, false);
        dialog->Show();
        LayerFrames(1);
        EXPECT_TRUE(CheckBox("ch_widescreen")->enable);
        EXPECT_EQ(CheckBox("ch_widescreen")->IsChecked(), wide == 1);
        dialog->Close(0);
    }
}

TEST_F(SettingDialogTest, TheDifficultyOfferShowsThePlayersChoice) {
    MakePlayers({L"Anna"});
    Player().settings.playMode = 1;
    dialog->Show();
    Click(dialog, "button_difficuity");
    CXDialog* offer = MenuDialog("offer_dialog2");
    EXPECT_TRUE(offer->enable);
    EXPECT_TRUE(offer->ignore_enter) << "Enter does not choose";
    // With playMode 1 the expert button is passive and the casual one normal, so the choice
    // already made stands out from the other.
    EXPECT_EQ(dynamic_cast<CButton*>(offer->FindChild("button_expert"))->state, CButton::kPassive);
    EXPECT_EQ(dynamic_cast<CButton*>(offer->FindChild("button_casual"))->state, CButton::kNormal);
}

TEST_F(SettingDialogTest, ALayerWithoutTheDifficultyQuestionHidesItsButton) {
    MakePlayers({L"Anna"});
    dialog->Show();
    EXPECT_TRUE(dialog->FindChild("button_difficuity")->visible);
    // The new layer holds the options dialog without offer_dialog2, so its difficulty button would
    // have nothing to open. The dialog is looked up again because the layer was loaded anew.
    LoadMenu(MenuDialogCtrl("CSettingDialog", "setting_dialog", "settings.xml", 15, 16));
    auto* lone = dynamic_cast<CSettingDialog*>(MenuDialog("setting_dialog"));
    ASSERT_NE(lone, nullptr);
    lone->Show();
    EXPECT_FALSE(lone->FindChild("button_difficuity")->visible);
}

TEST_F(SettingDialogTest, WithoutAPlayerOnlyTheVolumesAreStored) {
    // MakePlayers is left out on purpose: the toggle and the difficulty click must do nothing, and
    // OK must not create a profile to store them in. The volume is kept in the profile manager and
    // needs no player.
    dialog->Show();
    dynamic_cast<CStatusCheck*>(dialog->FindChild("sound_status_check"))->SetPercent(25);
    Toggle("ch_custom_cur", true);
    Click(dialog, "button_difficuity");
    EXPECT_FALSE(MenuDialog("offer_dialog2")->enable);
    dialog->Close(1);
    EXPECT_EQ(g_profileManager.soundVolume, 25);
    EXPECT_TRUE(g_profileManager.profiles.empty());
}

}  // namespace

// A layout without a box stores it off (the sample's has no mode boxes: match-3 mode 0);
// without the widescreen box the player's value stays, as when it is greyed.
TEST_F(SettingDialogTest, OkStoresABoxTheLayoutLacksAsOff) {
    // Stands after the unnamed namespace, yet its fixture and helpers are still visible, as they
    // belong to the same translation unit. The layout holds nothing but OK and cancel, with ids 1
    // and 2.
    Files()["bare.xml"] = GuiFile(Control("Text", "button_ok", 1) + Control("Text", "button_cancel", 2));
    LoadMenu(MenuDialogCtrl("CSettingDialog", "setting_dialog", "bare.xml", 1, 2));
    auto* bare = dynamic_cast<CSettingDialog*>(MenuDialog("setting_dialog"));
    ASSERT_NE(bare, nullptr);
    MakePlayers({L"Anna"});
    TProfileSettings& settings = Player().settings;
    // Every option starts at a value other than 0, so a 0 read afterwards was written by OK and is
    // not left over.
    settings.fullScreen = 1;
    settings.custom_cursor = 1;
    settings.playBack = 1;
    settings.relaxMode = 1;
    settings.wide_screen = 1;
    settings.gameMode = 2;
    bare->Show();
    bare->Close(1);
    const TProfileSettings& stored = Player().settings;
    EXPECT_EQ(stored.fullScreen, 0);
    EXPECT_EQ(stored.custom_cursor, 0);
    EXPECT_EQ(stored.playBack, 0);
    EXPECT_EQ(stored.relaxMode, 0);
    EXPECT_EQ(stored.gameMode, 0);
    EXPECT_EQ(stored.wide_screen, 1);
}
