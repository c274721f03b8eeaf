// Hidden-object tests on the sample harbour: its text files served from memory, the
// hidden-object GUI layer read, and the location list holding the harbour.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "game/game_base_hooks.h"
#include "gui/gui_fixture.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/media_hooks.h"

class CProfile;

class LocationTest : public GuiTest {
public:
    static constexpr const char* kMain = "Data/Maps/Harbour/main.xml";
    static constexpr const char* kNotePad = "Data/Scripts/Map/Harbour/map.xml";
    static constexpr const char* kCircles = "Data/Scripts/Game/Circles.xml";

protected:
    void SetUp() override;
    void TearDown() override;
    // Reads GUI layer 2, as the hidden-object screen does before it loads.
    static void LoadHudLayer();
    // The lines the engine logged that contain the text.
    [[nodiscard]] static int CountLines(const std::vector<std::string>& log, const std::string& text);
};

// A controller on the hidden-object layer, shut down after each test.
class ControllerTest : public LocationTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The whole load on this thread.
    void Load(CProfile* profile = nullptr) {
        game.ReadProgress(profile);
        game.LoadLocation(noStop);
    }
    // The hooks of the game base and of this layer installed, then the whole load.
    void LoadWithHooks() {
        InstallGameBaseHooks();
        InstallHiddenObjectHooks();
        Load();
    }
    // A current profile of this test's own name, with no progress file from an earlier run;
    // false: no profile at all.
    static void UseProfile(bool use);

    CHidingObjectsGame game;
    std::atomic<bool> noStop{false};
};
