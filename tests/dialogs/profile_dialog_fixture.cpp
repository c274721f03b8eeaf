/*
 * Sets up the main menu's profile dialogs from GUI text held in memory, over a player store that
 * writes into a fresh folder for each test. SetUp redirects the user-data variable before it
 * resets the store and before any player is made, and TearDown restores it. LoadProfileMenu
 * registers the child files first and then hands the dialog controls to LoadMenu, which loads them
 * as layer 1. After that, tests reach the dialogs by name and act on them with fired clicks.
 */
#include "profile_dialog_fixture.h"

#include <cstdlib>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/dialog_classes.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "test_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMenuFile[] = "Data/Gui/Authorize/AuthorizeInterface.xml";
constexpr char kRanks[] = R"(<Ranks><Rank><Name>Master</Name><MinScores>500</MinScores></Rank>
    <Rank><Name>Novice</Name><MinScores>0</MinScores></Rank></Ranks>)";
// Both alphabets, the space, the dot and the slash are here but no digits, so a name typed by a
// test has to keep to these characters.
constexpr char kNameChars[] =
    "<available_chars>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz "
    "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя./</available_chars>";

std::string EditCtrl(const char* name, int id) {
    return std::string("<ctrl><type>Edit</type><name>") + name + "</name><id>" + std::to_string(id) +
           R"(</id><pos x="0" y="0"/><width>100</width><height>10</height><font_name>fnt</font_name>)" +
           kNameChars + "</ctrl>";
}

std::string TextCtrl(const char* name, int id) {
    return std::string("<ctrl><type>Text</type><name>") + name + "</name><id>" + std::to_string(id) +
           R"(</id><width>100</width><height>10</height><font_name>fnt</font_name></ctrl>)";
}

}  // namespace

// Each dialog starts invisible and disabled, so an enabled one has been opened since loading. The
// ids refer to controls inside the child file: profiles.xml has button_ok as 5 and button_cancel
// as 6, and a dialog without a cancel button passes -1.
std::string MenuDialogCtrl(const char* className, const char* name, const char* file, int okId,
                           int cancelId) {
    return std::string("<ctrl><class_name>") + className + "</class_name><type>Dialog</type><name>" + name +
           R"(</name><visible>0</visible><enable>0</enable><pos x="100" y="100"/><width>300</width><height>200</height>
           <ext_path>)" +
           file + "</ext_path><ok_id>" + std::to_string(okId) + "</ok_id><cancel_id>" +
           std::to_string(cancelId) + "</cancel_id></ctrl>";
}

void ProfileDialogTest::SetUp() {
    GuiTest::SetUp();
    // An unset variable leaves savedDataHome_ empty, which TearDown takes as the sign to unset it
    // again.
    if (const char* home = std::getenv("XDG_DATA_HOME")) {
        savedDataHome_ = home;
    }
    root_ = FreshTestFolder("kelmora_profile_dialogs_");
    // From here on player files land in the test's folder instead of the user's own data.
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    game_ = root_ / "Quorvane Games" / "Kelmora";
    g_gameParams.game_name = "Kelmora";
    ResetProfileStore();
    Files()["Data/Scripts/Game/RankProfiles.xml"] = kRanks;
    ASSERT_TRUE(g_profileManager.LoadRanks("Data/Scripts/Game/RankProfiles.xml"));
    UseMainFont();
    RegisterDialogClasses();
}

void ProfileDialogTest::TearDown() {
    GuiTest::TearDown();
    ResetProfileStore();
    // This also drops the limits and menu behaviour that single tests set, which would otherwise
    // reach the next test.
    g_gameParams = {};
    if (savedDataHome_.empty()) {
        unsetenv("XDG_DATA_HOME");
    } else {
        setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
    }
    fs::remove_all(root_);
}

// The list must hold at least one name, since its first element is read after the loop. Each call
// selects its own first name, so of several calls the last one decides who is current. A failed
// assertion leaves only this method, not the calling test.
void ProfileDialogTest::MakePlayers(std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        ASSERT_NE(g_profileManager.CreateProfile(name, "Novice"), nullptr);
    }
    g_profileManager.SelectProfile(*names.begin());
}

void ProfileDialogTest::LoadMenu(const std::string& ctrls) {
    // The text must be stored before the layer is loaded, because loading reads it.
    Files()[kMenuFile] = GuiFile(ctrls);
    ASSERT_TRUE(g_guiManager.LoadLayer(1));
}

void ProfileDialogTest::LoadProfileMenu() {
    Files()["new_profile.xml"] =
        GuiFile(EditCtrl("edit_profile", 1) + TextCtrl("button_ok", 2) + TextCtrl("button_cancel", 3));
    Files()["list_items.xml"] = GuiFile(TextCtrl("line", 1) + EditCtrl("line_edit", 2));
    // The list takes its line parts from list_items.xml: text_id 1 is the control "line" and
    // edit_id 2 is "line_edit", so these ids must change together.
    Files()["profiles.xml"] = GuiFile(
        R"(<ctrl><type>ListBox</type><name>list_profiles</name><id>1</id><pos x="10" y="10"/><width>200</width>
           <height>100</height><ext_path>list_items.xml</ext_path><text_id>1</text_id><edit_id>2</edit_id>
           <height_step>12</height_step></ctrl>)" +
        TextCtrl("button_new", 2) + TextCtrl("button_rename", 3) + TextCtrl("button_delete", 4) +
        TextCtrl("button_ok", 5) + TextCtrl("button_cancel", 6));
    Files()["notice.xml"] = GuiFile(TextCtrl("button_ok", 1));
    Files()["question.xml"] = GuiFile(TextCtrl("button_ok", 1) + TextCtrl("button_cancel", 2) +
                                      TextCtrl("confirm_composite_profile", 3));
    LoadMenu(MenuDialogCtrl("CProfileDialog", "profile_dialog", "profiles.xml", 5, 6) +
             MenuDialogCtrl("CNewProfileDialog", "new_profile_dialog", "new_profile.xml", 2, 3) +
             MenuDialogCtrl("CXDialog", "profile_already_exist_dialog", "notice.xml", 1, -1) +
             MenuDialogCtrl("CXDialog", "invalid_profile_name_dialog", "notice.xml", 1, -1) +
             MenuDialogCtrl("CXDialog", "profile_not_saved_dialog", "notice.xml", 1, -1) +
             MenuDialogCtrl("CXDialog", "delete_profile_confirm_dialog", "question.xml", 1, 2));
}

CXDialog* ProfileDialogTest::MenuDialog(const char* name) {
    return FindLayerDialog(1, name);
}

void ProfileDialogTest::Click(CXDialog* dialog, const char* child) {
    CBaseGui* control = dialog->FindChild(child);
    ASSERT_NE(control, nullptr) << child;
    g_eventDispatcher.Fire(0, kGuiClick, control);
}

// The comma is left out while the result is still empty, so an empty store gives an empty string.
std::wstring ProfileDialogTest::PlayerNames() {
    std::wstring names;
    for (const auto& [name, player] : g_profileManager.profiles) {
        names += (names.empty() ? L"" : L",") + name;
    }
    return names;
}

fs::path ProfileDialogTest::PlayerFile(const std::wstring& name) const {
    // The leading :: picks the free function, as the plain name would find this member. Its result
    // is dereferenced unchecked, so the name must be one that yields a path.
    return *::PlayerFile(name, ".prf");
}
