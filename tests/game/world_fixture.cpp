/*
 * Builds a small location out of in-memory files, so that world-object tests have pictures,
 * sprites and descriptions to work on. SetUp writes the pictures and the sprite script into
 * Files(). A test then adds descriptions, lists them and calls LoadLocation, which hands the three
 * file names to g_worldObjectManager; what is to be loaded must be written before that call.
 * TearDown empties the manager and the cache's lists of failures.
 */
#include "world_fixture.h"

#include <vector>

#include "fontgen/png_writer.h"
#include "game/sprite_cache.h"
#include "game/world_object_manager.h"

namespace {

// red.png: the left half opaque red; blue.png: solid blue, its quarters the sprites lamp and
// lamp2; mask.png: the top half opaque; green.png: solid green.
constexpr char kScript[] = R"(Texture tex_red { filename = "t/red.png" }
Texture tex_blue { filename = "t/blue.png" }
Texture tex_mask { filename = "t/mask.png" }
Texture tex_green { filename = "t/green.png" }
Texture tex_gone { filename = "t/gone.png" }
Sprite vase { texture = tex_red rect = 0,0,32,32 }
Sprite vase_over { texture = tex_blue rect = 0,0,32,32 }
Sprite vase_open { texture = tex_green rect = 0,0,32,32 }
Sprite vase_mask { texture = tex_mask rect = 0,0,32,32 }
Sprite wide_mask { texture = tex_mask rect = 16,8,100,50 hotspot = 3,4 }
Sprite lamp { texture = tex_blue rect = 0,0,16,16 }
Sprite lamp2 { texture = tex_blue rect = 16,16,16,16 }
Sprite broken { texture = tex_gone rect = 0,0,8,8 }
)";

}  // namespace

// The colour comes as ARGB but the encoder is given bytes in the order R, G, B, A: 0xFFFF0000
// becomes FF 00 00 FF. Rows run from top to bottom.
std::string WorldTest::PatternPng(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
        }
    }
    std::vector<uint8_t> png;
    // A fatal ASSERT needs a function returning void, so a failed encoding is reported here
    // without leaving the function.
    EXPECT_TRUE(fontgen::EncodePng(w, h, rgba, &png));
    return {png.begin(), png.end()};
}

void WorldTest::SetUp() {
    FrameClockTest::SetUp();
    // The script also names t/gone.png, which is not written here; that is what makes the sprite
    // broken fail.
    Files()["t/red.png"] = PatternPng(32, 32, [](int x, int) { return x < 16 ? kRed : 0u; });
    Files()["t/blue.png"] = Png(32, 32, kBlue);
    Files()["t/mask.png"] = PatternPng(32, 32, [](int, int y) { return y < 16 ? 0xFFFFFFFFu : 0u; });
    Files()["t/green.png"] = Png(32, 32, kGreen);
    Files()[kRes] = kScript;
}

void WorldTest::TearDown() {
    g_worldObjectManager.Clear();
    // The failure lists are global and a remembered name is not looked up again, so an entry left
    // here would spoil a later test that uses the same name.
    g_spriteCache.failedSprites.clear();
    g_spriteCache.failedTextures.clear();
    FrameClockTest::TearDown();
}

// Name and body are pasted in as XML without escaping. The layer is 1 for any description made
// here, which the manager tests rely on.
void WorldTest::AddDescription(const std::string& name, const std::string& body) {
    Files()["data/Maps/Test/" + name + ".xml"] = "<object><name>" + name + "</name><name_desc>" + name +
                                                 "_title</name_desc>" + body +
                                                 "<layer>1</layer><hide_alpha>255</hide_alpha></object>";
}

// Only paths are listed; the file behind a path has to come from AddDescription with the same
// name. An empty list still gives a well-formed document.
void WorldTest::ListDescriptions(std::initializer_list<std::string> names) {
    std::string list = "<Objects>";
    for (const std::string& name : names) {
        list += "<Object>data/Maps/Test/" + name + ".xml</Object>";
    }
    Files()[kList] = list + "</Objects>";
}

void WorldTest::LoadLocation() {
    g_worldObjectManager.LoadLocationObjects(kList, kRes, kAtlases);
}
