// Drawing sprites, quads and lines in logical screen coordinates (world coordinates where
// said), with a clipping window and a record of the drawn area.
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/vector.h"
#include "engine/hge.h"

class hgeSprite;
class VMPolygon;

// Extra additive passes drawn over a sprite.
struct GlowRecord {
    int count = 0;
    float alpha = 0.0f;
    uint32_t colour = 0;  // ARGB; its alpha byte is replaced by alpha
};

// The bounds of what the sprite helpers drew while tracking is on; users reset it before
// a pass and read it after.
struct DrawnArea {
    bool tracking = false;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

extern DrawnArea g_drawnArea;
// Applied to every sprite DrawSpriteAt draws.
extern bool g_spriteFlipX;
extern bool g_spriteFlipY;
extern bool g_spriteFlipHotSpot;
// g_spriteFlipX under the name the games know it by: they set it around what they draw
// mirrored and clear it afterwards.
extern bool& g_mirrorDrawing;
// Sprites drawn so far (a debugging figure).
extern int g_spriteDrawCount;

// Draws nothing outside x -1500 to 2048, y -500 to 1500; vscale 0 means hscale. The
// sprite's colour (and blend mode) are as before afterwards.
void DrawSpriteAt(hgeSprite* sprite, const hgeVector& position, float rotation, float hscale, float vscale,
                  const uint32_t* colour = nullptr, const GlowRecord* glow = nullptr);
// position in world coordinates; the scale follows the camera zoom.
void DrawSpriteWorld(hgeSprite* sprite, float x, float y, float rotation, float hscale, float vscale,
                     const uint32_t* colour = nullptr);
// The quad's vertices in world coordinates.
void RenderQuadWorld(const hgeQuad& quad);
// A one-pixel line for width 0, else the two edges at half the width either side.
void DrawThickLine(const hgeVector& a, const hgeVector& b, uint32_t colour, float width);
// The closed outline (each vertex to the next, the last to the first) in plain lines;
// nothing for fewer than two vertices.
void DrawPolygonOutline(const VMPolygon& polygon, uint32_t colour);
void DrawFilledCircle(const hgeVector& centre, float radius, uint32_t colour);
void DrawArrowHead(const hgeVector& point, const hgeVector& direction, float length, uint32_t colour);
// Four lines one unit around a world point, z 0.5: a star (horizontal, vertical and both
// diagonals through it), or a diamond around it.
void DrawStarMarker(const hgeVector& world, uint32_t colour);
void DrawDiamondMarker(const hgeVector& world, uint32_t colour);
// The star under the name the games know it by (the centre of an allowed circle).
inline constexpr auto& DrawStarSign = DrawStarMarker;

// One step along a shape's outline for the outline strips: circles give the band points,
// polygon corners give offsets with corner - offset = the band point.
struct CornerRecord {
    hgeVector point, prevPoint;  // on the outline (a polygon's corners)
    hgeVector inner, prevInner;
    hgeVector outer, prevOuter;
    hgeVector innerOffset, prevInnerOffset;
    hgeVector outerOffset, prevOuterOffset;
    // Per mode (0 normal, 1 highlighted): the outline colour, then the band edge's colour.
    uint32_t colours[2][2] = {{0xFFFFFFFF, 0xFFFFFFFF}, {0x88000000, 0x22000000}};
};

enum class StripShape { Circle, Polygon };

// Untextured primitives in body coordinates, drawn inner band, fill, rim.
struct StripMesh {
    std::vector<hgeQuad> band;
    std::vector<hgeTriple> fill;
    std::vector<hgeQuad> rim;
};

// Untextured strip quads (blend 2, z 0.5). Mode 0 bands run to the outer points, mode 1 to the
// inner ones. Rect: previous point, point, then the band points; Corner: point, previous point,
// then the previous and current corners minus their offsets.
void BuildRectQuad(const CornerRecord& corner, hgeQuad* quad, int mode);
void BuildCornerQuad(const CornerRecord& corner, hgeQuad* quad, int mode);
// The rim: point and previous point moved width inwards (circles: away from the outer points;
// polygons: along the outer offsets), then the previous and current outer points; white.
void BuildSegmentQuad(const CornerRecord& corner, hgeQuad* quad, StripShape shape, float width);
// The mesh placed at a body's world position and angle; a non-zero colour replaces the vertices'.
void RenderStripList(const StripMesh& mesh, const hgeVector& position, float angle, uint32_t colour);
// Stretched by scaling, not by widening the texture rectangle, which therefore stays as it was:
// the left edge's middle at from, the right edge's at to; nothing for a zero-length segment.
void DrawSpriteAlongSegment(hgeSprite* sprite, const hgeVector& from, const hgeVector& to,
                            const uint32_t* colour = nullptr);
