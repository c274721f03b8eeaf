#include "engine/software_renderer.h"

void SoftwareRenderer::BeginScene(const RenderSurface& surface) { surface_ = surface; }

void SoftwareRenderer::EndScene() { surface_ = {}; }

void SoftwareRenderer::Clear(uint32_t) {}

void SoftwareRenderer::DrawTriangles(const hgeVertex*, int, const DrawState&) {}

void SoftwareRenderer::DrawLine(const hgeVertex&, const hgeVertex&, const DrawState&) {}
