/*
 * Draws sprites, lines, markers and outline strips through the engine. Sprite calls funnel into
 * DrawSpriteAt, which clips by position, applies the global flip flags, renders, widens the
 * tracked area and adds the glow passes, restoring the sprite's colours on the way out. The strip
 * builders turn a CornerRecord into untextured quads in body coordinates, and RenderStripList
 * later places copies of them at a body's position and angle. World-space helpers convert through
 * the camera first and then draw like the rest.
 */
#include "services/media/sprite_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "services/camera.h"
#include "services/media/drawn_area_tracking.h"
#include "services/media/polygon.h"

DrawnArea g_drawnArea;
bool g_spriteFlipX = false;
bool g_spriteFlipY = false;
bool g_spriteFlipHotSpot = false;
bool& g_mirrorDrawing = g_spriteFlipX;
int g_spriteDrawCount = 0;

namespace {

// Tests the position alone, not the sprite's extent. The comparisons are strict, so a sprite
// exactly at x 2048 is still drawn.
bool OutsideDrawWindow(const hgeVector& p) {
    return p.x < -1500.0f || p.y < -500.0f || p.x > 2048.0f || p.y > 1500.0f;
}

// The four vertex colours, put back as they were.
class SavedColours {
public:
    // Reads all four corners, since a sprite may carry a gradient that one colour could not
    // restore. The destructor writes them back at the end of the scope, so the sprite must outlive
    // this object.
    explicit SavedColours(hgeSprite* sprite) : sprite_(sprite) {
        for (int i = 0; i < 4; ++i) {
            colours_[i] = sprite->GetColor(i);
        }
    }
    ~SavedColours() {
        for (int i = 0; i < 4; ++i) {
            sprite_->SetColor(colours_[i], i);
        }
    }
    SavedColours(const SavedColours&) = delete;
    SavedColours& operator=(const SavedColours&) = delete;

private:
    hgeSprite* sprite_;
    std::array<uint32_t, 4> colours_{};
};

void DrawGlow(hgeSprite* sprite, const hgeVector& p, float rotation, float hscale, float vscale,
              const GlowRecord& glow) {
    const int blend = sprite->GetBlendMode();
    // In HGE, clearing this bit turns alpha blending into additive blending, so each of the count
    // passes brightens what is already there. A count of 0 or less draws none.
    sprite->SetBlendMode(blend & ~BLEND_ALPHABLEND);
    // Held to a byte: a float outside it has no defined conversion.
    const auto alpha = static_cast<uint32_t>(glow.alpha > 0.0f ? std::min(glow.alpha, 255.0f) : 0.0f);
    // The alpha byte of the glow colour is masked off and replaced: alpha 128 with colour
    // 0xFF336699 gives 0x80336699. The colour is left set on the sprite; SavedColours in the
    // caller puts the old ones back.
    sprite->SetColor((alpha << 24) | (glow.colour & 0x00FFFFFF));
    for (int i = 0; i < glow.count; ++i) {
        sprite->RenderEx(p.x, p.y, rotation, hscale, vscale);
    }
    sprite->SetBlendMode(blend);
}

}  // namespace

// Grows the bounds by the sprite's unscaled, unrotated box. A 64 by 32 sprite with hot spot (32,
// 16) at (100, 50) covers 68 to 132 across and 34 to 66 down. Sprites no more than one unit wide
// or high are left out.
void TrackDrawnArea(const hgeSprite& sprite, const hgeVector& p) {
    if (!g_drawnArea.tracking || sprite.GetWidth() <= 1.0f || sprite.GetHeight() <= 1.0f) {
        return;
    }
    float hotX = 0.0f;
    float hotY = 0.0f;
    sprite.GetHotSpot(&hotX, &hotY);
    const float left = p.x - hotX;
    const float top = p.y - hotY;
    g_drawnArea.minX = std::min(g_drawnArea.minX, left);
    g_drawnArea.minY = std::min(g_drawnArea.minY, top);
    g_drawnArea.maxX = std::max(g_drawnArea.maxX, left + sprite.GetWidth());
    g_drawnArea.maxY = std::max(g_drawnArea.maxY, top + sprite.GetHeight());
}

