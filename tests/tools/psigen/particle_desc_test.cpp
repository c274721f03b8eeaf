/*
 * Turns one manifest line into a particle description and reads the result back byte by byte, so
 * that the binary layout is pinned down and not just the parsing. Mistaken lines must give no
 * description and a message.
 */
#include "psigen/particle_desc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tools {
namespace {

ManifestEntry Entry(const std::string& line) {
    return ParseManifest(line).at(0);
}

// Puts four bytes together, lowest first, and copies the bits into a float. The top byte is
// widened to unsigned before its shift, as a value such as the BF of -1.0f would otherwise reach
// the sign bit of an int.
float FloatAt(const ParticleDesc& desc, int offset) {
    uint32_t bits =
        desc[offset] | desc[offset + 1] << 8 | desc[offset + 2] << 16 | uint32_t{desc[offset + 3]} << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(ParticleDescTest, PlacesFieldsAtTheirOffsetsLittleEndian) {
    std::string error;
    auto desc = ParticleDescFromEntry(Entry("p.psi emission=300 lifetime=-1 relative=1 speed=10,40 "
                                            "colour_end=0.1,0.2,0.3,0.5 alpha_var=0.25"),
                                      &error);
    ASSERT_TRUE(desc) << error;
    EXPECT_EQ((*desc)[0], 0);  // the sprite's slot stays empty
    // 300 is 0x012C: the low byte 0x2C comes first, then 0x01.
    EXPECT_EQ((*desc)[4], 300 & 0xFF);
    EXPECT_EQ((*desc)[5], 300 >> 8);
    EXPECT_EQ(FloatAt(*desc, 8), -1.0f);
    EXPECT_EQ((*desc)[28], 1);
    EXPECT_EQ((*desc)[29] | (*desc)[30] | (*desc)[31], 0);
    EXPECT_EQ(FloatAt(*desc, 32), 10.0f);
    EXPECT_EQ(FloatAt(*desc, 36), 40.0f);
    // 0.5 is the last of the four values of colour_end.
    EXPECT_EQ(FloatAt(*desc, 116), 0.5f);
    EXPECT_EQ(FloatAt(*desc, 124), 0.25f);
    EXPECT_EQ(FloatAt(*desc, 64), 0.0f);  // fields not given are zero
}

TEST(ParticleDescTest, RefusesMistakes) {
    // In turn: a value too few, one too many, an unknown key, no number, an empty part, and a word
    // without "=".
    for (const char* line : {"p.psi speed=10", "p.psi speed=1,2,3", "p.psi sped=1,2", "p.psi emission=many",
                             "p.psi size=1,,2", "p.psi stray"}) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(ParticleDescFromEntry(Entry(line), &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace tools
