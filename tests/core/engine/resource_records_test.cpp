/*
 * Parses short scripts and compares the fields of the resulting records with the expected values,
 * without making engine objects. Each kind is tried with its parameters left out, to pin the
 * defaults, and with them set. Records that name a base start as a copy of it, so a chain such as
 * a1, a2, a3 shows which fields are inherited. Blend and animation modes are bit sets, and their
 * constants set or clear single bits of the value already there.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/engine/resource_script.h"
#include "resource_fixture.h"

namespace {

// A failure is reported at a line in here and not at the caller's, so the printed values have to
// tell which sprite was meant. The array holds tx, ty, w, h, hotX, hotY in that order.
void ExpectSpriteFields(const RSprite& s, const std::string& texname, std::array<float, 6> rectAndHot,
                        int blend, uint32_t color, float z, bool flipX, bool flipY) {
    EXPECT_EQ(s.texname, texname);
    EXPECT_EQ((std::array<float, 6>{s.tx, s.ty, s.w, s.h, s.hotX, s.hotY}), rectAndHot);
    EXPECT_EQ(s.blend, blend);
    EXPECT_EQ(s.color, color);
    EXPECT_FLOAT_EQ(s.z, z);
    EXPECT_EQ(s.flipX, flipX);
    EXPECT_EQ(s.flipY, flipY);
}

}  // namespace

TEST_F(ResourceTest, SpritesTakeTheirDefaultsAndCopyTheirBase) {
    std::vector<std::string> log;
    // The texture name "t 3" is quoted because of its space, while a.png can stand bare. Bases are
    // defined before the records that copy them.
    auto rm = Load(R"(Texture t1 { filename = a.png mipmap = true }
        Sprite s1 { texture = t1 rect = 0,0,64,32 hotspot = 32,16 }
        Sprite s2 : s1 { color = 80FFFFFF }
        Sprite s3 { texture = "t 3" rect = 1,2,3,4 hotspot = 5,6 blendmode = COLORADD,ALPHABLEND,NOZWRITE
                    color = FF00FF00 zorder = 0.25 flip = true,false resgroup = 7 }
        Sprite s4 : s3 { flip = false , true })",
                   &log);
    // The message is evaluated only when the check fails, so log[0] is not touched while the log
    // is empty.
    EXPECT_TRUE(log.empty()) << log[0];
    const auto* t1 = Record<RTexture>(*rm, kResTexture, "t1");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->filename, "a.png");
    EXPECT_TRUE(t1->mipmap);
    const auto* s1 = Record<RSprite>(*rm, kResSprite, "s1");
    const auto* s2 = Record<RSprite>(*rm, kResSprite, "s2");
    const auto* s3 = Record<RSprite>(*rm, kResSprite, "s3");
    const auto* s4 = Record<RSprite>(*rm, kResSprite, "s4");
    ASSERT_TRUE(s1 && s2 && s3 && s4);
    ExpectSpriteFields(*s1, "t1", {0, 0, 64, 32, 32, 16}, 2, 0xFFFFFFFF, 0.5f, false, false);
    // Only the colour differs from s1; texture, rectangle and hot spot come from the copied base.
    ExpectSpriteFields(*s2, "t1", {0, 0, 64, 32, 32, 16}, 2, 0x80FFFFFF, 0.5f, false, false);
    // Blend starts at 2: COLORADD sets 1, ALPHABLEND sets 2 again, NOZWRITE clears a bit that was
    // not set, which leaves 3.
    ExpectSpriteFields(*s3, "t 3", {1, 2, 3, 4, 5, 6}, 3, 0xFF00FF00, 0.25f, true, false);
    // The base's flip of true,false is replaced as a pair, not merged with the new one.
    ExpectSpriteFields(*s4, "t 3", {1, 2, 3, 4, 5, 6}, 3, 0xFF00FF00, 0.25f, false, true);
    EXPECT_EQ(s1->resgroup, 0);
    EXPECT_EQ(s4->resgroup, 7);
    // The name is the one field that must not come from the base, or s4 would answer as s3, while
    // the resource group is inherited.
    EXPECT_EQ(s4->name, "s4");
}

TEST_F(ResourceTest, AnimationsAddFramesSpeedModeAndLimits) {
    auto rm = Load(R"(Animation a1 { texture = t1 rect = 0,0,32,32 }
        Animation a2 : a1 { frames = 8 fps = 24.5 mode = REVERSE,PINGPONG,NOLOOP min_limit = 0.2 max_limit = 0.6 }
        Animation a3 : a2 { mode = FORWARD,LOOP zorder = 1 })");
    const auto* a1 = Record<RAnimation>(*rm, kResAnimation, "a1");
    const auto* a2 = Record<RAnimation>(*rm, kResAnimation, "a2");
    const auto* a3 = Record<RAnimation>(*rm, kResAnimation, "a3");
    ASSERT_TRUE(a1 && a2 && a3);
    EXPECT_EQ(a1->w, 32.0f);
    // One frame and mode 4, looping, are the defaults.
    EXPECT_EQ((std::array{a1->frames, a1->mode}), (std::array{1, 4}));
    EXPECT_EQ((std::array{a1->fps, a1->minLimit, a1->maxLimit}), (std::array{12.0f, 0.0f, 0.0f}));
    // From the default 4, REVERSE sets 1, PINGPONG sets 2 and NOLOOP clears 4, which leaves 3.
    EXPECT_EQ((std::array{a2->frames, a2->mode}), (std::array{8, 3}));
    EXPECT_EQ((std::array{a2->fps, a2->minLimit, a2->maxLimit}), (std::array{24.5f, 0.2f, 0.6f}));
    EXPECT_EQ(a2->texname, "t1");
    // Starts from a2's 3, not from the default: FORWARD clears 1, leaving 2, and LOOP sets 4,
    // giving 6.
    EXPECT_EQ(a3->mode, 6);
    EXPECT_EQ(a3->frames, 8);
    EXPECT_EQ(a3->z, 1.0f);
}

TEST_F(ResourceTest, FileKindsTakeTheirOwnParameters) {
    // None of the files named here is served. The records keep just the names, so parsing succeeds
    // without them.
    auto rm = Load(R"(Resource r { filename = "data.bin" resgroup = 2 }
        Sound e { filename = "click.wav" }
        Stream st { filename = "theme.ogg" }
        StringTable strings { filename = "texts.txt" }
        Music m1 { filename = x.ogg }
        Music m2 { filename = y.ogg amplify = 80 }
        Target r1 { }
        Target r2 { size = 128,64 zbuffer = true }
        Font f1 { filename = "main.fnt" }
        Font f2 { filename = "big.fnt" mipmap = true blendmode = COLORADD color = FF0000FF zorder = 0.1
                  scale = 2 proportion = 0.8 rotation = 0.5 tracking = 3 spacing = 1.5 }
        Particle p { filename = "fire.psi" sprite = spark }
        Distortion d1 { }
        Distortion d2 { texture = t rect = 1,2,30,40 mesh = 8,6 blendmode = ZWRITE color = "7F7F7F7F" zorder = 0 })");
    // The script word and the kind can differ: Sound makes a kResEffect record.
    const struct {
        int kind;
        const char* name;
        const char* filename;
    } files[] = {{kResResource, "r", "data.bin"}, {kResEffect, "e", "click.wav"},
                 {kResStream, "st", "theme.ogg"}, {kResStringTable, "strings", "texts.txt"},
                 {kResMusic, "m1", "x.ogg"},      {kResFont, "f1", "main.fnt"},
                 {kResParticle, "p", "fire.psi"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Record casts dynamically, so a null result means either that no such record exists or
        // that its type does not derive from RFileResource. The assertion covers both.
        const auto* record = Record<RFileResource>(*rm, f.kind, f.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->filename, f.filename);
    }
    EXPECT_EQ(rm->FindRes(kResResource, "r")->resgroup, 2);
    // An omitted amplify gives 50.
    EXPECT_EQ(Record<RMusic>(*rm, kResMusic, "m1")->amplify, 50);
    EXPECT_EQ(Record<RMusic>(*rm, kResMusic, "m2")->amplify, 80);
    const auto* r1 = Record<RTarget>(*rm, kResTarget, "r1");
    const auto* r2 = Record<RTarget>(*rm, kResTarget, "r2");
    // A target without parameters is 256 by 256 with no depth buffer.
    EXPECT_EQ((std::array{r1->width, r1->height, int{r1->zbuffer}}), (std::array{256, 256, 0}));
    EXPECT_EQ((std::array{r2->width, r2->height, int{r2->zbuffer}}), (std::array{128, 64, 1}));
    const auto* f1 = Record<RFont>(*rm, kResFont, "f1");
    const auto* f2 = Record<RFont>(*rm, kResFont, "f2");
    EXPECT_EQ((std::array{int{f1->mipmap}, f1->blend}), (std::array{0, 2}));
    EXPECT_EQ(f1->color, 0xFFFFFFFF);
    // Listed as z, scale, proportion, tracking, spacing, rotation. Scale, proportion and spacing
    // default to 1, so an unset font is drawn unchanged in these respects.
    EXPECT_EQ((std::array{f1->z, f1->scale, f1->proportion, f1->tracking, f1->spacing, f1->rotation}),
              (std::array{0.5f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ((std::array{int{f2->mipmap}, f2->blend}), (std::array{1, 3}));
    EXPECT_EQ(f2->color, 0xFF0000FF);
    EXPECT_EQ((std::array{f2->z, f2->scale, f2->proportion, f2->tracking, f2->spacing, f2->rotation}),
              (std::array{0.1f, 2.0f, 0.8f, 3.0f, 1.5f, 0.5f}));
    EXPECT_EQ(Record<RParticle>(*rm, kResParticle, "p")->spritename, "spark");
    const auto* d1 = Record<RDistort>(*rm, kResDistortion, "d1");
    const auto* d2 = Record<RDistort>(*rm, kResDistortion, "d2");
    // The default mesh is 2 by 2 with the usual blend mode 2, while the rectangle stays empty
    // until the script gives one.
    EXPECT_EQ((std::array{d1->cols, d1->rows, d1->blend}), (std::array{2, 2, 2}));
    EXPECT_EQ((std::array{d1->tx, d1->ty, d1->w, d1->h, d1->z}), (std::array{0.0f, 0.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(d1->color, 0xFFFFFFFF);
    // ZWRITE adds 4 to the default 2, giving 6.
    EXPECT_EQ((std::array{d2->cols, d2->rows, d2->blend}), (std::array{8, 6, 6}));
    EXPECT_EQ((std::array{d2->tx, d2->ty, d2->w, d2->h, d2->z}),
              (std::array{1.0f, 2.0f, 30.0f, 40.0f, 0.0f}));
    // The colour is quoted in the script because a bare word that starts with a digit can be
    // split: 80C0A0 is read as 80C, 0A and 0.
    EXPECT_EQ(d2->color, 0x7F7F7F7Fu);
    EXPECT_EQ(d2->texname, "t");
}

TEST_F(ResourceTest, ModeConstantsSetAndClearBitsOfTheDefault) {
    // Expected values follow from the defaults, blend 2 and mode 4. ZWRITE and VVLIGHT set 4 and
    // 8, so 2 becomes 14; ALPHAADD clears 2, leaving 0; COLORMUL clears 1, which was not set, so 2
    // stays. REVERSE and PINGPONG turn mode 4 into 7.
    const struct {
        const char* values;
        int blend;
        int mode;
    } cases[] = {
        {"COLORADD,ALPHABLEND,NOZWRITE", 3, 4},
        {"ALPHAADD", 0, 4},
        {"ZWRITE,VVLIGHT", 14, 4},
        {"COLORMUL", 2, 4},
        {"REVERSE,PINGPONG", 2, 7},
        {"NOLOOP,NOPINGPONG", 2, 0},
        {"FORWARD", 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        const std::string values = c.values;
        // The same constants go to both parameters. Those of the other family must leave the value
        // at its default, which is why the blend cases expect mode 4 and the mode cases expect
        // blend 2.
        auto rm = Load("Animation a { blendmode = " + values + " }\nAnimation b { mode = " + values + " }");
        EXPECT_EQ(Record<RAnimation>(*rm, kResAnimation, "a")->blend, c.blend);
        EXPECT_EQ(Record<RAnimation>(*rm, kResAnimation, "b")->mode, c.mode);
    }
}
