// The kit's drawing side: a device owning the atlases, each atlas one texture that the
// library's particle images are copied into. The program derives both for its renderer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "particles/magic.h"

class MP_Atlas {
public:
    MP_Atlas(int width, int height, std::string file)
        : width_(width), height_(height), file_(std::move(file)) {}
    virtual ~MP_Atlas() = default;
    // Frees the texture.
    virtual void Destroy() = 0;
    // Copies the image of a Load change into its place.
    virtual void LoadImage(const MAGIC_CHANGE_ATLAS& image) = 0;
    // Clears the place of a Clean change.
    virtual void CleanRectangle(const MAGIC_CHANGE_ATLAS& rect) = 0;
    virtual void BeginDrawing() {}
    virtual void EndDrawing() {}
    virtual void SetState() {}
    virtual void Restore() {}
    virtual void Draw(const MAGIC_VERTEX_RECTANGLE& vertices, const int* alphaCap) = 0;
    virtual void SetIntense(bool intense) = 0;

    [[nodiscard]] int GetWidth() const { return width_; }
    [[nodiscard]] int GetHeight() const { return height_; }

protected:
    int width_;
    int height_;
    std::string file_;
};

class MP_Device {
public:
    MP_Device(int width, int height) : width_(width), height_(height) {}
    virtual ~MP_Device() = default;
    virtual bool Create() = 0;
    virtual void Destroy() = 0;
    // After a lost device: made again, the atlases rebuilt from every change they followed.
    virtual void Check();
    virtual void BeginScene() {}
    // Reports and clears a loss.
    virtual bool IsLost() = 0;
    virtual void EndScene() {}
    virtual std::unique_ptr<MP_Atlas> NewAtlas(int width, int height, const std::string& file) = 0;

    // Follows one change of the library's atlases.
    void Apply(const MAGIC_CHANGE_ATLAS& change);
    // Null for an atlas the library has not made.
    [[nodiscard]] MP_Atlas* GetAtlas(int index) const;
    void DestroyAtlases();

protected:
    int width_;
    int height_;

private:
    void Follow(const MAGIC_CHANGE_ATLAS& change);

    std::vector<std::unique_ptr<MP_Atlas>> atlases_;
    std::vector<MAGIC_CHANGE_ATLAS> history_;
};
