/*
 * Checks the mesh that covers the level blur's render target: its grid, corner vertices and
 * texture, and how it copes with a device restore or a missing target. The tests put a target list
 * into an in-memory file system, then load the targets and create the mesh in that order, because
 * the mesh takes its texture from the loaded target. What the two steps log is returned to the
 * test.
 */
#include "app/level_blur.h"

#include <gtest/gtest.h>

#include <string>

#include "app/callbacks.h"
#include "core/engine/distortion_mesh.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "core/memory_file_system.h"
#include "engine/hge.h"
#include "services/render_targets.h"
#include "stderr_capture.h"

namespace {

constexpr char kTargetList[] = "Data/Scripts/System/RenderTargets/RTList.xml";

class LevelBlurTest : public HeadlessEngine {
protected:
    void TearDown() override {
        // The mesh goes before the targets whose texture it refers to, and the engine that owns
        // the textures goes last.
        ReleaseLevelBlurMesh();
        ReleaseRenderTargets();
        g_renderTargets = {};
        HeadlessEngine::TearDown();
    }
    // Start-up's steps: the render targets of the list, then the mesh; what they logged.
    std::string StartWithTargets(const std::string& items) {
        StartEngine();
        // The list must be in place before LoadRenderTargets reads it.
        files_.files[kTargetList] = "<Targets>" + items + "</Targets>";
        StderrCapture stderrCapture;
        LoadRenderTargets();
        CreateLevelBlurMesh();
        return stderrCapture.Take();
    }
    static HTEXTURE LevelBlurTexture() {
        return g_hge->Target_GetTexture(g_renderTargets.Find("LevelBlur")->target);
    }

    MemoryFileSystem files_;
};

TEST_F(LevelBlurTest, StartUpLaysA32By32MeshOverTheLevelBlurTarget) {
    EXPECT_EQ(StartWithTargets(R"(<Item name="LevelBlur" Width="1024" Height="1024"/>)"), "");
    const hgeDistortionMesh* mesh = LevelBlurMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetCols(), 32);
    EXPECT_EQ(mesh->GetRows(), 32);
    EXPECT_EQ(mesh->GetTexture(), LevelBlurTexture());
    EXPECT_EQ(mesh->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE);
    const struct {
        int node;
        // The node number serves as both column and row. 32 nodes span 31 cells, so node 31 is the
        // far corner, at 1024 and texel 1.0.
        float position, texel;
    } corners[] = {{0, 0.0f, 0.0f}, {31, 1024.0f, 1.0f}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.node);
        const hgeVertex* v = mesh->GetVertex(c.node, c.node);
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->x, c.position);
        EXPECT_FLOAT_EQ(v->y, c.position);
        EXPECT_FLOAT_EQ(v->tx, c.texel);
        EXPECT_FLOAT_EQ(v->ty, c.texel);
        // Opaque black adds nothing to the texture's colour under BLEND_COLORADD.
        EXPECT_EQ(v->col, 0xFF000000u);
        EXPECT_EQ(v->z, 0.5f);
    }
}

// The restored target has a texture of its own; the mesh must not keep the freed one.
TEST_F(LevelBlurTest, AfterADeviceLossTheMeshTakesTheNewTexture) {
    StartWithTargets(R"(<Item name="LevelBlur" Width="1024" Height="1024"/>)");
    GfxRestoreFunc();
    EXPECT_EQ(LevelBlurMesh()->GetTexture(), LevelBlurTexture());
}

TEST_F(LevelBlurTest, WithoutTheTargetTheMeshHasNoTextureAndALogLine) {
    const std::string log = StartWithTargets(R"(<Item name="Other" Width="64" Height="64"/>)");
    EXPECT_NE(log.find("LevelBlur"), std::string::npos) << log;
    ASSERT_NE(LevelBlurMesh(), nullptr);
    EXPECT_EQ(LevelBlurMesh()->GetTexture(), nullptr);
    // The mesh keeps its full 1024 extent without a target, so its size does not come from the
    // list.
    EXPECT_FLOAT_EQ(LevelBlurMesh()->GetVertex(31, 31)->x, 1024.0f);
}

}  // namespace
