// An axis-aligned rectangle for bounds and hit tests.
#pragma once

class hgeRect {
public:
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;

    // A new rectangle is clean: it holds no point until the first Encapsulate.
    hgeRect() = default;
    hgeRect(float _x1, float _y1, float _x2, float _y2) : x1(_x1), y1(_y1), x2(_x2), y2(_y2), clean_(false) {}

    void Set(float _x1, float _y1, float _x2, float _y2);
    void Clear() { clean_ = true; }
    [[nodiscard]] bool IsClean() const { return clean_; }
    void Encapsulate(float x, float y);
    // Right and bottom edges are outside.
    [[nodiscard]] bool TestPoint(float x, float y) const;
    // Rectangles that only touch do not intersect.
    [[nodiscard]] bool Intersect(const hgeRect& r) const;

private:
    bool clean_ = true;
};
