#include "d3d/image_codec.h"

namespace d3d {

ImageFormat DetectImageFormat(const void*, size_t) { return ImageFormat::Unknown; }
bool ReadImageInfo(const void*, size_t, int*, int*, ImageFormat*) { return false; }
bool DecodeImage(const void*, size_t, Image*) { return false; }
ImageFormat FormatFromFileName(const std::string&) { return ImageFormat::Png; }
bool EncodeImage(ImageFormat, const uint8_t*, int, int, int, bool, std::vector<uint8_t>*) { return false; }
bool SaveImageFile(const std::string&, ImageFormat, const uint8_t*, int, int, int, bool) { return false; }

}  // namespace d3d
