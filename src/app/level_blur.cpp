/*
 * Owns the single distortion mesh that draws from the "LevelBlur" render target's texture. The
 * mesh is given the texture's handle, so it has to be handed the new one whenever the targets are
 * remade: GfxRestoreFunc restores the targets first and the mesh after them. The pointer
 * LevelBlurMesh lends out ends with the next create or release.
 */
#include "app/level_blur.h"

#include <memory>

#include "core/engine/distortion_mesh.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "services/render_targets.h"

namespace {

constexpr char kTargetName[] = "LevelBlur";
constexpr int kNodes = 32;
constexpr float kSide = 1024.0f;

std::unique_ptr<hgeDistortionMesh> g_levelBlurMesh;

HTEXTURE TargetTexture() {
    const RenderTargetEntry* entry = g_renderTargets.Find(kTargetName);
    // A missing entry and an entry without a target both give a null texture.
    return entry != nullptr && entry->target != nullptr ? g_hge->Target_GetTexture(entry->target) : nullptr;
}

}  // namespace

void CreateLevelBlurMesh() {
    g_levelBlurMesh = std::make_unique<hgeDistortionMesh>(kNodes, kNodes);
    const HTEXTURE texture = TargetTexture();
    if (texture == nullptr) {
        g_hge->System_Log("Render target %s is missing; its blur mesh has no texture", kTargetName);
    }
    g_levelBlurMesh->SetTexture(texture);
    g_levelBlurMesh->SetTextureRect(0.0f, 0.0f, kSide, kSide);
    g_levelBlurMesh->SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);
    // Under BLEND_COLORADD the node colour is added to the texture's, so opaque black leaves the
    // picture unchanged until a node is altered.
    g_levelBlurMesh->Clear(0xFF000000, 0.5f);
}

// Only the texture is replaced, so the nodes keep their displacement and colour. Before the mesh
// exists this does nothing.
void RestoreLevelBlurMesh() {
    if (g_levelBlurMesh != nullptr) {
        g_levelBlurMesh->SetTexture(TargetTexture());
    }
}

void ReleaseLevelBlurMesh() {
    g_levelBlurMesh.reset();
}

hgeDistortionMesh* LevelBlurMesh() {
    return g_levelBlurMesh.get();
}
