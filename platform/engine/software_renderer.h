// The exact, deterministic CPU renderer: headless runs, tests and the reference for the
// window renderer. Rules: pixel centres at (x + 0.5, y + 0.5); a pixel belongs to a
// triangle when its centre is inside, or on a top or left edge; vertices snap to 1/256
// pixel; colour, z and texture coordinates interpolate linearly; a texel of a W-wide
// texture spans u from i/W to (i + 1)/W. Lines light the pixel under each crossing of a
// pixel centre along their longer axis, the end excluded.
#pragma once

#include "engine/render_backend.h"
#include "engine/span_renderer.h"

class SoftwareRenderer final : public IRenderBackend {
public:
    void BeginScene(const RenderSurface& surface) override;
    void EndScene() override;
    void Clear(uint32_t argb) override;
    void DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) override;
    void DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) override;
    void Present(IDirect3DTexture9*) override {}
    void ForgetTexture(IDirect3DTexture9* texture) override;
    void ReadBack(IDirect3DTexture9* surface) override;

private:
    void DrawTriangle(const hgeVertex& a, const hgeVertex& b, const hgeVertex& c, const DrawState& state);
    void DrawTrianglesOnSurface(const hgeVertex* vertices, int count, const DrawState& state);
    // The surface a draw needs: without its z-buffer when the draw cannot fail the depth test
    // there and writes no depth, so that it takes the faster paths. Notes a depth write.
    [[nodiscard]] RenderSurface SurfaceFor(const hgeVertex* vertices, int count,
                                           const DrawState& state) const;
    // A quad (as two triangles (0, 1, 2) and (0, 2, 3)) that is an upright rectangle with one
    // colour and texture coordinates along its sides: the same pixels and values, one run per
    // row. False when the quad is not such a rectangle.
    bool DrawRectangle(const hgeVertex* triangles, const DrawState& state);
    // A quad (as two triangles (0, 1, 2) and (0, 2, 3)) with one colour on a surface without z:
    // the same pixels and values, each row's runs of both triangles drawn as one. False for
    // other quads.
    bool DrawQuad(const hgeVertex* triangles, const DrawState& state);
    // A filtered, textured quad of a few pixels a side with one colour on a surface without
    // z, whose triangles turn the same way: its pixels found by the edge functions over its
    // box. False for other quads, or where the processor has no such path.
    bool DrawSmallQuad(const hgeVertex* triangles, const DrawState& state);

    RenderSurface surface_;
    ScaledPicture scaled_;
    // Blended before anything else draws, and before a surface is left or read.
    OneColourRects oneColour_;
};