void DrawSpriteAt(hgeSprite* sprite, const hgeVector& position, float rotation, float hscale, float vscale,
                  const uint32_t* colour, const GlowRecord* glow) {
    if (sprite == nullptr || OutsideDrawWindow(position)) {
        return;
    }
    // Must come before any SetColor below, and lives until the function returns, so it also undoes
    // the glow's colour.
    const SavedColours saved(sprite);
    if (colour != nullptr) {
        sprite->SetColor(*colour);
    }
    // Set on each draw from the globals, so a flip from an earlier draw does not linger. The flip
    // is not put back afterwards.
    sprite->SetFlip(g_spriteFlipX, g_spriteFlipY, g_spriteFlipHotSpot);
    ++g_spriteDrawCount;
    sprite->RenderEx(position.x, position.y, rotation, hscale, vscale);
    TrackDrawnArea(*sprite, position);
    if (glow != nullptr) {
        DrawGlow(sprite, position, rotation, hscale, vscale, *glow);
    }
}

void DrawSpriteWorld(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                     const uint32_t* colour) {
    const hgeVector p = WorldToScreen({x, y});
    // Zoom multiplies both scales: 1.5 at zoom 2 draws at 3. A vscale of 0 stays 0 and so keeps
    // its meaning of "same as hscale".
    DrawSpriteAt(sprite, p, rotation, hscale * g_camera.zoom, vscale * g_camera.zoom, colour);
}

void RenderQuadWorld(const hgeQuad& quad) {
    // Works on a copy, so the caller's quad stays in world coordinates and can be drawn again
    // after the camera moves.
    hgeQuad mapped = quad;
    for (hgeVertex& vertex : mapped.v) {
        const hgeVector p = WorldToScreen({vertex.x, vertex.y});
        vertex.x = p.x;
        vertex.y = p.y;
    }
    g_hge->Gfx_RenderQuad(&mapped);
}

void DrawThickLine(const hgeVector& a, const hgeVector& b, uint32_t colour, float width) {
    if (width == 0.0f) {
        g_hge->Gfx_RenderLine(a.x, a.y, b.x, b.y, colour);
        return;
    }
    // Perpendicular to the line, then scaled to half the width times the zoom. From (0, 0) to (10,
    // 0) with width 4 at zoom 1 it becomes (0, -2), giving edges at y -2 and y 2. With equal end
    // points it stays zero and the division is skipped.
    hgeVector side(b.y - a.y, a.x - b.x);
    const float length = std::sqrt(side.Dot(side));
    if (length > 0.0f) {
        side = side * (0.5f * width * g_camera.zoom / length);
    }
    g_hge->Gfx_RenderLine(a.x + side.x, a.y + side.y, b.x + side.x, b.y + side.y, colour);
    g_hge->Gfx_RenderLine(a.x - side.x, a.y - side.y, b.x - side.x, b.y - side.y, colour);
}

void DrawPolygonOutline(const VMPolygon& polygon, uint32_t colour) {
    const std::vector<hgeVector>& points = polygon.vertices;
    if (points.size() < 2) {
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the outline: with four points, index 3 joins back to 0. Two points
        // give the same line drawn twice.
        DrawThickLine(points[i], points[(i + 1) % points.size()], colour, 0.0f);
    }
}

