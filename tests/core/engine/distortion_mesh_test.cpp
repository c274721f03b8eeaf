/*
 * Checks how a grid of nodes spans a texture rectangle, both from node values and from rendered
 * pixels. Set-up makes a two-coloured texture; the drawing tests give it to a mesh, render at (10,
 * 10) inside Draw and probe the result, so a moved node shows up as a change of colour.
 */
#include "core/engine/distortion_mesh.h"

#include "engine_fixture.h"

namespace {

using probe_colours::kBlue;
using probe_colours::kRed;

class DistortionMeshTest : public EngineTest {
protected:
    // The base set-up comes first because MakeTexture needs the running engine.
    void SetUp() override {
        EngineTest::SetUp();
        // 16 by 16: red top-left quarter, blue elsewhere.
        tex_ = MakeTexture(16, 16, [](int x, int y) { return x < 8 && y < 8 ? kRed : kBlue; });
    }
    HTEXTURE tex_ = nullptr;
};

TEST_F(DistortionMeshTest, CellsSpanTheTextureRect) {
    // There is one cell fewer than nodes on a side: 3 by 5 nodes over 64 by 64 give 64 / 2 = 32
    // and 64 / 4 = 16.
    const struct {
        int cols, rows;
        float cellW, cellH;
    } cases[] = {{2, 2, 64, 64}, {3, 5, 32, 16}, {33, 33, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        hgeDistortionMesh mesh(c.cols, c.rows);
        mesh.SetTextureRect(0, 0, 64, 64);
        EXPECT_EQ(mesh.GetCellWidth(), c.cellW);
        EXPECT_EQ(mesh.GetCellHeight(), c.cellH);
        const hgeVertex* last = mesh.GetVertex(c.cols - 1, c.rows - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->x, 64);
        EXPECT_EQ(last->tx, 1);  // no texture: coordinates over the rectangle itself
    }
}

TEST_F(DistortionMeshTest, UnusableSizesGiveAnEmptyMesh) {
    // A cell needs two nodes a side, so 1 is as unusable as 0 and -1; the last value is one past
    // the limit.
    for (int n : {-1, 0, 1, hgeDistortionMesh::kMaxNodes + 1}) {
        SCOPED_TRACE(n);
        hgeDistortionMesh mesh(n, 4);
        mesh.SetTexture(tex_);
        mesh.SetTextureRect(0, 0, 16, 16);
        mesh.SetDisplacement(0, 0, 5, 5);
        EXPECT_EQ(mesh.GetVertex(0, 0), nullptr);
        Draw([&] { mesh.Render(10, 10); });
        ExpectProbes({{12, 12, kBackground}});
    }
}

TEST_F(DistortionMeshTest, DisplacementWarpsTheImage) {
    hgeDistortionMesh mesh(3, 3);
    EXPECT_EQ(mesh.GetBlendMode(), BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE);
    mesh.SetTexture(tex_);
    mesh.SetTextureRect(0, 0, 16, 16);
    Draw([&] { mesh.Render(10, 10); });
    ExpectProbes({{11, 11, kRed}, {20, 20, kBlue}, {25, 25, kBlue}, {26, 26, kBackground}});

    // Pulling the centre node down and right stretches the red quarter over it.
    mesh.SetDisplacement(1, 1, 6, 6);
    // The centre node goes from (18, 18) to (24, 24) on screen but keeps its texture coordinate,
    // so (20, 20) now falls in the red cell.
    Draw([&] { mesh.Render(10, 10); });
    ExpectProbes({{11, 11, kRed}, {20, 20, kRed}, {25, 25, kBlue}});

    // Clear also puts displaced nodes back, so (20, 20) is blue again.
    mesh.Clear(0xFFFFFFFF);
    Draw([&] { mesh.Render(10, 10); });
    ExpectProbes({{20, 20, kBlue}});
}

TEST_F(DistortionMeshTest, ClearSetsColourAndZ) {
    hgeDistortionMesh mesh(2, 2);
    mesh.SetTextureRect(0, 0, 8, 8);
    mesh.Clear(0xFF000000, 0.25f);
    const hgeVertex* v = mesh.GetVertex(1, 1);
    EXPECT_EQ(v->col, 0xFF000000u);
    EXPECT_EQ(v->z, 0.25f);
    EXPECT_EQ(v->x, 8);
}

}  // namespace
