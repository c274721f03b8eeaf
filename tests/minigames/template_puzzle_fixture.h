// The small template puzzles on the word games' screen: the field at (100, 100) and, beside
// the fixture's "cell" and "letters" pictures, "disc" (64 pixels square, opaque, hot spot in
// its middle) and "bar" (64 by 16, opaque, hot spot in its middle). Each test class plays
// its own input script.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "core/engine/vector.h"
#include "minigames/template_puzzles/template_puzzle_game.h"
#include "word_game_fixture.h"

inline constexpr float kFieldX = 100.0f;
inline constexpr float kFieldY = 100.0f;

// A cell with the picture at (x, y); before holds members ahead of "position" in the
// record's order ("mutex", "sequence", "mask_spt"...), after those behind it.
[[nodiscard]] std::string PuzzleCell(const std::string& pictures, float x, float y, const std::string& before = {},
                                     const std::string& after = {});
[[nodiscard]] std::string Member(const char* name, const std::string& value);
[[nodiscard]] std::string Member(const char* name, int value);
[[nodiscard]] std::string Member(const char* name, float value);
// The "points" list.
[[nodiscard]] std::string Points(std::initializer_list<hgeVector> points);
// The description: the field, the cells, then rest ("points" and what follows).
[[nodiscard]] std::string PuzzleDescription(const std::string& cells, const std::string& rest = {});

class TemplatePuzzleTest : public WordGameTest {
protected:
    void AddPictures() override;
    void TearDown() override;
    // The game of the type described, loaded and started.
    template <class T>
    T& Start(const std::string& description, int gameType) {
        auto game = std::make_unique<T>();
        T& started = *game;
        game_ = std::move(game);
        Load(description, gameType);
        return started;
    }
    void Play(int frames) { WordGameTest::Play(*game_, frames); }
    [[nodiscard]] TSpriteStates& At(size_t index) { return game_->Cells()[index]; }

    std::unique_ptr<CTemplatePuzzleGame> game_;

private:
    void Load(const std::string& description, int gameType);
};

// A puzzle test whose frames follow the script.
template <const char* kScript>
class ScriptedPuzzleTest : public TemplatePuzzleTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return kScript; }
};
