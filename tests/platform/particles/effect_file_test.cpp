/*
 * Feeds effect texts held in memory to ParseEffectFile and checks both outcomes. A well-formed
 * text gives a flat list of emitters that carry their folder path, and a malformed one gives
 * false, an empty list and a message that starts with the line of the fault. The tests go through
 * Parse and share no state.
 */
#include "particles/effect_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Parse(const std::string& text, std::vector<EmitterDesc>* out, std::string* error) {
    return ParseEffectFile(text.data(), text.size(), out, error);
}

TEST(EffectFile, EmittersInNestedFoldersWithTheirSettings) {
    const std::string text = R"(magic_particles 1
# a comment
emitter top { rate 5 }
folder "Fire and smoke" {
    folder inner {
        emitter "big flame" {
            image file flame.png 32
            loop 0  duration 2.5  life 0.5 1
            color FF8000 200000  alpha 255 0  additive 1
            position_mode 1  direction_mode 1  tail 0
        }
    }
    emitter smoke { image ring 24 }
})";
    std::vector<EmitterDesc> out;
    std::string error;
    ASSERT_TRUE(Parse(text, &out, &error)) << error;
    // Folders give no entries of their own: two folders and three emitters come back as three, in
    // file order.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].folder, "");
    // Nested folder names are joined with a slash, outermost first.
    EXPECT_EQ(out[1].folder, "Fire and smoke/inner");
    EXPECT_EQ(out[1].name, "big flame");
    EXPECT_EQ(out[1].image.file, "flame.png");
    EXPECT_EQ(out[1].image.size, 32);
    EXPECT_FALSE(out[1].loop);
    EXPECT_FLOAT_EQ(out[1].duration, 2.5f);
    EXPECT_EQ(out[1].colorStart, 0xFF8000u);
    EXPECT_TRUE(out[1].additive);
    EXPECT_EQ(out[1].positionMode, 1);
    EXPECT_FALSE(out[1].tail);
    EXPECT_EQ(out[2].folder, "Fire and smoke");
    EXPECT_EQ(out[2].image.shape, "ring");
}

TEST(EffectFile, MalformedFilesFailWithTheLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"", "line 1"},
        {"magic_particles 2\nemitter a {}", "line 1"},
        {"magic_particles 1\n", "line 1"},
        {"magic_particles 1\nemitter a { rate }", "line 2"},
        {"magic_particles 1\nemitter a {\n rate -1 }", "line 3"},
        {"magic_particles 1\nemitter a {\n rate nan }", "line 3"},
        {"magic_particles 1\nemitter a {\n speed 1e40 1 }", "line 3"},
        {"magic_particles 1\nemitter a {\n life 2 1 }", "line 3"},
        {"magic_particles 1\nemitter a {\n colour FFFFFF FFFFFF }", "line 3"},
        {"magic_particles 1\nemitter a {\n color FFF FFFFFF }", "line 3"},
        {"magic_particles 1\nemitter a {\n image file ../../etc/passwd 8 }", "line 3"},
        {"magic_particles 1\nemitter a {\n image blob 8 }", "line 3"},
        {"magic_particles 1\nemitter a {\n image disc 100000 }", "line 3"},
        {"magic_particles 1\nfolder f {\nemitter a { }", "line 3"},
        {"magic_particles 1\nemitter \"a { }", "line 2"},
        {"magic_particles 1\nparticle a { }", "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<EmitterDesc> out;
        std::string error;
        EXPECT_FALSE(Parse(c.text, &out, &error));
        // Nothing may be left in the list by a parse that failed half way.
        EXPECT_TRUE(out.empty());
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.line, 0), 0u) << error;
    }
}

TEST(EffectFile, DeepFolderNestingIsRefused) {
    std::string text = "magic_particles 1\n";
    for (int i = 0; i < 40; ++i) {
        text += "folder f {";
    }
    std::vector<EmitterDesc> out;
    std::string error;
    EXPECT_FALSE(Parse(text, &out, &error));
}

}  // namespace
