// The particle kit on the engine: the device hands out atlases that are engine textures, and
// every particle is drawn as one engine quad.
#pragma once

#include "engine/hge.h"
#include "particles/mp_device.h"

class MP_Device_WRAP : public MP_Device {
public:
    MP_Device_WRAP(int width, int height, HGE* hge) : MP_Device(width, height), hge_(hge) {}
    bool Create() override { return true; }
    void Destroy() override {}
    // Nothing loses the engine's textures, so this always reports false.
    bool IsLost() override;
    std::unique_ptr<MP_Atlas> NewAtlas(int width, int height, const std::string& file) override;

private:
    HGE* hge_;
    bool lost_ = false;
};

// The texture is freed by Destroy (the kit's Destroy calls it), never by the destructor: the
// kit's manager lives until the program exits, after the engine has gone.
class MP_Atlas_WRAP : public MP_Atlas {
public:
    // An empty texture, or with a file name the image "Data/Sprites/fx_textures/<file>".
    MP_Atlas_WRAP(int width, int height, const std::string& file, HGE* hge);
    void Destroy() override;
    // Nearest-neighbour copy of the image into its place.
    void LoadImage(const MAGIC_CHANGE_ATLAS& image) override;
    // Its texels become 0.
    void CleanRectangle(const MAGIC_CHANGE_ATLAS& rect) override;
    // alphaCap, when given and smaller, replaces the particle's alpha.
    void Draw(const MAGIC_VERTEX_RECTANGLE& vertices, const int* alphaCap) override;
    // Additive when intense, alpha blending otherwise.
    void SetIntense(bool intense) override;

    [[nodiscard]] HTEXTURE GetTexture() const { return texture_; }

private:
    HGE* hge_;
    HTEXTURE texture_ = nullptr;
    hgeQuad quad_{};
};
