// The find game on a small scene: GUI layer 2 with the right menu at (900, 0) (its list box
// "list_game", "remaining_obj" and "ButtonMenu") and "back_inv" at (0, 700), each 16 by 16; a current player; the descriptions key,
// ring, coin and lock (objects to find worth 7 money each; lock needs a ring found first),
// rock (decor) and lever (its state asks for the cursor "spt_cursor_link"), all the 16 by 16
// blue "lamp"; and one CFindObject, the current game, whose field covers the screen. Frames run on
// the headless engine with the test's input script.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/records/game_desc.h"
#include "game/world_fixture.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/find_object.h"

struct WorldField;

class FindGameTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The input script of the test; empty for none.
    [[nodiscard]] virtual std::string InputScript() const { return {}; }

    // An object of the description with its top-left corner at (x, y), in the game's field.
    CWorldObject* Place(const char* name, float x, float y);
    // The game's parameters ("key:value"), then Init; "find_count:10" is always among them,
    // and the game has 600 s.
    bool Start(std::vector<std::string> params);
    // Each frame updates the GUI, the game and the world objects, then draws the objects.
    void Play(int frames);

    TGame record_;
    WorldField* field_ = nullptr;
    std::unique_ptr<CFindObject> game_;

private:
    std::filesystem::path root_;
};

// The same scene and field played by a find variant of class Game, the current game.
template <class Game>
class FindVariantTest : public FindGameTest {
protected:
    void SetUp() override {
        FindGameTest::SetUp();
        auto game = std::make_unique<Game>();
        ASSERT_TRUE(g_worldObjectManager.ReplaceGame(game_.get(), game.get()));
        variant_ = game.get();
        game_ = std::move(game);
        g_currentGame = variant_;
    }

    Game* variant_ = nullptr;
};
