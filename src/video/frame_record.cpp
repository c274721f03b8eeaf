#include "video/frame_record.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace video {

namespace {

// Enough for a texture ring's worth of frames in flight.
constexpr size_t kMaxPooledPlanes = 20;

// A row copied past the caches: the copy is read by another thread after many textures
// have been written, so keeping it cached only evicts the decoder's own frames, and
// streaming stores spare the read of the old bytes.
void CopyRow(uint8_t* to, const uint8_t* from, int width) {
    int done = 0;
#if defined(__SSE2__)
    const int head = static_cast<int>((16 - reinterpret_cast<uintptr_t>(to) % 16) % 16);
    if (width >= head + 64) {
        std::memcpy(to, from, static_cast<size_t>(head));
        for (done = head; done + 16 <= width; done += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + done), bytes);
        }
    }
#endif
    std::memcpy(to + done, from + done, static_cast<size_t>(width - done));
}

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
        CopyRow(bytes.data() + static_cast<size_t>(row) * source.width,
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
#if defined(__SSE2__)
    // Streaming stores are not ordered with the hand-over that follows without a fence.
    _mm_sfence();
#endif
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
