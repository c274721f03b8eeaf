// A grid of textured vertices over a texture rectangle; moving its nodes warps the image.
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/engine_ref.h"

class hgeDistortionMesh {
public:
    // Fewer than 2 or more than kMaxNodes nodes a side make an empty mesh that draws nothing.
    hgeDistortionMesh(int cols, int rows);

    void Render(float x, float y);
    // Every node back to its grid position, with this colour and z.
    void Clear(uint32_t col = 0xFFFFFFFF, float z = 0.5f);

    void SetTexture(HTEXTURE tex) { quad_.tex = tex; }
    void SetTextureRect(float x, float y, float w, float h);
    void SetBlendMode(int blend) { quad_.blend = blend; }
    // Moves a node by (dx, dy) from its grid position.
    void SetDisplacement(int col, int row, float dx, float dy);
    void SetColor(int col, int row, uint32_t color);

    [[nodiscard]] HTEXTURE GetTexture() const { return quad_.tex; }
    [[nodiscard]] int GetBlendMode() const { return quad_.blend; }
    [[nodiscard]] int GetRows() const { return rows_; }
    [[nodiscard]] int GetCols() const { return cols_; }
    [[nodiscard]] float GetCellWidth() const { return cellW_; }
    [[nodiscard]] float GetCellHeight() const { return cellH_; }
    // Null outside the grid.
    [[nodiscard]] const hgeVertex* GetVertex(int col, int row) const;

    static constexpr int kMaxNodes = 1024;

private:
    [[nodiscard]] bool Inside(int col, int row) const {
        return col >= 0 && col < cols_ && row >= 0 && row < rows_;
    }
    [[nodiscard]] hgeVertex& At(int col, int row) {
        return vertices_[static_cast<size_t>(row) * cols_ + col];
    }

    EngineRef hge_;
    std::vector<hgeVertex> vertices_;
    int rows_ = 0;
    int cols_ = 0;
    float cellW_ = 0.0f, cellH_ = 0.0f;
    float texX_ = 0.0f, texY_ = 0.0f, texW_ = 0.0f, texH_ = 0.0f;
    hgeQuad quad_{};
};
