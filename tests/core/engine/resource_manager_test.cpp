/*
 * Loads resource scripts from memory and checks what the manager makes of them: textures, sprites,
 * animations, fonts and other objects. A script first becomes records, found by kind and name; an
 * object is made from its record when it is asked for, so a test that reads records only needs no
 * image files. Tests cover both settings of shareObjects, name lookup and hashing, the cache of
 * parsed scripts, and a directory of real scripts read from disk. Files() has to be filled before
 * Load, which adds the script itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/engine/animation.h"
#include "core/engine/distortion_mesh.h"
#include "core/engine/font.h"
#include "core/engine/particle_system.h"
#include "core/engine/resource_script.h"
#include "core/engine/resource_script_cache.h"
#include "core/engine/sprite.h"
#include "core/engine/string_table.h"
#include "resource_fixture.h"

namespace {

// The two sprites name their textures in different ways: s1 through the declared record t1, s2 by
// a bare file name that no Texture record declares.
constexpr char kSprites[] = R"(Texture t1 { filename = "a.png" }
Sprite s1 { texture = t1 rect = 0,0,4,2 hotspot = 2,1 color = 80FFFFFF zorder = 0.25 flip = true,false }
Sprite s2 { texture = "b.png" rect = 0,0,2,2 })";

}  // namespace

TEST_F(ResourceTest, SharedSpritesComeFromTheirRecords) {
    Files() = {{"a.png", Png(4, 4)}, {"b.png", Png(2, 2)}};
    auto rm = Load(kSprites);
    hgeSprite* s1 = rm->GetSprite("s1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(rm->GetSprite("s1"), s1);
    EXPECT_EQ((std::array{s1->GetWidth(), s1->GetHeight()}), (std::array{4.0f, 2.0f}));
    float hx = 0, hy = 0;
    s1->GetHotSpot(&hx, &hy);
    EXPECT_EQ((std::array{hx, hy}), (std::array{2.0f, 1.0f}));
    EXPECT_EQ(s1->GetColor(3), 0x80FFFFFFu);
    EXPECT_EQ(s1->GetZ(2), 0.25f);
    // Both start out opposite to the expected answer, so a GetFlip that wrote nothing would fail
    // the check.
    bool fx = false, fy = true;
    s1->GetFlip(&fx, &fy);
    EXPECT_TRUE(fx && !fy);
    EXPECT_EQ(s1->GetTexture(), rm->GetTexture("t1"));
    // A texture named by file only is loaded on first use and declared under that name.
    HTEXTURE b = rm->GetSprite("s2")->GetTexture();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Record<RTexture>(*rm, kResTexture, "b.png")->filename, "b.png");
    // An unknown name and a null name both give null rather than a failure the caller must catch.
    EXPECT_EQ(rm->GetSprite("missing"), nullptr);
    EXPECT_EQ(rm->GetSprite(nullptr), nullptr);
}

TEST_F(ResourceTest, UndeclaredTexturesAreLoadedOnceAndDeclared) {
    Files()["c.png"] = Png(8, 4);
    hgeResourceManager rm(nullptr);
    HTEXTURE c = rm.GetTexture("c.png", 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(hge_->Texture_GetWidth(c), 8);
    EXPECT_EQ(rm.FindRes(kResTexture, "c.png")->resgroup, 3);
    // With the file gone, the next call can succeed only from the record that the first load
    // declared, and it must return the same handle.
    Files().erase("c.png");
    EXPECT_EQ(rm.GetTexture("c.png"), c);
    EXPECT_EQ(rm.GetTexture("gone.png"), nullptr);
    // A failed load must not declare the name, or a later lookup would find a record without a
    // texture.
    EXPECT_EQ(rm.FindRes(kResTexture, "gone.png"), nullptr);
}

TEST_F(ResourceTest, UnsharedSpritesAreCachedUntilPurged) {
    Files() = {{"a.png", Png(4, 4)}, {"b.png", Png(2, 2)}};
    auto rm = Load(kSprites);
    rm->shareObjects = false;
    hgeSprite* first = rm->GetSprite("s1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rm->GetSprite("s1"), first);
    // With sharing off the sprite is kept outside its record, whose handle stays null.
    // PurgeSprites is what ends its life, so first must not be used after that call.
    EXPECT_EQ(rm->FindRes(kResSprite, "s1")->handle, nullptr);
    HTEXTURE firstTexture = first->GetTexture();
    ASSERT_NE(firstTexture, nullptr);
    ASSERT_NE(rm->GetSprite("s2"), nullptr);
    rm->PurgeSprites();
    // Until the purge the first sprite's texture stays alive beside a newly loaded one.
    hgeSprite* second = rm->GetSprite("s1");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->GetTexture(), nullptr);
    // Width 4 is that of a.png, so the sprite made after the purge has a usable texture and not a
    // stale handle.
    EXPECT_EQ(hge_->Texture_GetWidth(second->GetTexture()), 4);
    // Left in the cache on purpose: the manager frees it with itself.
}

TEST_F(ResourceTest, SpritesSharedBeforeTheSwitchKeepTheirTextureRecord) {
    // The script also names b.png, but s2 is not asked for, so that file is not needed here.
    Files() = {{"a.png", Png(4, 4)}};
    auto rm = Load(kSprites);
    hgeSprite* shared = rm->GetSprite("s1");
    rm->shareObjects = false;
    // A sprite already held by its record is returned even with sharing off; no second one is made
    // for the cache.
    EXPECT_EQ(rm->GetSprite("s1"), shared);
    rm->PurgeSprites();
    rm->shareObjects = true;
    // The purge must leave the texture record usable, since the shared sprite was made from it.
    EXPECT_NE(rm->GetTexture("t1"), nullptr);
}

TEST_F(ResourceTest, OtherObjectsAreMadeFromTheirRecords) {
    Files() = {{"a.png", Png(64, 32)},
               {"p.psi", std::string(128, '\0')},
               {"s.txt", "[HGESTRINGTABLE]\nhello = \"world\"\n"},
               {"raw.bin", "bytes"}};
    auto rm = Load(R"(Texture t { filename = "a.png" }
        Sprite spark { texture = t rect = 0,0,8,8 }
        Animation walk { texture = t rect = 0,0,16,16 frames = 4 fps = 8 mode = PINGPONG }
        Particle fire { filename = "p.psi" sprite = spark }
        Distortion wave { texture = t rect = 0,0,64,32 mesh = 4,3 color = 80808080 }
        StringTable texts { filename = "s.txt" }
        Resource raw { filename = "raw.bin" }
        Target rt { size = 32,16 })");
    hgeAnimation* walk = rm->GetAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetFrames(), 4);
    // PINGPONG is added to the default mode, which already loops, so both flags are set.
    EXPECT_EQ(walk->GetMode(), HGEANIM_LOOP | HGEANIM_PINGPONG);
    EXPECT_EQ(rm->GetAnimation("walk"), walk);
    ASSERT_NE(rm->GetParticleSystem("fire"), nullptr);
    // The name spark exists, but as a sprite; a lookup by another kind must not find it.
    EXPECT_EQ(rm->GetParticleSystem("spark"), nullptr);
    // Get returns an untyped pointer, so the cast is right only while it matches the kind passed
    // to FindRes.
    auto* wave = static_cast<hgeDistortionMesh*>(rm->FindRes(kResDistortion, "wave")->Get(*rm));
    EXPECT_EQ((std::array{wave->GetCols(), wave->GetRows()}), (std::array{4, 3}));
    // Vertex (1, 1) is an inner one of the 4 by 3 mesh, so the colour has to reach beyond the
    // outline.
    EXPECT_EQ(wave->GetVertex(1, 1)->col, 0x80808080u);
    EXPECT_EQ(wave->GetTexture(), rm->GetTexture("t"));
    auto* texts = static_cast<hgeStringTable*>(rm->FindRes(kResStringTable, "texts")->Get(*rm));
    EXPECT_STREQ(texts->GetString("hello"), "world");
    // Comparing as a C string needs a zero after the five bytes; ReadFromMemory adds one to its
    // buffer.
    EXPECT_STREQ(static_cast<const char*>(rm->FindRes(kResResource, "raw")->Get(*rm)), "bytes");
    auto* rt = static_cast<HTARGET>(rm->FindRes(kResTarget, "rt")->Get(*rm));
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(hge_->Texture_GetWidth(hge_->Target_GetTexture(rt)), 32);
}

TEST_F(ResourceTest, FontsTakeTheirSettings) {
    // The character code in the font file is hexadecimal: 41 is the letter A, looked up below.
    Files() = {{"f.png", Png(16, 16)}, {"f.fnt", "[HGEFONT]\nBitmap=f.png\nChar=41,0,0,8,8,0,1\n"}};
    auto rm = Load(
        "Font f { filename = \"f.fnt\" color = FF102030 scale = 2 tracking = 1.5 blendmode = COLORADD }");
    hgeFont* font = rm->GetFont("f");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetColor(), 0xFF102030u);
    EXPECT_EQ((std::array{font->GetScale(), font->GetTracking()}), (std::array{2.0f, 1.5f}));
    // The default blend mode is 2, and COLORADD sets bit 1: 2 | 1 = 3.
    EXPECT_EQ(font->GetBlendMode(), 3);
    EXPECT_NE(font->GetSprite(L'A'), nullptr);
    // Names are case-sensitive, so F does not find f.
    EXPECT_EQ(rm->GetFont("F"), nullptr);
}

TEST_F(ResourceTest, NamesAreExactAndTheLatestOfAKindWins) {
    auto rm = Load("Texture tex { filename = lower }\nTexture TEX { filename = upper }\nSprite tex { }");
    EXPECT_EQ(Record<RTexture>(*rm, kResTexture, "tex")->filename, "lower");
    EXPECT_EQ(Record<RTexture>(*rm, kResTexture, "TEX")->filename, "upper");
    EXPECT_EQ(rm->FindRes(kResTexture, "Tex"), nullptr);
    EXPECT_NE(rm->FindRes(kResSprite, "tex"), nullptr);
    auto later = std::make_unique<RTexture>();
    later->name = "tex";
    later->filename = "later";
    // AddRes takes ownership and replaces the record of that kind and name. A script behaves the
    // other way round: there a repeated definition is refused and the first one stays.
    rm->AddRes(kResTexture, std::move(later));
    EXPECT_EQ(Record<RTexture>(*rm, kResTexture, "tex")->filename, "later");
}

TEST_F(ResourceTest, NameHashesIndexRecords) {
    EXPECT_EQ(hgeResourceManager::HashName("abc"), 0x352441C2u);
    EXPECT_EQ(hgeResourceManager::HashName(nullptr), 0u);
    EXPECT_EQ(hgeResourceManager::HashName(""), 0u);
    const char* script =
        "Texture abc { filename = x }\nSprite abc { texture = abc }\nAnimation an { texture = abc }";
    auto hashed = Load(script, nullptr, true);
    const ResDesc* sprite = hashed->FindRes(kResSprite, "abc");
    EXPECT_EQ(sprite->nameHash, 0x352441C2u);
    EXPECT_EQ(hashed->FindRes(kResTexture, "abc")->nameHash, 0x352441C2u);
    // The index is keyed by the name's hash alone, without the kind. The texture and the sprite
    // abc therefore compete for one entry, and the sprite, defined later, holds it.
    EXPECT_EQ(hashed->hashIndex().at(0x352441C2u), sprite);
    EXPECT_EQ(hashed->hashIndex().size(), 2u) << "abc and an; the script's own entry goes with it";
    // A record that refers to a texture also stores the hash of that texture's name, here the same
    // value as its own.
    EXPECT_EQ(Record<RSprite>(*hashed, kResSprite, "abc")->texHash, 0x352441C2u);
    EXPECT_EQ(Record<RAnimation>(*hashed, kResAnimation, "an")->texHash, 0x352441C2u);
    auto plain = Load(script);
    // Without hashNames nothing is indexed and the hash fields stay 0, the same value a null or
    // empty name hashes to.
    EXPECT_TRUE(plain->hashIndex().empty());
    EXPECT_EQ(plain->FindRes(kResSprite, "abc")->nameHash, 0u);
    EXPECT_EQ(Record<RSprite>(*plain, kResSprite, "abc")->texHash, 0u);
}

TEST_F(ResourceTest, TheSampleGameScriptsParseCleanly) {
    const std::filesystem::path demo = KELMORA_DEMO_DIR;
    ASSERT_TRUE(std::filesystem::exists(demo / "Data/main.res")) << demo;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(demo / "Data")) {
        if (entry.path().extension() == ".res") {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            // Keys are relative to the demo directory and use forward slashes on every platform,
            // because lookup is by exact name and the scripts are requested as Data/main.res.
            Files()[std::filesystem::relative(entry.path(), demo).generic_string()] = bytes.str();
        }
    }
    // Walks a copy of the map, so the loop does not depend on Files() staying unchanged while
    // managers are built. Each script is parsed as a top-level one and must log nothing.
    for (const auto& file : std::map(Files())) {
        const std::string name = file.first;
        SCOPED_TRACE(name);
        std::unique_ptr<hgeResourceManager> rm;
        EXPECT_EQ(LogOf([&] { rm = std::make_unique<hgeResourceManager>(name.c_str()); }),
                  std::vector<std::string>{});
    }
    // A sprite of an included script, one that inherits another's and sets its own tint, and
    // one whose blend mode names two flags: each keeps what its script says.
    hgeResourceManager main("Data/main.res");
    constexpr uint32_t kTenthCursorTint = 0xFF80C0A0;  // the default arrow tinted sea green
    EXPECT_EQ(Record<RSprite>(main, kResSprite, "spt_cursor_10")->color, kTenthCursorTint);
    constexpr float kFingerTipX = 14.0f;  // the pointing finger's tip, the cursor's hot spot
    EXPECT_EQ(Record<RSprite>(main, kResSprite, "spt_cursor_hand-finger")->hotX, kFingerTipX);
    // The loading bar's gloss adds its colour and blends by its alpha.
    EXPECT_EQ(Record<RSprite>(main, kResSprite, "spt_canvas_loading_over")->blend, BLEND_COLORADD | BLEND_ALPHABLEND);
    // Only records are read here; images and font files were not put into Files(), so asking for
    // the objects would fail.
    EXPECT_NE(main.FindRes(kResFont, "fnt_main"), nullptr);
}

// While a cache lives, a script parsed before is not parsed again: each manager gets copies of
// its records and makes its own objects. A changed text or included text is parsed anew, and a
// script with a complaint is parsed, and its complaint logged, every time.
TEST_F(ResourceTest, ACachedScriptGivesEachManagerItsOwnCopies) {
    Files() = {{"a.png", Png(4, 4)}, {"inc.res", "Texture t1 { filename = \"a.png\" }"}};
    // Has to be a named variable: the cache works as long as this object lives, and a temporary
    // would be gone before the first Load.
    const ResourceScriptCache cache;
    const std::string script = "Include \"inc.res\"\nSprite s1 { texture = t1 rect = 0,0,4,2 }";
    auto first = Load(script);
    auto second = Load(script);
    ASSERT_NE(second->GetSprite("s1"), nullptr);
    EXPECT_NE(second->GetSprite("s1"), first->GetSprite("s1")) << "each manager makes its own objects";
    EXPECT_EQ(second->GetSprite("s1")->GetWidth(), 4.0f);
    EXPECT_EQ(second->FindRes(kResScript, "t.res"), nullptr) << "the script's own records go after the parse";

    Files()["inc.res"] = "Texture t1 { filename = \"b.png\" }";
    // The manager is a temporary, so the record is valid only within this statement. The file
    // b.png is not served and need not be, since only its name is read.
    EXPECT_EQ(Record<RTexture>(*Load(script), kResTexture, "t1")->filename, "b.png")
        << "the included text changed";
    EXPECT_EQ(Record<RSprite>(*Load("Sprite s1 { rect = 0,0,2,2 }"), kResSprite, "s1")->w, 2.0f)
        << "the text changed";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        std::vector<std::string> log;
        // The second run is the telling one: a result taken from the cache would leave its log
        // empty.
        Load("Sprite s1 { fps = 5 }", &log);
        EXPECT_EQ(log, std::vector<std::string>{"t.res, line 1: Unsupported resource parameter 'fps'."});
    }
}

#if defined(__SANITIZE_ADDRESS__)
namespace {

// A sanitizer's report raised while a case reads the log reaches the test's output: taken in
// with the log, it went down with the program, and ctest said only "Subprocess aborted".
TEST_F(ResourceTest, ASanitizerReportWhileTheLogIsReadReachesTheOutput) {
    // In this style the child process runs the test binary again instead of continuing from a
    // fork, and EXPECT_DEATH matches the pattern against the child's standard error.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(static_cast<void>(LogOf([] {
                     auto* bytes = new char[4];
                     // Being volatile, the index is not known to the compiler, so the deliberate
                     // write one byte past the block happens at run time, where the sanitizer
                     // catches it.
                     volatile size_t past = 4;
                     bytes[past] = 1;
                     delete[] bytes;
                 })),
                 "AddressSanitizer: heap-buffer-overflow");
}

}  // namespace
#endif
