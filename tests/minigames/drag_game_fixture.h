// The drag-to-target games on the word games' small screen: the field at (100, 100), pieces
// made of the fixture's 32-pixel "cell" pictures (opaque on their left half, hot spot at the
// corner).
#pragma once

#include <memory>
#include <string>

#include "minigames/drag_games/strange_puzzle_game.h"
#include "word_game_fixture.h"

// A piece: its first picture, its place and target (relative to the field), its tolerance
// and further members (in the record's order, after "min_length").
std::string PieceXml(const std::string& picture, float x, float y, float needX, float needY, float minLength,
                     const std::string& before = {}, const std::string& after = {});
// A description of the pieces; rest holds the members after the cell list.
std::string DragDescription(const std::string& pieces, const std::string& rest = {});
// A move of the mouse at a frame of the input script.
std::string MoveTo(int frame, float x, float y);

class DragGameTest : public WordGameTest {
protected:
    void TearDown() override;
    // The game described, loaded and started.
    void Start(std::unique_ptr<CStrangePuzzleGame> game, const std::string& description);
    [[nodiscard]] TSpriteStates& Piece(int index) { return game_->Cells()[static_cast<size_t>(index)]; }
    void Play(int frames) { WordGameTest::Play(*game_, frames); }

    std::unique_ptr<CStrangePuzzleGame> game_;
};
