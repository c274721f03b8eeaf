// The key lock, the block box and the swap game on the word games' small screen: the field
// at (100, 100) (kFieldX, kFieldY) and, beside the fixture's pictures, opaque rectangles with
// their hot spot at the corner: "key_shape" (80 by 20), "pin" (16 by 40), "icon" (20 by 20),
// "block_v" (40 by 80), "block_h" (80 by 40) and "tile" (40 by 40). Each test class plays
// its own input script.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/records/common_records.h"
#include "minigames/framework/template_mini_game.h"
#include "template_puzzle_fixture.h"
#include "word_game_fixture.h"

class LockGameTest : public WordGameTest {
protected:
    void AddPictures() override;
    void TearDown() override;
    // The game of the type described, given the record's "uni_struct" entries, loaded and
    // started.
    template <class T>
    T& Start(const std::string& description, int gameType, std::vector<TUniVec> settings = {}) {
        auto game = std::make_unique<T>();
        T& started = *game;
        game_ = std::move(game);
        Load(description, gameType, std::move(settings));
        return started;
    }
    void Play(int frames) { WordGameTest::Play(*game_, frames); }
    [[nodiscard]] TSpriteStates& At(size_t index) { return game_->Cells()[index]; }
    // The mouse in logical pixels.
    [[nodiscard]] static hgeVector Mouse();

    std::unique_ptr<CTemplateMiniGame> game_;

private:
    void Load(const std::string& description, int gameType, std::vector<TUniVec> settings);
};

template <const char* kScript>
class ScriptedLockTest : public LockGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return kScript; }
};

// A "uni_struct" entry / a key's "int_vec_array" entry with the given places.
[[nodiscard]] TUniVec KeySlots(hgeVector slotA, hgeVector slotB, float travel);
// The XML of one "int_vec_array" entry holding those values.
[[nodiscard]] std::string KeySlotsXml(hgeVector slotA, hgeVector slotB, float travel);
