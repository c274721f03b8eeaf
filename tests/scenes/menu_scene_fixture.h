// Tests of the menu screens on the headless engine: GUI files and resources in memory (the
// main resources hold "spt_black"), a user-data folder of the test's own, an empty profile
// store and scene manager before and after.
#pragma once

#include <filesystem>
#include <string>

#include "gui/gui_fixture.h"
#include "scenes/profile.h"

class MenuSceneTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A player made, saved and made current.
    CProfile& AddPlayer(const std::wstring& name);
    // Each frame updates the scene manager and draws the scene's passes and the GUI.
    void SceneFrames(int frames);

    std::filesystem::path root_;
};
