// Tests of the location map: a hidden-object layer holding "map_dialog", a map of four
// places drawn from plain coloured node pictures, and a stand-in controller whose current
// game answers the map's hint questions from sets the test fills.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "data/records/game_desc.h"
#include "data/records/notepad_desc.h"
#include "dialogs/map_dialog.h"
#include "game/sprite_world_object.h"
#include "game/test_game.h"
#include "purchase_fixture.h"
#include "scenes/location_state.h"

// The game being played: rooms it reaches, rooms with a hint, and its own hint.
class MapGame : public TestGame {
public:
    CWorldObject* FindHintObjectInRoom(int room) override;
    CWorldObject* ShowHintFor(int room) override;
    CWorldObject* PickHintObject(CWorldObject** secondary) override;
    void ResetHintHistory() override { ++history_resets; }

    std::set<int> reachable;
    std::set<int> hinted;
    bool own_hint = false;
    int history_resets = 0;
    // Each hint question: its room (-1 for the game's own pick) and whether the game's
    // hint-query flag was set while it was asked.
    std::vector<std::pair<int, bool>> hint_questions;
    CSpriteWorldObject door;
};

class MapDialogTest : public PurchaseTest {
public:
    // The node pictures by role: default, hovered, hint, hint hovered, locked, current, hit.
    static constexpr uint32_t kNodeColours[7] = {0xFF808080, 0xFF00C000, 0xFFC0C000, 0xFF00C0C0,
                                                 0xFF800080, 0xFFC06000, 0xFF4040C0};
    // The places' positions: the current game 1, the visited game 2 (whose default picture is
    // solid only in its right half), game 3 never visited and the locked game 4.
    static constexpr int kPlaceX[5] = {0, 8, 40, 72, 104};
    static constexpr int kPlaceY = 8;

protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the layer, fills the map and shows it with game 1 being played.
    CMapDialog* ShowMap();
    // The map of the fixture: page 0 for the dialog, then games 1 to 4.
    [[nodiscard]] static TNodePad Map();

    MapGame game_;
    TGame record_;
    TLocationState state_;
    bool marksStored_ = false;
    std::vector<std::pair<int, float>> jumps_;
    std::unique_ptr<hgeResourceManager> mapResources_;
    CMapDialog* map_ = nullptr;
};
