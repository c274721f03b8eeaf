/*
 * Keeps a grid of nodes in one row-by-row vector and draws each cell between four neighbouring
 * nodes as a quad. SetTextureRect lays the nodes out and fixes their texture coordinates from the
 * size of the texture set at that moment, so the texture has to be set first; displacements are
 * then measured from that layout. A refused size leaves zero rows and columns, so the loops and
 * bounds checks touch no node.
 */
#include "core/engine/distortion_mesh.h"

hgeDistortionMesh::hgeDistortionMesh(int cols, int rows) {
    quad_.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
    if (cols < 2 || rows < 2 || cols > kMaxNodes || rows > kMaxNodes) {
        hge_->System_Log("Distortion mesh of %d by %d nodes refused; it stays empty.", cols, rows);
        return;
    }
    cols_ = cols;
    rows_ = rows;
    vertices_.assign(static_cast<size_t>(cols) * rows, hgeVertex{0.0f, 0.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f});
}

void hgeDistortionMesh::SetTextureRect(float x, float y, float w, float h) {
    texX_ = x;
    texY_ = y;
    texW_ = w;
    texH_ = h;
    if (vertices_.empty()) {
        return;
    }
    // Without a texture the rectangle's own size is the divisor, so a rectangle at (0, 0) spans
    // coordinates 0 to 1.
    const float tw = quad_.tex != nullptr ? static_cast<float>(hge_->Texture_GetWidth(quad_.tex)) : w;
    const float th = quad_.tex != nullptr ? static_cast<float>(hge_->Texture_GetHeight(quad_.tex)) : h;
    // Nodes sit on both edges, so there is one cell fewer than nodes: 5 columns over a width of
    // 128 give cells of 32.
    cellW_ = w / static_cast<float>(cols_ - 1);
    cellH_ = h / static_cast<float>(rows_ - 1);
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < cols_; ++i) {
            hgeVertex& v = At(i, j);
            v.tx = (x + static_cast<float>(i) * cellW_) / tw;
            v.ty = (y + static_cast<float>(j) * cellH_) / th;
            // Laying out again drops earlier displacements but keeps each node's colour and z.
            v.x = static_cast<float>(i) * cellW_;
            v.y = static_cast<float>(j) * cellH_;
        }
    }
}

void hgeDistortionMesh::Clear(uint32_t col, float z) {
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < cols_; ++i) {
            hgeVertex& v = At(i, j);
            v.x = static_cast<float>(i) * cellW_;
            v.y = static_cast<float>(j) * cellH_;
            v.col = col;
            v.z = z;
        }
    }
}

void hgeDistortionMesh::SetDisplacement(int col, int row, float dx, float dy) {
    if (Inside(col, row)) {
        At(col, row).x = static_cast<float>(col) * cellW_ + dx;
        At(col, row).y = static_cast<float>(row) * cellH_ + dy;
    }
}

void hgeDistortionMesh::SetColor(int col, int row, uint32_t color) {
    if (Inside(col, row)) {
        At(col, row).col = color;
    }
}

const hgeVertex* hgeDistortionMesh::GetVertex(int col, int row) const {
    return Inside(col, row) ? &vertices_[static_cast<size_t>(row) * cols_ + col] : nullptr;
}

void hgeDistortionMesh::Render(float x, float y) {
    for (int j = 0; j + 1 < rows_; ++j) {
        for (int i = 0; i + 1 < cols_; ++i) {
            const hgeVertex* corners[4] = {&At(i, j), &At(i + 1, j), &At(i + 1, j + 1), &At(i, j + 1)};
            for (int k = 0; k < 4; ++k) {
                // The corners run around the cell's outline; the offset is added to the copy, so
                // the stored nodes stay relative to the mesh.
                quad_.v[k] = *corners[k];
                quad_.v[k].x += x;
                quad_.v[k].y += y;
            }
            hge_->Gfx_RenderQuad(&quad_);
        }
    }
}
