// A decoded frame waiting for conversion or display, bound to one texture of its clip.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "d3d/d3d9.h"
#include "video/yuv_converter.h"

namespace video {

// Private copies of a decoder picture's planes, rows packed top to bottom (the decoder's
// own strides may be negative or wider than the plane).
class PictureCopy {
public:
    PictureCopy() = default;
    explicit PictureCopy(const PictureView& source);
    // The view points into the copies: moving keeps the buffers, copying would not.
    PictureCopy(const PictureCopy&) = delete;
    PictureCopy& operator=(const PictureCopy&) = delete;
    PictureCopy(PictureCopy&&) = default;
    PictureCopy& operator=(PictureCopy&&) = default;
    [[nodiscard]] const PictureView& View() const { return view_; }

private:
    void CopyPlane(const PlaneView& source, std::vector<uint8_t>& bytes, PlaneView& target);

    std::vector<uint8_t> y_, cb_, cr_;
    PictureView view_;
};

struct FramePlanes {
    PictureCopy picture;
    PictureCopy alpha;
    bool hasAlpha = false;
};

struct FrameRecord {
    // Shared so that the convert thread can keep working on planes while the record
    // leaves the lists; dropped once the frame is converted.
    std::shared_ptr<const FramePlanes> planes;
    IDirect3DTexture9* texture = nullptr;
    uint64_t serial = 0;
    bool converted = false;
};

}  // namespace video
