/*
 * Grows a rectangle around points and tests it against points and other rectangles.
 */
#include "core/engine/rect.h"

#include <cmath>

void hgeRect::Set(float _x1, float _y1, float _x2, float _y2) {
    x1 = _x1;
    y1 = _y1;
    x2 = _x2;
    y2 = _y2;
    clean_ = false;
}

void hgeRect::Encapsulate(float x, float y) {
    // The first point replaces the old bounds, which Clear leaves in place.
    if (clean_) {
        Set(x, y, x, y);
        return;
    }
    x1 = std::fmin(x1, x);
    x2 = std::fmax(x2, x);
    y1 = std::fmin(y1, y);
    y2 = std::fmax(y2, y);
}

bool hgeRect::TestPoint(float x, float y) const {
    return x >= x1 && x < x2 && y >= y1 && y < y2;
}

// Compares twice the centre distance with the summed sides: 0..4 and 4..6 give 6 < 6, so false.
bool hgeRect::Intersect(const hgeRect& r) const {
    return std::fabs(x1 + x2 - r.x1 - r.x2) < (x2 - x1) + (r.x2 - r.x1) &&
           std::fabs(y1 + y2 - r.y1 - r.y2) < (y2 - y1) + (r.y2 - r.y1);
}
