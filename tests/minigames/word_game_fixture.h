// A word or template game on a small hidden-object screen: GUI layer 2 with the right menu (its list box
// "list_game" and "remaining_obj") and the check button "template_btn"; a current player;
// the location "Test" of the world tests, whose resources add "letters" (a 96 by 96 picture
// cut into the 32-pixel cells of the word grid), the sample's letter pictures (160 by 160) and "cell" (32 by 32, its left half opaque,
// hot spot at its corner); and "spt_word_line" among the global sprites. Frames run on the
// headless engine with the test's input script.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/records/game_desc.h"
#include "game/world_fixture.h"

class CBaseGame;

class WordGameTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The input script of the test; empty for none.
    [[nodiscard]] virtual std::string InputScript() const { return {}; }
    // Adds the test's own pictures (files and resource lines) before the location loads.
    virtual void AddPictures() {}

    // The description file "t/game.xml" with the given body under the root.
    static void Describe(const std::string& root, const std::string& body);
    // The game takes the record (its "path" the description, its parameters those given)
    // and becomes the current game.
    void Own(CBaseGame& game, std::vector<std::string> params);
    // Each frame updates the GUI and the game, then draws it.
    void Play(CBaseGame& game, int frames);

    TGame record_;

private:
    std::filesystem::path root_;
};

// A click at a point in a frame of the input script.
[[nodiscard]] std::string ClickAt(int frame, float x, float y);
