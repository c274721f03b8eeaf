/*
 * Stateless plane geometry and row-by-row grid numbering; failed checks answer false or -1.
 */
#include "services/media/geometry.h"

#include <cmath>

namespace {

float Cross(const hgeVector& a, const hgeVector& b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

bool IsPointNearSegment(const hgeVector& a, const hgeVector& b, float width, const hgeVector& p) {
    const hgeVector ab = b - a;
    const float squaredLength = ab.Dot(ab);
    // A zero-length segment has no direction to project on.
    if (squaredLength == 0.0f) {
        return false;
    }
    // t is where P projects along AB, 0 at A and 1 at B; outside that range the point is rejected,
    // so the ends are flat, not round.
    const float t = ab.Dot(p - a) / squaredLength;
    if (t < 0.0f || t > 1.0f) {
        return false;
    }
    const hgeVector off = p - (a + ab * t);
    return std::sqrt(off.Dot(off)) <= width / 2.0f;
}

int CellToIndex(int column, int row, int columns, int rows) {
    if (column < 0 || row < 0 || column >= columns || row >= rows) {
        return -1;
    }
    return row * columns + column;
}

GridCell IndexToCell(int index, int columns, int rows) {
    // The columns test also keeps the division below from dividing by zero. With 5 columns and 3
    // rows, index 7 gives column 2, row 1, and 15 is already outside.
    if (index < 0 || columns <= 0 || index >= columns * rows) {
        return {};
    }
    return {index % columns, index / columns};
}

void OffsetRect(hgeRect* rect, const hgeVector& offset) {
    rect->x1 += offset.x;
    rect->y1 += offset.y;
    rect->x2 += offset.x;
    rect->y2 += offset.y;
}

bool SegmentIntersect(const hgeVector& a, const hgeVector& b, const hgeVector& c, const hgeVector& d,
                      hgeVector* out) {
    const hgeVector ab = b - a;
    const hgeVector cd = d - c;
    const float denominator = Cross(ab, cd);
    if (denominator == 0.0f) {
        return false;
    }
    // t and u are the crossing's positions along AB and CD; both must lie in 0 to 1, ends
    // included. out stays untouched on a false return.
    const float t = Cross(c - a, cd) / denominator;
    const float u = Cross(c - a, ab) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) {
        return false;
    }
    *out = a + ab * t;
    return true;
}

float VecLength(const hgeVector& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void VecNormalize(hgeVector* v) {
    v->Normalize();
}
