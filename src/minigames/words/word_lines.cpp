/*
 * Finds which letters a straight line across a letter grid picks up and whether they spell a word.
 * MakeLetterShape gives a cell its hit square, CellsAlongLine lists the squares a line touches in
 * order from its start, LettersOfCells turns that list into text, and IsWordSpelled compares the
 * text with a word. IsWordDirection tests a line's angle on its own. No state is kept between
 * calls.
 */
#include "minigames/words/word_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/engine/number_format.h"

namespace {

// The line's half width: thin enough to cross only the letters it passes over.
constexpr float kLineHalfWidth = 0.1f;
constexpr float kLetterInset = 4.0f;

struct Band {
    float low;
    float high;
};

// Each band surrounds a multiple of pi/4 with about 0.05 radians, nearly 3 degrees, on either
// side: 0.73 to 0.83 holds the diagonal at 0.785.
constexpr std::array<Band, 8> kDirections = {{{-0.05f, 0.05f},
                                              {0.73f, 0.83f},
                                              {1.52f, 1.62f},
                                              {2.3f, 2.4f},
                                              {3.09f, 3.19f},
                                              {-2.4f, -2.3f},
                                              {-1.62f, -1.52f},
                                              {-0.83f, -0.73f}}};

}  // namespace

bool IsWordDirection(float angle) {
    return std::any_of(kDirections.begin(), kDirections.end(),
                       [angle](const Band& band) { return angle > band.low && angle < band.high; });
}

LetterShape MakeLetterShape(int cell, const hgeVector& topLeft, int side) {
    LetterShape letter;
    letter.cell = cell;
    // A side of 40 puts the corners at 4 and 36, leaving 8 pixels between neighbours. A diagonal
    // line through the point where four cells meet thus misses the two beside it. The side must
    // exceed 8 for the square to have any area.
    const float near = kLetterInset;
    const float far = static_cast<float>(side) - kLetterInset;
    letter.shape.AddPoint(topLeft + hgeVector(near, near));
    letter.shape.AddPoint(topLeft + hgeVector(far, near));
    letter.shape.AddPoint(topLeft + hgeVector(far, far));
    letter.shape.AddPoint(topLeft + hgeVector(near, far));
    return letter;
}

std::vector<int> CellsAlongLine(const std::vector<LetterShape>& shapes, const hgeVector& start,
                                const hgeVector& end) {
    VMPolygon line;
    line.FromSegment(start, end, kLineHalfWidth);
    std::vector<std::pair<float, int>> touched;
    for (const LetterShape& letter : shapes) {
        hgeVector contact;
        if (PolygonsOverlap(letter.shape, line, &contact, true, &start)) {
            const hgeVector offset = contact - start;
            touched.emplace_back(std::hypot(offset.x, offset.y), letter.cell);
        }
    }
    // The shapes arrive in list order, not in the line's. A line drawn from cell 2 back to cell 0
    // has to give 2, 1, 0 for its letters to read in the drawn direction.
    std::stable_sort(touched.begin(), touched.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> cells;
    cells.reserve(touched.size());
    for (const auto& [distance, cell] : touched) {
        cells.push_back(cell);
    }
    return cells;
}

std::wstring LettersOfCells(const std::wstring& letters, const std::vector<int>& cells) {
    std::wstring text;
    for (int cell : cells) {
        if (cell >= 0 && static_cast<size_t>(cell) < letters.size()) {
            text += letters[static_cast<size_t>(cell)];
        }
    }
    return text;
}

// The whole line must match: "TAC" spells "cat" backwards, but "cats" does not spell it.
bool IsWordSpelled(const std::wstring& word, const std::wstring& letters) {
    const std::wstring forwards = ToLowerWide(letters);
    const std::wstring backwards(forwards.rbegin(), forwards.rend());
    const std::wstring wanted = ToLowerWide(word);
    return wanted == forwards || wanted == backwards;
}
