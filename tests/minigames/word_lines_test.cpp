/*
 * Follows a line drawn over a letter grid through its four stages: is its angle a word direction,
 * which cells does it cross, which letters do they hold, and do those letters spell the word. Grid
 * and Centre share one layout, so a test can name cells by index instead of by coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "minigames/words/word_lines.h"

TEST(WordLines, OnlyTheEightNarrowBandsAreWordDirections) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const struct {
        float angle;
        bool accepted;
    } cases[] = {
        {0.0f, true},      {0.049f, true},     {0.05f, false},  {0.70f, false},   {0.78f, true},
        {kPi / 4, true},   {kPi / 2, true},    {2.35f, true},   {kPi, true},      {-kPi / 4, true},
        {-kPi / 2, true},  {-2.35f, true},     {-kPi, false},   {1.0f, false},    {0.73f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(IsWordDirection(c.angle), c.accepted);
    }
}

// Cells 0..8 of a 3 x 3 grid of 40-pixel cells at the origin.
std::vector<LetterShape> Grid() {
    std::vector<LetterShape> shapes;
    for (int i = 0; i < 9; ++i) {
        // Cell 5 starts at x = 5 % 3 * 40 = 80 and y = 5 / 3 * 40 = 40, where the division drops
        // the remainder.
        shapes.push_back(MakeLetterShape(i, hgeVector(static_cast<float>(i % 3 * 40), static_cast<float>(i / 3 * 40)), 40));
    }
    return shapes;
}

hgeVector Centre(int cell) {
    return {static_cast<float>(cell % 3 * 40 + 20), static_cast<float>(cell / 3 * 40 + 20)};
}

// The order follows the drawing direction, so 2 -> 0 gives 2, 1, 0. A line of no length still
// yields the cell it lies in.
TEST(WordLines, ALineCrossesItsCellsNearestFirst) {
    const struct {
        int from;
        int to;
        std::vector<int> cells;
    } cases[] = {
        {0, 2, {0, 1, 2}},
        {2, 0, {2, 1, 0}},
        {6, 0, {6, 3, 0}},
        {0, 8, {0, 4, 8}},
        {8, 0, {8, 4, 0}},
        {6, 2, {6, 4, 2}},
        {4, 4, {4}},
    };
    const std::vector<LetterShape> shapes = Grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(CellsAlongLine(shapes, Centre(c.from), Centre(c.to)), c.cells);
    }
}

TEST(WordLines, LettersOfCellsSkipCellsPastTheText) {
    // Indices 7 and -1 fall outside the three letters and are passed over, while 2, 0 and 1 give
    // c, a and b.
    EXPECT_EQ(LettersOfCells(L"abc", {2, 0, 7, -1, 1}), L"cab");
}

TEST(WordLines, AWordIsSpelledForwardsOrBackwardsInAnyCase) {
    const struct {
        const wchar_t* word;
        const wchar_t* letters;
        bool spelled;
    } cases[] = {
        {L"Cat", L"cat", true},  {L"cat", L"TAC", true},  {L"cat", L"cta", false},
        {L"дом", L"дом", true},  {L"дом", L"мод", true},  {L"cat", L"ca", false},
        {L"", L"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.letters);
        EXPECT_EQ(IsWordSpelled(c.word, c.letters), c.spelled);
    }
}
