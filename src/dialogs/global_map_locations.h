// The free-play chooser ("global_map_dialog_locations" of layer 2): the global map's one room
// of the location list, on which the player picks any level already reached. The pick names
// a location, a sub-location and a game, which the controller loads and starts when the
// dialog closes with cancel.
#pragma once

#include <string>

#include "dialogs/global_map_hiding_dialog.h"

struct TProfileProgress;

class CGlobalMapLocations : public CGlobalMapHidingDialog {
public:
    void Update(float dt) override;

    // Shows the room with the levels the saved progress has reached available; called by the
    // controller instead of ShowLocationEnd. Nothing without resources.
    void Fill(const TGlobalMapDesc& room, hgeResourceManager* resources);

    [[nodiscard]] std::string GetChosenName() const { return chosen_name; }
    [[nodiscard]] int GetChosenSubLocation() const { return chosen_sub_location; }
    [[nodiscard]] int GetChosenStartGame() const { return chosen_start_game; }

    // Kept between openings.
    std::string chosen_name;
    int chosen_sub_location = -1;
    int chosen_start_game = -1;

private:
    void UnlockReachedLevels(const TProfileProgress& progress);
};
