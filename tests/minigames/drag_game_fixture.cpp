/*
 * Builds the XML text of a drag game's description and starts a game from it. PieceXml nests the
 * Vector elements in one sprite, DragDescription wraps the joined sprites with a one-segment
 * field, and Start hands the result to Describe, then loads and initialises the game from the
 * record's path.
 */
#include "drag_game_fixture.h"

namespace {

std::string Vector(const char* name, float x, float y) {
    return std::string("<") + name + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></" + name + ">";
}

}  // namespace

std::string PieceXml(const std::string& picture, float x, float y, float needX, float needY, float minLength,
                     const std::string& before, const std::string& after) {
    // The text of before lands between the states and the position, that of after behind
    // "min_length".
    return "<Sprite><States><action>" + picture + "</action></States><States_Press><action>cell_press</action>"
           "</States_Press><States_Finished><action>cell_done</action></States_Finished>" + before +
           Vector("position", x, y) + Vector("need_position", needX, needY) + "<min_length>" +
           std::to_string(minLength) + "</min_length>" + after + "</Sprite>";
}

std::string DragDescription(const std::string& pieces, const std::string& rest) {
    return R"(<Puzzle><field_data><width>600</width><height>400</height><segments>1</segments>
        <position><x>100</x><y>100</y></position></field_data></Puzzle><Sprites_Desc_States>)" +
           pieces + "</Sprites_Desc_States>" + rest;
}

std::string MoveTo(int frame, float x, float y) {
    return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void DragGameTest::TearDown() {
    // The game is destroyed while the base fixture is still set up.
    game_.reset();
    WordGameTest::TearDown();
}

void DragGameTest::Start(std::unique_ptr<CStrangePuzzleGame> game, const std::string& description) {
    game_ = std::move(game);
    Describe("TWordsDesc", description);
    Own(*game_, {});
    // A failed ASSERT leaves only this helper, so the calling test would go on.
    ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(game_->Init());
}
