/*
 * Takes manifest lines through the whole sound path: the line becomes a recipe, the recipe
 * samples, and the samples a WAV or Ogg Vorbis file in memory. The samples are checked for length
 * and level, the WAV header field by field, and the Ogg file by decoding it again and counting the
 * bytes.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "soundgen/sound_file.h"
#include "soundgen/tone.h"

namespace tools {
namespace {

// A refused line is recorded as a failure and the test goes on with a default recipe, so that an
// empty optional is not read.
SoundRecipe Recipe(const std::string& line) {
    std::string error;
    auto recipe = SoundRecipeFromEntry(ParseManifest(line).at(0), &error);
    EXPECT_TRUE(recipe) << line << ": " << error;
    return recipe.value_or(SoundRecipe{});
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

TEST(SoundSynthTest, RefusesBadLines) {
    for (const char* line :
         {"a.mp3 beep 1", "a.wav hum 1", "a.wav beep 0", "a.wav beep 61", "a.wav beep",
          "a.wav beep 1 volume=2", "a.wav beep 1 channels=3", "a.wav beep 1 pitch=2", "a.wav beep 1s"}) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(SoundRecipeFromEntry(ParseManifest(line).at(0), &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SoundSynthTest, EverySoundStaysWithinItsVolumeAndStartsAndEndsSilent) {
    for (const char* kind : {"click", "chime", "beep", "loop"}) {
        SCOPED_TRACE(kind);
        auto samples = Synthesize(Recipe(std::string("a.wav ") + kind + " 0.5 volume=0.5 rate=8000"));
        // Half a second at 8000 frames per second.
        ASSERT_EQ(samples.Frames(), 4000u);
        // The projection compares magnitudes but returns the sample itself, which may be negative;
        // hence the second abs below.
        auto peak = std::ranges::max(samples.data, {}, [](float s) { return std::abs(s); });
        EXPECT_LE(std::abs(peak), 0.5f);
        EXPECT_GT(std::abs(peak), 0.0f);
        EXPECT_EQ(samples.data.front(), 0.0f);
        EXPECT_NEAR(samples.data.back(), 0.0f, 0.01f);
    }
}

TEST(SoundSynthTest, WavHeaderDescribesTheSamples) {
    auto wav = EncodeWav(Synthesize(Recipe("a.wav beep 0.1 rate=22050 channels=2")));
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size leaves out the eight bytes of the tag and of the size itself.
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(wav[22], 2);                    // channels
    EXPECT_EQ(Le32(wav, 24), 22050u);         // frames per second
    EXPECT_EQ(Le32(wav, 28), 22050u * 4);     // bytes per second
    // 0.1 s at 22050 is 2205 frames of two channels with two bytes each, 8820 bytes; with the 44
    // of the header the file has 8864.
    EXPECT_EQ(Le32(wav, 40), 2205u * 2 * 2);  // data bytes
    EXPECT_EQ(wav.size(), 44u + 2205 * 4);
}

// Reads an Ogg Vorbis file from memory through libvorbisfile, as the engine's mixer does.
struct MemoryFile {
    // Borrowed: the bytes must outlive the reading.
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Works as fread does: it returns the whole items read, and 0 at the end of the bytes, which the
// decoder takes as the end of the file.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    size_t n = std::min(size * count, file->bytes->size() - file->at);
    std::memcpy(out, file->bytes->data() + file->at, n);
    file->at += n;
    return size ? n / size : 0;
}

TEST(SoundSynthTest, OggDecodesToTheRequestedLength) {
    auto ogg = EncodeOggVorbis(Synthesize(Recipe("a.ogg loop 1.5 rate=44100 channels=2")));
    ASSERT_FALSE(ogg.empty());
    MemoryFile file{&ogg};
    OggVorbis_File vf;
    // Without a seek function the stream is read once from front to back; without a close function
    // the bytes stay with the test.
    ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
    ASSERT_EQ(ov_open_callbacks(&file, &vf, nullptr, 0, callbacks), 0);
    vorbis_info* info = ov_info(&vf, -1);
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->rate, 44100);
    char buffer[4096];
    long total = 0;
    int section = 0;
    // ov_read returns 0 at the end and a negative number on an error. Both stop the loop, so an
    // error shows as a total that is too small.
    for (long n; (n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;)
        total += n;
    // 1.5 s at 44100 is 66150 frames, each of two channels with two bytes.
    EXPECT_EQ(total, 66150 * 2 * 2);
    ov_clear(&vf);
}

}  // namespace
}  // namespace tools
