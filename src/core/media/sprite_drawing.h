// Drawing sprites, quads and lines in logical screen coordinates (world coordinates where
// said), with a clipping window and a record of the drawn area.
#pragma once

#include <cstdint>

#include "core/engine/vector.h"
#include "engine/hge.h"

class hgeSprite;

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
void DrawFilledCircle(const hgeVector& centre, float radius, uint32_t colour);
void DrawArrowHead(const hgeVector& point, const hgeVector& direction, float length, uint32_t colour);
// Four one-unit lines at a world point, z 0.5: rays from it, or a diamond around it.
void DrawStarMarker(const hgeVector& world, uint32_t colour);
void DrawDiamondMarker(const hgeVector& world, uint32_t colour);
