// Tests of the hidden-object global map: a hidden-object layer holding "global_map_dialog",
// "help_dialog", "comics_dialog", "end_location_dialog" and the HUD panel "right_menu", a
// location of two rooms drawn from plain coloured pictures, and the map's hooks recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records/location_desc.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "purchase_fixture.h"

class CProfile;

class HidingMapTest : public PurchaseTest {
public:
    // Entry pictures by state, the room backgrounds and the passed-level sprite.
    static constexpr uint32_t kGeneral = 0xFF00C000;
    static constexpr uint32_t kOver = 0xFFC0C000;
    static constexpr uint32_t kInactive = 0xFF808080;
    static constexpr uint32_t kRoom0 = 0xFF000080;
    static constexpr uint32_t kRoom1 = 0xFF800000;
    static constexpr uint32_t kLevel = 0xFF00C0C0;
    // The screen's fade sprite.
    static constexpr uint32_t kFade = 0xFF400040;
    // Room 0: entries 0 (free), 1 (needs sub-location 0 done) and 3 (hidden while the
    // emotion is above 50) in a row at y 8, 32 apart and 16 wide, their names 24 below; a
    // transition to room 1 at (100, 100) and one to room 7, which does not exist.
    static constexpr float kEntryY = 8.0f;
    static constexpr float kEntryX[3] = {8.0f, 40.0f, 72.0f};
    static constexpr float kLabelY = 32.0f;

protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] static TLocation Location();
    // The player, with the saved states the test then changes.
    CProfile& Player();
    // Loads the layer, prepares the map for the location and shows it.
    CGlobalMapHidingDialog* ShowMap();
    [[nodiscard]] static TGlobalMapSub* Entry(int n);

    CGlobalMapHidingDialog* map_ = nullptr;
    hgeResourceManager* resources_ = nullptr;
    std::vector<std::string> pendingLocations_;
    int fadeMode_ = 0;
    float screenFadeAlpha_ = 0.0f;
    int visitsRecorded_ = 0;
    int endComicsShown_ = 0;
};
