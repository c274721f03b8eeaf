/*
 * Builds description texts for template puzzles and runs a puzzle game from them. The text helpers
 * nest: points and members go into cells, and cells into a whole description, which Load hands to
 * the game held by the fixture. That game must exist before Load is called.
 */
#include "template_puzzle_fixture.h"

#include <gtest/gtest.h>

namespace {

// Both hot spots are the pictures' middles, so a cell's position names its centre; bar reuses the
// top 16 rows of the disc texture.
constexpr char kPuzzleSprites[] = R"(
Texture tex_disc { filename = "t/disc.png" }
Sprite disc { texture = tex_disc rect = 0,0,64,64 hotspot = 32,32 }
Sprite bar { texture = tex_disc rect = 0,0,64,16 hotspot = 32,8 }
)";

std::string Vector(const char* name, float x, float y) {
    return std::string("<") + name + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></" + name + ">";
}

}  // namespace

// The pictures text goes in as given, so callers supply the action tags themselves.
std::string PuzzleCell(const std::string& pictures, float x, float y, const std::string& before,
                       const std::string& after) {
    return "<Sprite><States>" + pictures + "</States>" + before + Vector("position", x, y) + after + "</Sprite>";
}

std::string Member(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

std::string Member(const char* name, int value) {
    return Member(name, std::to_string(value));
}

std::string Member(const char* name, float value) {
    return Member(name, std::to_string(value));
}

// Keeps the order given; an empty list still yields an empty points element.
std::string Points(std::initializer_list<hgeVector> points) {
    std::string list = "<points>";
    for (const hgeVector& point : points) {
        list += Vector("v", point.x, point.y);
    }
    return list + "</points>";
}

std::string PuzzleDescription(const std::string& cells, const std::string& rest) {
    return "<Puzzle><field_data><position><x>" + std::to_string(kFieldX) + "</x><y>" + std::to_string(kFieldY) +
           "</y></position></field_data></Puzzle><Sprites_Desc_States>" + cells + "</Sprites_Desc_States>" + rest;
}

void TemplatePuzzleTest::AddPictures() {
    Files()["t/disc.png"] = PatternPng(64, 64, [](int, int) { return kBlue; });
    // Appended, so resources already in the script stay.
    Files()[kRes] += kPuzzleSprites;
}

// The game is destroyed first, while the base fixture is still up.
void TemplatePuzzleTest::TearDown() {
    game_.reset();
    WordGameTest::TearDown();
}

// A failed ASSERT leaves only this function: Init is skipped, but the calling test runs on.
void TemplatePuzzleTest::Load(const std::string& description, int gameType) {
    Describe("TWordsDesc", description);
    record_.game_type = gameType;
    Own(*game_, {});
    ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(game_->Init());
}