// A fan of ten triangles of 36 degrees each around the centre. Vertex 0 and the colours are set
// once, as only the two rim vertices change between triangles. For radius 10 the first triangle's
// rim runs from (10, 0) to about (8.09, 5.88).
void DrawFilledCircle(const hgeVector& centre, float radius, uint32_t colour) {
    constexpr int kSteps = 10;
    constexpr float kStep = 2.0f * std::numbers::pi_v<float> / kSteps;
    hgeTriple triple{};
    triple.blend = BLEND_DEFAULT;
    for (hgeVertex& vertex : triple.v) {
        vertex.col = colour;
        vertex.z = 0.5f;
    }
    triple.v[0].x = centre.x;
    triple.v[0].y = centre.y;
    for (int i = 0; i < kSteps; ++i) {
        triple.v[1].x = centre.x + radius * std::cos(kStep * static_cast<float>(i));
        triple.v[1].y = centre.y + radius * std::sin(kStep * static_cast<float>(i));
        triple.v[2].x = centre.x + radius * std::cos(kStep * static_cast<float>(i + 1));
        triple.v[2].y = centre.y + radius * std::sin(kStep * static_cast<float>(i + 1));
        g_hge->Gfx_RenderTriple(&triple);
    }
}

void DrawArrowHead(const hgeVector& point, const hgeVector& direction, float length, uint32_t colour) {
    constexpr float kSpread = std::numbers::pi_v<float> / 6.0f;
    // Negating the direction gives the angle pointing back along the shaft; the two strokes leave
    // the tip 30 degrees to either side of it. Only the angle counts, so the direction need not be
    // normalised. For (1, 0) and length 10 they end 8.66 behind the tip and 5 to each side.
    const float back = std::atan2(-direction.y, -direction.x);
    for (const float angle : {back - kSpread, back + kSpread}) {
        g_hge->Gfx_RenderLine(point.x, point.y, point.x + length * std::cos(angle),
                              point.y + length * std::sin(angle), colour);
    }
}

