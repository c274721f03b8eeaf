// The geometry of the word search: the directions a line may take, the letter cells' hit
// shapes and the letters a line crosses, and the comparison of a line's letters with a word.
#pragma once

#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "services/media/polygon.h"

// The hit shape of one letter cell.
struct LetterShape {
    int cell = -1;
    VMPolygon shape;
};

// True when the angle (radians, as atan2 gives it) lies strictly inside one of the eight
// narrow bands around the horizontal, vertical and diagonal directions. Right to left is +pi.
[[nodiscard]] bool IsWordDirection(float angle);

// The square of side `side` with its top-left corner at the point, inset by 4 pixels.
[[nodiscard]] LetterShape MakeLetterShape(int cell, const hgeVector& topLeft, int side);

// The cells whose shapes the thin line from start to end touches, nearest to start first
// (cells at equal distances keep their order in the list).
[[nodiscard]] std::vector<int> CellsAlongLine(const std::vector<LetterShape>& shapes, const hgeVector& start,
                                              const hgeVector& end);

// The letters of the cells, in order; cells past the end of the letters add none.
[[nodiscard]] std::wstring LettersOfCells(const std::wstring& letters, const std::vector<int>& cells);

// The word reads as the letters forwards or backwards, both lower-cased.
[[nodiscard]] bool IsWordSpelled(const std::wstring& word, const std::wstring& letters);
