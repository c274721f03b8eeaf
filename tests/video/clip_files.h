// Clips and side files written for one test into a folder of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "d3d/d3d9.h"
#include "video/theora_writer.h"

namespace video_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    [[nodiscard]] std::string Path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

void WriteFile(const std::string& path, const std::string& bytes);
// A clip of frames of one colour each: frameColour(i).
std::string WriteClip(const TempFolder& folder, const std::string& name, tools::TheoraClipRecipe recipe,
                      const tools::FramePainter& painter);
// 0xRRGGBB grey steps, far enough apart to tell frames apart after coding.
uint32_t FrameGrey(int frame);

struct Pixel {
    int r, g, b, a;
};
// Reads pixel (x, y) of level 0.
Pixel ReadPixel(IDirect3DTexture9* texture, int x, int y);
// Within tolerance per channel of 0xRRGGBB and alpha.
bool Near(const Pixel& pixel, uint32_t rgb, int alpha, int tolerance);

// Holds a device for the module's textures.
class Device {
public:
    Device() : device_(new IDirect3DDevice9()) {}
    ~Device() { device_->Release(); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    [[nodiscard]] IDirect3DDevice9* get() const { return device_; }

private:
    IDirect3DDevice9* device_;
};

}  // namespace video_test

namespace video_test {
// An Ogg file whose only logical stream is not Theora.
std::string OggWithoutTheora();
}  // namespace video_test
