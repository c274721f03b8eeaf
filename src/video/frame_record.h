// A decoded frame waiting for conversion or display, bound to one texture of its clip.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "d3d/d3d9.h"
#include "video/yuv_converter.h"

namespace video {

// Private copies of a decoder picture's planes, rows packed top to bottom (the decoder's
// own strides may be negative or wider than the plane).
class PictureCopy {
public:
    PictureCopy() = default;
    explicit PictureCopy(const PictureView& source) { Assign(source); }
    // The view points into the copies: moving keeps the buffers, copying would not.
    PictureCopy(const PictureCopy&) = delete;
    PictureCopy& operator=(const PictureCopy&) = delete;
    PictureCopy(PictureCopy&&) = default;
    PictureCopy& operator=(PictureCopy&&) = default;
    // Copies source, reusing the buffers when they are large enough.
    void Assign(const PictureView& source);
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

// Plane copies of frames that are done with, kept for the next frames: the pictures of a
// clip keep their size, so reusing them saves an allocation and the page faults of fresh
// memory on the decode thread. Planes still held when the pool goes are simply freed.
class PlanesPool : public std::enable_shared_from_this<PlanesPool> {
public:
    // Copies of picture (and of alpha when given) that return to the pool when released.
    [[nodiscard]] std::shared_ptr<const FramePlanes> Copy(const PictureView& picture, const PictureView* alpha);

private:
    void Return(FramePlanes* planes);

    std::mutex mutex_;
    std::vector<std::unique_ptr<FramePlanes>> free_;
};

struct FrameRecord {
    // Shared so that the convert thread can keep working on planes while the record
    // leaves the lists; dropped once the frame is converted. Null for a frame converted
    // straight from the decoder's picture.
    std::shared_ptr<const FramePlanes> planes;
    IDirect3DTexture9* texture = nullptr;
    uint64_t serial = 0;
    bool converted = false;
};

}  // namespace video
