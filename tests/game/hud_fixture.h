// The game base on a small hidden-object screen: GUI layer 2 with the inventory strip, the
// right menu with its list box and buttons, and the "Get_Object" dialog with its picture,
// texts and button; the "finds_all" award dialog with its description; a current player in a user-data folder of the test's own; the game
// base's hooks installed as at start-up; and the descriptions key, ring and lamp, whose
// icon is the 16 by 16 blue sprite "lamp".
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/controller_hooks.h"
#include "test_game.h"
#include "world_fixture.h"

class CBaseListBox;
class CInventory;
class CProfile;
class CXDialog;
struct WorldField;

class HudTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Each frame updates the layer and the game's effects, then draws the flights.
    void PlayFrames(int frames);
    // Frames until no flight is left, at most `limit`; the frames it took.
    int FramesUntilLanded(int limit = 400);

    [[nodiscard]] static CInventory* Strip();
    [[nodiscard]] static CXDialog* GetObjectDialog();
    [[nodiscard]] static CProfile& Player();

    TGame record_;
    WorldField* field_ = nullptr;  // the game's field of objects
    std::unique_ptr<TestGame> game_;
    std::filesystem::path root_;

private:
    ControllerHooks savedHooks_;
};
