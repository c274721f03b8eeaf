/*
 * Draws simple shapes as white pixels with varying alpha and packs ARGB pixels into a PNG held in
 * memory. Coverage gives the alpha for one point, and DrawParticleShape samples it at each pixel.
 * EncodePng reorders pixels into PNG rows, compresses them with zlib and wraps the results with
 * PutChunk.
 */
#include "particles/particle_image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

// Coverage of a shape at (dx, dy) from the centre, radius r, from 0 to 1.
float Coverage(const std::string& shape, float dx, float dy, float r) {
    // Distance as a share of the radius: 0 at the centre, 1 at the middle of an edge and above 1
    // in the corners, where the clamps give 0.
    const float d = std::sqrt(dx * dx + dy * dy) / r;
    if (shape == "square") {
        return 1.0f;
    }
    if (shape == "ring") {
        // Full at three quarters of the radius and gone 0.2 to either side, so the band runs from
        // 0.55 to 0.95.
        return std::clamp(1.0f - std::abs(d - 0.75f) * 5.0f, 0.0f, 1.0f);
    }
    if (shape == "spark") {
        // Two thin arms along the axes, fading outwards, joined with a core that ends at half the
        // radius. On an axis at d = 0.5 the arm gives 0.5 and the core 0.
        const float cross = std::max(0.0f, 1.0f - std::min(std::abs(dx), std::abs(dy)) / (r * 0.15f));
        return std::clamp(std::max(cross * (1.0f - d), (1.0f - d * 2.0f)), 0.0f, 1.0f);
    }
    return std::clamp(1.0f - d, 0.0f, 1.0f);  // a soft disc
}

void PutChunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& body) {
    const auto put32 = [png](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png->push_back(static_cast<uint8_t>(v >> shift));
        }
    };
    put32(static_cast<uint32_t>(body.size()));
    // An index rather than a pointer, since the inserts may move the buffer. Taken after the
    // length, because a PNG checksum covers the type and body but not the length.
    const size_t start = png->size();
    png->insert(png->end(), type, type + 4);
    png->insert(png->end(), body.begin(), body.end());
    put32(static_cast<uint32_t>(crc32(0, png->data() + start, static_cast<uInt>(png->size() - start))));
}

}  // namespace

std::vector<uint32_t> DrawParticleShape(const std::string& shape, int size) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    const float r = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres to keep the shape symmetric: for size 4 the offsets are -1.5,
            // -0.5, 0.5 and 1.5.
            const float c =
                Coverage(shape, static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r, r);
            pixels[static_cast<size_t>(y) * size + x] = (static_cast<uint32_t>(c * 255.0f) << 24) | 0xFFFFFF;
        }
    }
    return pixels;
}

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> raw;
    // Each row is one filter byte and four bytes per pixel, so a 2 by 2 image takes 18 bytes. The
    // argb vector must hold width times height pixels.
    raw.reserve(static_cast<size_t>(height) * (width * 4 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * width + x];
            raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                   static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
        }
    }
    // Goes in as the worst-case capacity and comes back from compress as the real length, to which
    // the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    for (const uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    PutChunk(&png, "IHDR", header);
    PutChunk(&png, "IDAT", packed);
    PutChunk(&png, "IEND", {});
    return png;
}
