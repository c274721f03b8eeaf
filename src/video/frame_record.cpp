#include "video/frame_record.h"

#include <cstring>

namespace video {

PictureCopy::PictureCopy(const PictureView& source) : view_(source) {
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

}  // namespace video
