// Tests of the purchase and menu dialogs: the GUI test's headless engine and memory files,
// plus a user-data folder of the test's own (XDG_DATA_HOME) and an emptied profile store.
#pragma once

#include <filesystem>
#include <string>

#include "gui/gui_fixture.h"

class CProfile;

class PurchaseTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A profile named so, made the current one when current is set.
    static CProfile& AddProfile(const std::wstring& name, bool current = true);
    // Serves the GUI file as the hidden-object screen's and reads that layer.
    static bool LoadHiddenObjectLayer(const std::string& text);
    // Serves the GUI file as the main menu's and reads that layer.
    static bool LoadMenuLayer(const std::string& text);

    std::filesystem::path root_;
};
