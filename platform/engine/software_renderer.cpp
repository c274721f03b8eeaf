#include "engine/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/pixel_ops.h"
#include "engine/span_renderer.h"

namespace {

constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixel = 1 << kSubpixelBits;
// Farther vertices are not drawn: the edge arithmetic must stay within 64 bits.
constexpr float kLargestCoordinate = 1 << 20;

struct FixedVertex {
    int64_t x, y;
};

bool Usable(const hgeVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kLargestCoordinate &&
           std::fabs(v.y) < kLargestCoordinate;
}

// Inline: a returned pair of registers would be stored and read back as one, which stalls.
[[gnu::always_inline]] inline FixedVertex Snap(const hgeVertex& v) {
    return {RoundToInteger(static_cast<double>(v.x) * kSubpixel),
            RoundToInteger(static_cast<double>(v.y) * kSubpixel)};
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The first pixel whose centre lies at or past a coordinate (fixed point), and the last whose
// centre lies at or before it.
int64_t FirstCentreFrom(int64_t side) {
    return -((kSubpixel / 2 - side) >> kSubpixelBits);
}
int64_t LastCentreUpTo(int64_t side) {
    return (side - kSubpixel / 2) >> kSubpixelBits;
}

// One edge from p to q: E(px) = A x px + B(py) is >= threshold for pixel centres inside.
struct EdgeFunction {
    int64_t dx = 0, dy = 0, x0 = 0, y0 = 0, threshold = 0;

    static EdgeFunction Between(FixedVertex p, FixedVertex q) {
        const int64_t dx = q.x - p.x, dy = q.y - p.y;
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        return {dx, dy, p.x, p.y, topLeft ? 0 : 1};
    }
};

// An edge's bound on the columns of each row, from a given row down: the floor division
// of the first row, then stepped exactly (quotient and remainder) from row to row.
class EdgeWalk {
public:
    EdgeWalk() = default;
    EdgeWalk(const EdgeFunction& e, int row) {
        const int64_t a = -e.dy * kSubpixel;
        const int64_t numerator =
            e.dx * (row * kSubpixel + kSubpixel / 2 - e.y0) - e.dy * (kSubpixel / 2 - e.x0) - e.threshold;
        const int64_t step = e.dx * kSubpixel;
        side_ = a > 0 ? kLeft : a < 0 ? kRight : kLevel;
        divisor_ = a > 0 ? a : a < 0 ? -a : 1;
        quotient_ = FloorDiv(numerator, divisor_);
        remainder_ = numerator - quotient_ * divisor_;
        quotientStep_ = FloorDiv(step, divisor_);
        remainderStep_ = step - quotientStep_ * divisor_;
    }

    // Narrows [first, last] to the current row's pixels on the inner side, then moves down.
    void ClipAndStep(int64_t* first, int64_t* last) {
        constexpr int64_t kNone = std::numeric_limits<int64_t>::max();
        *first = std::max(*first, side_ == kLeft ? -quotient_ : -kNone);
        // A level edge with the row outside empties it.
        *last = std::min(*last, side_ == kRight                      ? quotient_
                                : (side_ == kLevel && quotient_ < 0) ? -kNone
                                                                     : kNone);
        // Without a branch: the carry follows the edge's slope, which no predictor guesses.
        remainder_ += remainderStep_;
        const int64_t carry = remainder_ >= divisor_ ? 1 : 0;
        quotient_ += quotientStep_ + carry;
        remainder_ -= carry * divisor_;
    }

private:
    // Left: pixel x is inside from -quotient on; right: up to quotient; level: the whole row
    // while quotient (the numerator itself) is not negative.
    enum Side { kLeft, kRight, kLevel };
    Side side_ = kLevel;
    int64_t quotient_ = 0, remainder_ = 0, divisor_ = 1, quotientStep_ = 0, remainderStep_ = 0;
};

// a(x, y) = value + dx (x - x0) + dy (y - y0), from the three vertices.
struct Plane {
    double value = 0, dx = 0, dy = 0;
};

Plane MakePlane(const double (&x)[3], const double (&y)[3], double a0, double a1, double a2, double area) {
    Plane plane;
    plane.value = a0;
    plane.dx = ((a1 - a0) * (y[2] - y[0]) - (a2 - a0) * (y[1] - y[0])) / area;
    plane.dy = ((a2 - a0) * (x[1] - x[0]) - (a1 - a0) * (x[2] - x[0])) / area;
    return plane;
}

float At(const Plane& plane, double x0, double y0, double x, double y) {
    return static_cast<float>(plane.value + plane.dx * (x - x0) + plane.dy * (y - y0));
}

// A triangle's snapped corners in pixels; returns twice its signed area.
[[gnu::always_inline]] inline double CornersInPixels(const FixedVertex (&p)[3], double (&x)[3],
                                                     double (&y)[3]) {
    for (int i = 0; i < 3; ++i) {
        x[i] = static_cast<double>(p[i].x) / kSubpixel;
        y[i] = static_cast<double>(p[i].y) / kSubpixel;
    }
    return (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
}

// The texture coordinates (in texels) of a triangle whose corners lie at (x, y) (pixels) and
// whose vertices are v in the same order; area: twice its signed area.
[[gnu::always_inline]] inline void SetUpTexturePlanes(const double (&x)[3], const double (&y)[3],
                                                      const hgeVertex* const (&v)[3], double area,
                                                      const IDirect3DTexture9& texture, TexturePlane* u,
                                                      TexturePlane* tv) {
    const double width = texture.Width(), height = texture.Height();
    const Plane pu = MakePlane(x, y, v[0]->tx * width, v[1]->tx * width, v[2]->tx * width, area);
    const Plane pv = MakePlane(x, y, v[0]->ty * height, v[1]->ty * height, v[2]->ty * height, area);
    *u = TexturePlane::FromGradient(pu.value, x[0], y[0], pu.dx, pu.dy);
    *tv = TexturePlane::FromGradient(pv.value, x[0], y[0], pv.dx, pv.dy);
}

// What the rows of one triangle need: its edges, the pixel rows and columns it may touch,
// and the planes of its values.
struct TriangleSetup {
    EdgeFunction edges[3];
    ClipRect bounds;  // inclusive
    double x0 = 0, y0 = 0;
    Plane planes[kSpanAttributes];
    TexturePlane u, v;
    uint32_t colour = 0;
    bool varying = false;

    // withValues: z and colour are wanted too (z-buffer or colours varying).
    SpanStart StartAt(int64_t column, int row, bool withValues) const {
        SpanStart start;
        for (int i = 0; withValues && i < kSpanAttributes; ++i) {
            start.value[i] = At(planes[i], x0, y0, static_cast<double>(column) + 0.5, row + 0.5);
            start.step[i] = static_cast<float>(planes[i].dx);
        }
        start.u = u.At(column, row);
        start.v = v.At(column, row);
        start.uStep = u.dx;
        start.vStep = v.dx;
        return start;
    }
};

// Fills *t; false for triangles without area or with unusable vertices. Either winding
// draws. The z plane is made only for surfaces with a z-buffer (withZ). Filled in place: the
// set-up is large, and a copy costs a small triangle's drawing.
bool SetUpTriangle(const hgeVertex& a, const hgeVertex& b, const hgeVertex& c, const DrawState& state,
                   bool withZ, TriangleSetup* setup) {
    if (!Usable(a) || !Usable(b) || !Usable(c)) {
        return false;
    }
    FixedVertex p[3] = {Snap(a), Snap(b), Snap(c)};
    const hgeVertex* v[3] = {&a, &b, &c};
    const int64_t area2 = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (area2 == 0) {
        return false;
    }
    if (area2 < 0) {
        std::swap(p[1], p[2]);
        std::swap(v[1], v[2]);
    }
    TriangleSetup& t = *setup;
    t.edges[0] = EdgeFunction::Between(p[1], p[2]);
    t.edges[1] = EdgeFunction::Between(p[2], p[0]);
    t.edges[2] = EdgeFunction::Between(p[0], p[1]);
    t.bounds = {static_cast<int>(FirstCentreFrom(std::min({p[0].x, p[1].x, p[2].x}))),
                static_cast<int>(FirstCentreFrom(std::min({p[0].y, p[1].y, p[2].y}))),
                static_cast<int>(LastCentreUpTo(std::max({p[0].x, p[1].x, p[2].x}))),
                static_cast<int>(LastCentreUpTo(std::max({p[0].y, p[1].y, p[2].y})))};
    double x[3], y[3];
    const double area = CornersInPixels(p, x, y);
    t.x0 = x[0];
    t.y0 = y[0];
    auto plane = [&](auto value) { return MakePlane(x, y, value(*v[0]), value(*v[1]), value(*v[2]), area); };
    if (withZ) {
        t.planes[kAttrZ] = plane([](const hgeVertex& w) { return w.z; });
    }
    if (state.texture) {
        SetUpTexturePlanes(x, y, v, area, *state.texture, &t.u, &t.v);
    }
    t.colour = v[0]->col;
    t.varying = v[0]->col != v[1]->col || v[0]->col != v[2]->col;
    for (int channel = 0; t.varying && channel < 4; ++channel) {
        const int shift = 24 - channel * 8;
        t.planes[kAttrA + channel] =
            plane([&](const hgeVertex& w) { return double(pixel::Channel(w.col, shift)); });
    }
    return true;
}

// The triangle's pixels row after row, from a given row down.
class TriangleRows {
public:
    TriangleRows(const TriangleSetup& triangle, int row) {
        for (int i = 0; i < 3; ++i) {
            edges_[i] = EdgeWalk(triangle.edges[i], row);
        }
    }
    // Narrows [first, last] to the row's pixels, then moves down a row.
    void Next(int64_t* first, int64_t* last) {
        for (EdgeWalk& edge : edges_) {
            edge.ClipAndStep(first, last);
        }
    }

private:
    EdgeWalk edges_[3];
};

// Fills by doubling copies: under the address sanitizer a copy is checked once, a store each time.
template <typename T>
void FillWith(T* first, size_t count, T value) {
    if (count == 0) {
        return;
    }
    first[0] = value;
    for (size_t done = 1; done < count;) {
        const size_t step = std::min(done, count - done);
        std::memcpy(first + done, first, step * sizeof(T));
        done += step;
    }
}

// Six vertices that are a quad's two triangles (0, 1, 2) and (0, 2, 3).
bool IsQuad(const hgeVertex* t) {
    auto same = [](const hgeVertex& a, const hgeVertex& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.col == b.col && a.tx == b.tx && a.ty == b.ty;
    };
    return same(t[3], t[0]) && same(t[4], t[2]);
}

}  // namespace

void SoftwareRenderer::BeginScene(const RenderSurface& surface) {
    oneColour_.Blend();
    surface_ = surface;
}

void SoftwareRenderer::EndScene() {
    oneColour_.Blend();
    surface_ = {};
}

void SoftwareRenderer::ReadBack(IDirect3DTexture9*) {
    oneColour_.Blend();
}

void SoftwareRenderer::ForgetTexture(IDirect3DTexture9* texture) {
    oneColour_.Blend();
    if (scaled_.texture == texture) {
        scaled_ = {};
    }
}

void SoftwareRenderer::Clear(uint32_t argb) {
    oneColour_.Blend();
    if (!surface_.colour) {
        return;
    }
    auto* pixels = reinterpret_cast<uint32_t*>(surface_.colour->Pixels());
    FillWith(pixels, static_cast<size_t>(surface_.colour->Width()) * surface_.colour->Height(), argb);
    // Depth only changes by writing draws: an unwritten buffer still holds its cleared 1s.
    if (surface_.depth && *surface_.depthWritten) {
        FillWith(surface_.depth->data(), surface_.depth->size(), 1.0f);
        *surface_.depthWritten = false;
    }
}

RenderSurface SoftwareRenderer::SurfaceFor(const hgeVertex* vertices, int count,
                                           const DrawState& state) const {
    RenderSurface surface = surface_;
    if (!surface.depth) {
        return surface;
    }
    if ((state.blend & BLEND_ZWRITE) != 0) {
        *surface.depthWritten = true;
        return surface;
    }
    // Interpolated z stays within its vertices' range; the margin covers its rounding, so a
    // draw below it always passes against the cleared depth of 1.
    constexpr float kSurelyInFront = 0.999f;
    const bool inFront =
        std::all_of(vertices, vertices + count, [](const hgeVertex& v) { return v.z <= kSurelyInFront; });
    if (!*surface.depthWritten && inFront) {
        surface.depth = nullptr;
    }
    return surface;
}

void SoftwareRenderer::DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) {
    if (!surface_.colour) {
        return;
    }
    const RenderSurface whole = surface_;
    surface_ = SurfaceFor(vertices, count, state);
    DrawTrianglesOnSurface(vertices, count, state);
    surface_ = whole;
}

void SoftwareRenderer::DrawTrianglesOnSurface(const hgeVertex* vertices, int count, const DrawState& state) {
    const bool quad = count == 6 && IsQuad(vertices);
    if (quad && DrawRectangle(vertices, state)) {
        return;
    }
    oneColour_.Blend();
    if (quad && (DrawSmallQuad(vertices, state) || DrawQuad(vertices, state))) {
        return;
    }
    for (int i = 0; i + 2 < count; i += 3) {
        DrawTriangle(vertices[i], vertices[i + 1], vertices[i + 2], state);
    }
}

bool SoftwareRenderer::DrawQuad(const hgeVertex* t, const DrawState& state) {
    if (surface_.depth) {
        return false;
    }
    TriangleSetup setups[2];
    if (!SetUpTriangle(t[0], t[1], t[2], state, false, &setups[0]) ||
        !SetUpTriangle(t[3], t[4], t[5], state, false, &setups[1])) {
        return false;
    }
    const TriangleSetup* a = &setups[0];
    const TriangleSetup* b = &setups[1];
    if (a->varying || b->varying || a->colour != b->colour) {
        return false;
    }
    SpanRenderer spans(state, surface_);
    spans.SetColour(a->colour, false);
    const int rowFirst = std::max(state.clip.y0, std::min(a->bounds.y0, b->bounds.y0));
    const int rowLast = std::min({state.clip.y1 - 1, std::max(a->bounds.y1, b->bounds.y1)});
    const int64_t columnFirst = std::max(state.clip.x0, std::min(a->bounds.x0, b->bounds.x0));
    const int64_t columnLast = std::min(state.clip.x1 - 1, std::max(a->bounds.x1, b->bounds.x1));
    TriangleRows rowsA(*a, rowFirst), rowsB(*b, rowFirst);
    const QuadPlanes planes{{a->u, b->u}, {a->v, b->v}};
    // Rows are handed over in batches: one call draws many small ones.
    constexpr int kBatch = 64;
    QuadRow rows[kBatch];
    int queued = 0;
    auto queue = [&](int row, int64_t first, int64_t split, int64_t last, int firstPlane) {
        rows[queued++] = {row, static_cast<int>(first), static_cast<int>(split), static_cast<int>(last) + 1,
                          firstPlane};
    };
    for (int row = rowFirst; row <= rowLast; ++row) {
        int64_t firstA = columnFirst, lastA = columnLast, firstB = columnFirst, lastB = columnLast;
        rowsA.Next(&firstA, &lastA);
        rowsB.Next(&firstB, &lastB);
        const bool inA = firstA <= lastA, inB = firstB <= lastB;
        // The triangles share the diagonal: on most rows their runs meet.
        if (inA && inB && lastA + 1 == firstB) {
            queue(row, firstA, firstB, lastB, 0);
        } else if (inA && inB && lastB + 1 == firstA) {
            queue(row, firstB, firstA, lastA, 1);
        } else {
            if (inA) {
                queue(row, firstA, lastA + 1, lastA, 0);
            }
            if (inB) {
                queue(row, firstB, lastB + 1, lastB, 1);
            }
        }
        if (queued > kBatch - 2 || row == rowLast) {
            spans.DrawQuadRows(rows, queued, planes);
            queued = 0;
        }
    }
    return true;
}

bool SoftwareRenderer::DrawSmallQuad(const hgeVertex* t, const DrawState& state) {
    const hgeVertex* corners[4] = {&t[0], &t[1], &t[2], &t[5]};
    for (const hgeVertex* corner : corners) {
        if (!Usable(*corner) || corner->col != t[0].col) {
            return false;
        }
    }
    if (surface_.depth || !state.texture) {
        return false;
    }
    SpanRenderer spans(state, surface_);
    spans.SetColour(t[0].col, false);
    if (!spans.DrawsSmallQuads()) {
        return false;
    }
    const FixedVertex p[4] = {Snap(t[0]), Snap(t[1]), Snap(t[2]), Snap(t[5])};
    const auto [xMin, xMax] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
    const auto [yMin, yMax] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
    constexpr int64_t kLargest = SmallQuad::kLargestSide * kSubpixel;
    auto cross = [&](int a, int b) {
        return (p[a].x - p[0].x) * (p[b].y - p[0].y) - (p[a].y - p[0].y) * (p[b].x - p[0].x);
    };
    const int64_t areaFirst = cross(1, 2), areaSecond = cross(2, 3);
    // Both triangles turning the same way lie on either side of the diagonal: no pixel is
    // drawn twice.
    if (xMax - xMin >= kLargest || yMax - yMin >= kLargest || areaFirst == 0 || areaSecond == 0 ||
        (areaFirst < 0) != (areaSecond < 0)) {
        return false;
    }
    SmallQuad quad;
    quad.x = static_cast<int>(std::max<int64_t>(FirstCentreFrom(xMin), state.clip.x0));
    quad.y = static_cast<int>(std::max<int64_t>(FirstCentreFrom(yMin), state.clip.y0));
    quad.width = static_cast<int>(std::min<int64_t>(LastCentreUpTo(xMax), state.clip.x1 - 1)) - quad.x + 1;
    quad.height = static_cast<int>(std::min<int64_t>(LastCentreUpTo(yMax), state.clip.y1 - 1)) - quad.y + 1;
    if (quad.width <= 0 || quad.height <= 0) {
        return true;
    }
    // Each triangle's corners in the order the general path sets it up, so its planes are
    // the same to the last bit.
    const bool turned = areaFirst < 0;
    const int order[2][3] = {{0, turned ? 2 : 1, turned ? 1 : 2}, {0, turned ? 3 : 2, turned ? 2 : 3}};
    QuadPlanes planes;
    for (int triangle = 0; triangle < 2; ++triangle) {
        const int(&o)[3] = order[triangle];
        const FixedVertex q[3] = {p[o[0]], p[o[1]], p[o[2]]};
        const EdgeFunction edges[3] = {EdgeFunction::Between(q[1], q[2]), EdgeFunction::Between(q[2], q[0]),
                                       EdgeFunction::Between(q[0], q[1])};
        for (int i = 0; i < 3; ++i) {
            const EdgeFunction& e = edges[i];
            const int64_t centreX = quad.x * kSubpixel + kSubpixel / 2,
                          centreY = quad.y * kSubpixel + kSubpixel / 2;
            const int slot = triangle * 3 + i;
            quad.edge[slot] =
                static_cast<int32_t>(e.dx * (centreY - e.y0) - e.dy * (centreX - e.x0) - e.threshold);
            quad.edgeColumn[slot] = static_cast<int32_t>(-e.dy * kSubpixel);
            quad.edgeRow[slot] = static_cast<int32_t>(e.dx * kSubpixel);
        }
        double x[3], y[3];
        const double area = CornersInPixels(q, x, y);
        const hgeVertex* const v[3] = {corners[o[0]], corners[o[1]], corners[o[2]]};
        SetUpTexturePlanes(x, y, v, area, *state.texture, &planes.u[triangle], &planes.v[triangle]);
    }
    spans.DrawSmallQuad(quad, planes);
    return true;
}

bool SoftwareRenderer::DrawRectangle(const hgeVertex* t, const DrawState& state) {
    const hgeVertex& q0 = t[0];
    const hgeVertex& q1 = t[1];
    const hgeVertex& q2 = t[2];
    const hgeVertex& q3 = t[5];
    // Corners farther apart than a snapping step never snap to one line: turned quads leave here.
    auto apart = [](float a, float b) { return std::fabs(a - b) > 2.0f / kSubpixel; };
    if (apart(q0.y, q1.y) || apart(q0.x, q3.x) || !Usable(q0) || !Usable(q1) || !Usable(q2) || !Usable(q3)) {
        return false;
    }
    const FixedVertex p0 = Snap(q0), p1 = Snap(q1), p2 = Snap(q2), p3 = Snap(q3);
    const bool upright = p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x;
    const bool alongSides = q0.tx == q3.tx && q1.tx == q2.tx && q0.ty == q1.ty && q2.ty == q3.ty;
    const bool flat = q0.col == q1.col && q0.col == q2.col && q0.col == q3.col && q0.z == q1.z &&
                      q0.z == q2.z && q0.z == q3.z;
    if (!upright || !alongSides || !flat) {
        return false;
    }
    // Pixel centres from the left/top side (included) to the right/bottom side (excluded).
    const int64_t columnFirst = std::max<int64_t>(FirstCentreFrom(std::min(p0.x, p1.x)), state.clip.x0);
    const int64_t columnEnd = std::min<int64_t>(FirstCentreFrom(std::max(p0.x, p1.x)), state.clip.x1);
    const int64_t rowFirst = std::max<int64_t>(FirstCentreFrom(std::min(p0.y, p3.y)), state.clip.y0);
    const int64_t rowEnd = std::min<int64_t>(FirstCentreFrom(std::max(p0.y, p3.y)), state.clip.y1);
    if (columnFirst >= columnEnd || rowFirst >= rowEnd) {
        return true;
    }
    const double x0 = static_cast<double>(p0.x) / kSubpixel, y0 = static_cast<double>(p0.y) / kSubpixel;
    const double width = static_cast<double>(p1.x - p0.x) / kSubpixel;
    const double height = static_cast<double>(p3.y - p0.y) / kSubpixel;
    UprightRows rows{static_cast<int>(columnFirst), static_cast<int>(columnEnd), static_cast<int>(rowFirst),
                     static_cast<int>(rowEnd), {}, {}, q0.z};
    if (state.texture) {
        const double textureWidth = state.texture->Width(), textureHeight = state.texture->Height();
        rows.u = TexturePlane::FromGradient(q0.tx * textureWidth, x0, y0,
                                            (q1.tx - q0.tx) * textureWidth / width, 0);
        rows.v = TexturePlane::FromGradient(q0.ty * textureHeight, x0, y0, 0,
                                            (q3.ty - q0.ty) * textureHeight / height);
    }
    SpanRenderer spans(state, surface_);
    spans.SetColour(q0.col, false);
    spans.DrawUprightRows(rows, &scaled_, &oneColour_);
    return true;
}

void SoftwareRenderer::DrawTriangle(const hgeVertex& a, const hgeVertex& b, const hgeVertex& c,
                                    const DrawState& state) {
    TriangleSetup setup;
    if (!SetUpTriangle(a, b, c, state, surface_.depth != nullptr, &setup)) {
        return;
    }
    const TriangleSetup* triangle = &setup;
    SpanRenderer spans(state, surface_);
    spans.SetColour(triangle->colour, triangle->varying);
    const int rowFirst = static_cast<int>(std::max<int64_t>(state.clip.y0, triangle->bounds.y0));
    const int rowLast = static_cast<int>(std::min<int64_t>(state.clip.y1 - 1, triangle->bounds.y1));
    const int64_t columnFirst = std::max<int64_t>(state.clip.x0, triangle->bounds.x0);
    const int64_t columnLast = std::min<int64_t>(state.clip.x1 - 1, triangle->bounds.x1);
    TriangleRows rows(*triangle, rowFirst);
    const bool withValues = triangle->varying || surface_.depth;
    for (int row = rowFirst; row <= rowLast; ++row) {
        int64_t first = columnFirst, last = columnLast;
        rows.Next(&first, &last);
        if (first <= last) {
            spans.Draw(static_cast<int>(first), row, static_cast<int>(last - first + 1),
                       triangle->StartAt(first, row, withValues));
        }
    }
}

void SoftwareRenderer::DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) {
    oneColour_.Blend();
    if (!surface_.colour || !Usable(from) || !Usable(to)) {
        return;
    }
    if (surface_.depth && (state.blend & BLEND_ZWRITE) != 0) {
        *surface_.depthWritten = true;
    }
    const float dx = to.x - from.x, dy = to.y - from.y;
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    const float major0 = alongX ? from.x : from.y, major1 = alongX ? to.x : to.y;
    const float slope = alongX ? (dx != 0 ? dy / dx : 0) : (dy != 0 ? dx / dy : 0);
    const float minor0 = alongX ? from.y : from.x;
    const float zSlope = (major1 != major0) ? (to.z - from.z) / (major1 - major0) : 0;
    const int step = major1 >= major0 ? 1 : -1;
    // Pixel centres c + 0.5 from the start (included) to the end (excluded).
    int c =
        step > 0 ? static_cast<int>(std::ceil(major0 - 0.5f)) : static_cast<int>(std::floor(major0 - 0.5f));
    // Centres outside the clipping along the long axis are skipped without visiting them.
    const int clipFirst = alongX ? state.clip.x0 : state.clip.y0,
              clipEnd = alongX ? state.clip.x1 : state.clip.y1;
    c = step > 0 ? std::max(c, clipFirst - 1) : std::min(c, clipEnd);
    SpanRenderer spans(state, surface_);
    spans.SetColour(from.col, false);
    for (; (step > 0 ? c + 0.5f < major1 && c < clipEnd : c + 0.5f > major1 && c >= clipFirst); c += step) {
        const float centre = c + 0.5f;
        const int minor = static_cast<int>(std::floor(minor0 + (centre - major0) * slope));
        const int px = alongX ? c : minor, py = alongX ? minor : c;
        if (px < state.clip.x0 || px >= state.clip.x1 || py < state.clip.y0 || py >= state.clip.y1) {
            continue;
        }
        SpanStart start;
        start.value[kAttrZ] = from.z + (centre - major0) * zSlope;
        spans.Draw(px, py, 1, start);
    }
}
