#include "video/frame_record.h"

#include <cstring>

namespace video {

namespace {

// Enough for a texture ring's worth of frames in flight.
constexpr size_t kMaxPooledPlanes = 20;

}  // namespace

void PictureCopy::Assign(const PictureView& source) {
    view_ = source;
    CopyPlane(source.y, y_, view_.y);
    CopyPlane(source.cb, cb_, view_.cb);
    CopyPlane(source.cr, cr_, view_.cr);
}

void PictureCopy::CopyPlane(const PlaneView& source, std::vector<uint8_t>& bytes, PlaneView& target) {
    bytes.resize(static_cast<size_t>(source.width) * source.height);
    for (int row = 0; row < source.height; ++row) {
        std::memcpy(bytes.data() + static_cast<size_t>(row) * source.width,
                    source.data + static_cast<long>(row) * source.stride, source.width);
    }
    target = {bytes.data(), source.width, source.height, source.width};
}

std::shared_ptr<const FramePlanes> PlanesPool::Copy(const PictureView& picture, const PictureView* alpha) {
    std::unique_ptr<FramePlanes> planes;
    {
        std::lock_guard lock(mutex_);
        if (!free_.empty()) {
            planes = std::move(free_.back());
            free_.pop_back();
        }
    }
    if (!planes) {
        planes = std::make_unique<FramePlanes>();
    }
    planes->picture.Assign(picture);
    planes->hasAlpha = alpha != nullptr;
    if (alpha) {
        planes->alpha.Assign(*alpha);
    }
    std::weak_ptr<PlanesPool> pool = weak_from_this();
    return {planes.release(), [pool](FramePlanes* released) {
                if (auto owner = pool.lock()) {
                    owner->Return(released);
                } else {
                    delete released;
                }
            }};
}

void PlanesPool::Return(FramePlanes* planes) {
    std::unique_ptr<FramePlanes> owned(planes);
    std::lock_guard lock(mutex_);
    if (free_.size() < kMaxPooledPlanes) {
        free_.push_back(std::move(owned));
    }
}

}  // namespace video
