/*
 * Checks DecodePngImage on one-row files made by EncodePng, on damaged copies of such a file and
 * on one stored file. Decode copies the returned buffer into a vector and frees it at once, so the
 * tests compare plain values and hold no decoder memory. The expected pixels have three bytes each
 * for colour type 2 and four for type 6. A refusal is a null buffer, which leaves ok false.
 */
#include "core/png_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "largest_allocation.h"
#include "png_bytes.h"

namespace {

struct Decoded {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, colorType = -1;
    bool ok = false;
};

Decoded Decode(const std::string& bytes) {
    Decoded d;
    uint8_t* pixels = DecodePngImage(reinterpret_cast<const uint8_t*>(bytes.data()),
                                     static_cast<uint32_t>(bytes.size()), &d.width, &d.height, &d.colorType);
    if (pixels != nullptr) {
        const size_t channels = d.colorType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
        // Two RGB pixels in one row give 3 * 2 * 1 = 6 bytes. Starting with channels, a size_t,
        // keeps the product from being worked out in int.
        d.pixels.assign(pixels, pixels + channels * d.width * d.height);
        d.ok = true;
    }
    // Runs for a refused file too, so FreePngImage has to accept null.
    FreePngImage(pixels);
    return d;
}

TEST(PngDecoder, EveryColourTypeBecomesEightBitBlueFirst) {
    const png_color kPalette[] = {{10, 20, 30}, {200, 100, 50}};
    // Low depths are stretched to 0..255: 2-bit samples count 85 each, so 0, 1, 2, 3 become 0, 85,
    // 170, 255, and 4-bit samples count 17, so 0x3C becomes 51 and 204. The 16-bit rows come out
    // as their high bytes, 0x1234 as 0x12. The transparent palette lists one alpha for two
    // entries, so the second entry is opaque with 255.
    const struct {
        const char* name;
        PngRecipe recipe;
        int colorType;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"grey 1-bit",
         {4, 1, PNG_COLOR_TYPE_GRAY, {0b1010'0000}, {}, {}},
         2,
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0}},
        {"grey 2-bit",
         {4, 2, PNG_COLOR_TYPE_GRAY, {0b0001'1011}, {}, {}},
         2,
         {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
        {"grey 4-bit", {2, 4, PNG_COLOR_TYPE_GRAY, {0x3C}, {}, {}}, 2, {51, 51, 51, 204, 204, 204}},
        {"grey 8-bit", {1, 8, PNG_COLOR_TYPE_GRAY, {0x80}, {}, {}}, 2, {128, 128, 128}},
        {"grey 16-bit", {1, 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34}, {}, {}}, 2, {0x12, 0x12, 0x12}},
        {"grey-alpha", {1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {100, 50}, {}, {}}, 6, {100, 100, 100, 50}},
        {"palette",
         {2, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}, {kPalette[0], kPalette[1]}, {}},
         2,
         {30, 20, 10, 50, 100, 200}},
        {"palette 4-bit",
         {2, 4, PNG_COLOR_TYPE_PALETTE, {0x10}, {kPalette[0], kPalette[1]}, {}},
         2,
         {50, 100, 200, 30, 20, 10}},
        {"palette with transparency",
         {2, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}, {kPalette[0], kPalette[1]}, {128}},
         6,
         {30, 20, 10, 128, 50, 100, 200, 255}},
        {"RGB", {1, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30}, {}, {}}, 2, {30, 20, 10}},
        {"RGBA", {1, 8, PNG_COLOR_TYPE_RGBA, {10, 20, 30, 40}, {}, {}}, 6, {30, 20, 10, 40}},
        {"RGB 16-bit", {1, 16, PNG_COLOR_TYPE_RGB, {10, 1, 20, 2, 30, 3}, {}, {}}, 2, {30, 20, 10}},
        {"RGBA 16-bit",
         {1, 16, PNG_COLOR_TYPE_RGBA, {10, 1, 20, 2, 30, 3, 40, 4}, {}, {}},
         6,
         {30, 20, 10, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(EncodePng(c.recipe));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.recipe.width);
        EXPECT_EQ(d.height, 1);
        EXPECT_EQ(d.colorType, c.colorType);
        EXPECT_EQ(d.pixels, c.pixels);
    }
}

TEST(PngDecoder, DamagedDataFailsCleanly) {
    const std::string good = EncodePng({2, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6}, {}, {}});
    std::string badCrc = good;
    // The signature takes 8 bytes, the chunk's length and type 8 and its data 13, so the checksum
    // starts at byte 29.
    badCrc[29] ^= 0x55;  // inside the header chunk's checksum
    std::string wrongSignature = good;
    wrongSignature[1] = 'Q';
    // The cut at 20 falls inside the header's data, which spans bytes 16 to 28. Dropping the last
    // 20 bytes removes the 12-byte end chunk and 8 bytes of the image data chunk.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"signature only", good.substr(0, 8)},
                 {"cut in the header", good.substr(0, 20)},
                 {"cut in the data", good.substr(0, good.size() - 20)},
                 {"bad checksum", badCrc},
                 {"wrong signature", wrongSignature},
                 {"shorter than a signature", good.substr(0, 5)},
                 {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Decode(c.bytes).ok);
    }
    int w = 0, h = 0, type = 0;
    // A null buffer is refused even though the size passed with it is not 0.
    EXPECT_EQ(DecodePngImage(nullptr, 100, &w, &h, &type), nullptr);
    FreePngImage(nullptr);
}

// A chunk that claims more than the file holds (2 GB in a file of 133 bytes) refuses the picture
// before libpng allocates what it claims.
TEST(PngDecoder, AChunkClaimingMoreThanTheFileIsRefusedUnallocated) {
    std::ifstream file(KELMORA_FUZZ_FINDS "/png-decoder-oom.png", std::ios::binary);
    const std::string found{std::istreambuf_iterator<char>(file), {}};
    // A file that could not be opened gives an empty string, which the decoder refuses as well, so
    // without this check the test would pass without trying the real data.
    ASSERT_EQ(found.size(), 133u);
    const LargestAllocation largest;
    EXPECT_FALSE(Decode(found).ok);
    // Where the largest allocation is not known, the refusal above is the whole test. Otherwise
    // the limit is 64 MB, far below the size the chunk claims.
    if (largest.Known()) {
        EXPECT_LT(largest.Bytes(), size_t{64} << 20);
    }
}

}  // namespace
