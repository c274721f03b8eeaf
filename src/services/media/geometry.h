// Small geometry helpers: segments, grid cells, rectangles and vectors.
#pragma once

#include "core/engine/rect.h"
#include "core/engine/vector.h"

// True when P projects onto the segment AB and lies within width / 2 of it; false when A is B.
[[nodiscard]] bool IsPointNearSegment(const hgeVector& a, const hgeVector& b, float width,
                                      const hgeVector& p);

struct GridCell {
    int column = -1;
    int row = -1;
};
// -1 outside the grid.
[[nodiscard]] int CellToIndex(int column, int row, int columns, int rows);
// (-1, -1) outside the grid.
[[nodiscard]] GridCell IndexToCell(int index, int columns, int rows);

void OffsetRect(hgeRect* rect, const hgeVector& offset);
// False for parallel segments or when they do not cross; out gets the crossing point.
bool SegmentIntersect(const hgeVector& a, const hgeVector& b, const hgeVector& c, const hgeVector& d,
                      hgeVector* out);

[[nodiscard]] float VecLength(const hgeVector& v);
// Through the fast inverse square root, so the result is about unit length.
void VecNormalize(hgeVector* v);