void DrawStarMarker(const hgeVector& world, uint32_t colour) {
    // Horizontal, vertical and the two diagonals, through the point.
    constexpr hgeVector kArms[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    const hgeVector p = WorldToScreen(world);
    for (const hgeVector& arm : kArms) {
        // The arms are added after the conversion to screen coordinates, so the marker keeps its
        // size at any zoom.
        g_hge->Gfx_RenderLine(p.x - arm.x, p.y - arm.y, p.x + arm.x, p.y + arm.y, colour, 0.5f);
    }
}

void DrawDiamondMarker(const hgeVector& world, uint32_t colour) {
    constexpr hgeVector kCompass[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    const hgeVector p = WorldToScreen(world);
    for (int i = 0; i < 4; ++i) {
        const hgeVector& from = kCompass[i];
        const hgeVector& to = kCompass[(i + 1) % 4];
        g_hge->Gfx_RenderLine(p.x + from.x, p.y + from.y, p.x + to.x, p.y + to.y, colour, 0.5f);
    }
}

namespace {

// The points must run around the quad, with the outline edge first and the band edge second: the
// first colour goes to points 0 and 1, the second to 2 and 3, and the quad blends between them.
void FillStripQuad(hgeQuad* quad, const std::array<hgeVector, 4>& points, uint32_t first, uint32_t second) {
    quad->tex = nullptr;
    quad->blend = BLEND_DEFAULT;
    for (int i = 0; i < 4; ++i) {
        quad->v[i] = {points[i].x, points[i].y, 0.5f, i < 2 ? first : second, 0.0f, 0.0f};
    }
}

// Moves exactly the given distance, however long the direction is: from (0, 0) along (3, 4) by 10
// gives (6, 8). A zero direction returns the start instead of dividing by zero.
hgeVector Towards(const hgeVector& from, const hgeVector& direction, float distance) {
    const float length = direction.Length();
    return length > 0.0f ? from + direction * (distance / length) : from;
}

}  // namespace

void BuildRectQuad(const CornerRecord& corner, hgeQuad* quad, int mode) {
    const bool inner = mode == 1;
    const uint32_t* colours = corner.colours[inner ? 1 : 0];
    FillStripQuad(quad,
                  {corner.prevPoint, corner.point, inner ? corner.inner : corner.outer,
                   inner ? corner.prevInner : corner.prevOuter},
                  colours[0], colours[1]);
}

// Band points are found by subtracting the offsets: point (10, 0) with offset (0, 3) gives (10,
// -3). Any mode but 1 takes the outer offsets and the normal colours.
void BuildCornerQuad(const CornerRecord& corner, hgeQuad* quad, int mode) {
    const bool inner = mode == 1;
    const uint32_t* colours = corner.colours[inner ? 1 : 0];
    const hgeVector& prevOffset = inner ? corner.prevInnerOffset : corner.prevOuterOffset;
    const hgeVector& offset = inner ? corner.innerOffset : corner.outerOffset;
    FillStripQuad(quad,
                  {corner.point, corner.prevPoint, corner.prevPoint - prevOffset, corner.point - offset},
                  colours[0], colours[1]);
}

void BuildSegmentQuad(const CornerRecord& corner, hgeQuad* quad, StripShape shape, float width) {
    const bool circle = shape == StripShape::Circle;
    // A circle's inward direction is derived from its band point: point (10, 0) with outer (14, 0)
    // gives (-4, 0), so width 2 moves the point to (8, 0). Polygons use their stored offsets, but
    // the quad's far edge still comes from outer and prevOuter, so those must be filled for both
    // shapes.
    const hgeVector inward = circle ? corner.point - corner.outer : corner.outerOffset;
    const hgeVector prevInward = circle ? corner.prevPoint - corner.prevOuter : corner.prevOuterOffset;
    FillStripQuad(quad,
                  {Towards(corner.point, inward, width), Towards(corner.prevPoint, prevInward, width),
                   corner.prevOuter, corner.outer},
                  0xFFFFFFFF, 0xFFFFFFFF);
}

namespace {

// Colour 0 keeps the primitive's own colours. Any other value overwrites all its vertices, alpha
// included, so a gradient across the band becomes flat.
template <typename Primitive>
void Recolour(Primitive& primitive, uint32_t colour) {
    if (colour == 0) {
        return;
    }
    for (hgeVertex& vertex : primitive.v) {
        vertex.col = colour;
    }
}

void RenderQuads(const std::vector<hgeQuad>& quads, const hgeVector& position, float angle, uint32_t colour) {
    for (const hgeQuad& quad : quads) {
        hgeQuad placed = TransformQuad(quad, position, angle);
        Recolour(placed, colour);
        g_hge->Gfx_RenderQuad(&placed);
    }
}

}  // namespace

void RenderStripList(const StripMesh& mesh, const hgeVector& position, float angle, uint32_t colour) {
    RenderQuads(mesh.band, position, angle, colour);
    for (const hgeTriple& triple : mesh.fill) {
        // The transformed primitive is a separate value, and recolouring it leaves the mesh as
        // built, ready for other positions and colours.
        hgeTriple placed = TransformTriple(triple, position, angle);
        Recolour(placed, colour);
        g_hge->Gfx_RenderTriple(&placed);
    }
    RenderQuads(mesh.rim, position, angle, colour);
}

void DrawSpriteAlongSegment(hgeSprite* sprite, const hgeVector& from, const hgeVector& to,
                            const uint32_t* colour) {
    const hgeVector along = to - from;
    const float length = along.Length();
    // A zero width is refused as well, since the scale below divides by it.
    if (sprite == nullptr || length <= 0.0f || sprite->GetWidth() <= 0.0f) {
        return;
    }
    float hotX = 0.0f;
    float hotY = 0.0f;
    sprite->GetHotSpot(&hotX, &hotY);
    // With the hot spot at the middle of the left edge, rotation turns the sprite about the
    // segment's start. A 50 wide sprite on a segment of length 150 is scaled by 3 along it and
    // keeps its own thickness.
    sprite->SetHotSpot(0.0f, 0.5f * sprite->GetHeight());
    DrawSpriteAt(sprite, from, std::atan2(along.y, along.x), length / sprite->GetWidth(), 1.0f, colour);
    // Put back because other draws of this sprite use its own hot spot; DrawSpriteAt restores
    // colours only.
    sprite->SetHotSpot(hotX, hotY);
}
