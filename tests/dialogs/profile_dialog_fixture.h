// Profile and options dialog tests: the main-menu layer read from a GUI file in memory, the
// players kept in a user-data folder of the test's own (XDG_DATA_HOME), and names typed
// through the test's input script.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "gui/gui_fixture.h"

class CXDialog;

class ProfileDialogTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the players in the store (and their files), the first one current.
    static void MakePlayers(std::initializer_list<const wchar_t*> names);
    // Reads the main-menu layer from the controls and makes it current.
    void LoadMenu(const std::string& ctrls);
    // The profile dialogs with their side dialogs, as the sample game has them.
    void LoadProfileMenu();
    [[nodiscard]] static CXDialog* MenuDialog(const char* name);
    // Fires a click of the dialog's child, as a press and release on it do.
    static void Click(CXDialog* dialog, const char* child);
    // Names in the store's order.
    [[nodiscard]] static std::wstring PlayerNames();
    [[nodiscard]] std::filesystem::path PlayerFile(const std::wstring& name) const;

    std::filesystem::path root_;
    std::filesystem::path game_;

private:
    std::string savedDataHome_;
};

// The menu's dialog controls, each in a child file of its own (served by LoadProfileMenu).
std::string MenuDialogCtrl(const char* className, const char* name, const char* file, int okId, int cancelId);
