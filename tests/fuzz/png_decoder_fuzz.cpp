// Any bytes through the engine's PNG hook, as they come and behind a PNG signature: a
// decoded image is always 8-bit RGB or RGBA with every row there.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/png_decoder.h"

namespace {

void DecodeAndCheck(const uint8_t* data, size_t size) {
    int width = 0, height = 0, colorType = 0;
    uint8_t* pixels = DecodePngImage(data, static_cast<uint32_t>(size), &width, &height, &colorType);
    if (pixels == nullptr) {
        return;
    }
    if (width <= 0 || height <= 0 || (colorType != 2 && colorType != 6)) {
        abort();
    }
    const size_t bytes = static_cast<size_t>(width) * height * (colorType == 6 ? 4 : 3);
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < bytes; i += 97) {
        sum = sum + pixels[i];
    }
    sum = sum + pixels[bytes - 1];
    FreePngImage(pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeAndCheck(data, size);
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> withSignature(kSignature, kSignature + 8);
    withSignature.insert(withSignature.end(), data, data + size);
    DecodeAndCheck(withSignature.data(), withSignature.size());
    return 0;
}
