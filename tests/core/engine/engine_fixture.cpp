/*
 * Starts an engine for each test, draws into an off-screen target and compares the pixels read
 * back. SetUp must succeed before the other methods are used; Draw then fills pixels_, which
 * ExpectProbes reads through Pixel, so a probe describes the latest drawing alone. Textures from
 * MakeTexture and the target live until TearDown, which frees them before it shuts the engine
 * down.
 */
#include "engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fontgen/png_writer.h"
#include "test_folder.h"

void EngineTest::SetUp() {
    hge_ = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge_, nullptr);
    hge_->System_SetState(HGE_SCREENWIDTH, kSize);
    hge_->System_SetState(HGE_SCREENHEIGHT, kSize);
    hge_->System_SetState(HGE_USESOUND, false);
    // Without filtering, colours do not blend across texel edges, so a probe right beside an edge
    // is exact.
    hge_->System_SetState(HGE_TEXTUREFILTER, false);
    ASSERT_TRUE(hge_->System_Initiate());
    target_ = hge_->Target_Create(kSize, kSize, false);
    ASSERT_NE(target_, nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = FreshTestFolder("core_engine_" + std::string(info->test_suite_name()) + "_").string();
}

void EngineTest::TearDown() {
    for (HTEXTURE tex : textures_) {
        hge_->Texture_Free(tex);
    }
    // Google Test runs TearDown even after a fatal failure in SetUp, so the target may not exist
    // yet.
    if (target_ != nullptr) {
        hge_->Target_Free(target_);
    }
    hge_->System_Shutdown();
    hge_->Release();
}

void EngineTest::Draw(const std::function<void()>& draw) {
    ASSERT_TRUE(hge_->Gfx_BeginScene(target_));
    hge_->Gfx_Clear(kBackground);
    draw();
    hge_->Gfx_EndScene();
    HTEXTURE tex = hge_->Target_GetTexture(target_);
    const uint32_t* pixels = hge_->Texture_Lock(tex, true);
    ASSERT_NE(pixels, nullptr);
    // Copied before the unlock, after which the pointer must not be used; rows are taken as kSize
    // pixels apart, so (x, y) lands at y * 128 + x.
    pixels_.assign(pixels, pixels + kSize * kSize);
    hge_->Texture_Unlock(tex);
}

void EngineTest::ExpectProbes(std::initializer_list<Probe> probes, int tolerance) const {
    for (const Probe& p : probes) {
        EXPECT_TRUE(Near(Pixel(p.x, p.y), p.colour, tolerance)) << "at " << p.x << "," << p.y;
    }
}

HTEXTURE EngineTest::MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    HTEXTURE tex = hge_->Texture_Create(w, h);
    EXPECT_NE(tex, nullptr);
    uint32_t* pixels = hge_->Texture_Lock(tex, false);
    EXPECT_NE(pixels, nullptr);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[y * w + x] = colour(x, y);
        }
    }
    hge_->Texture_Unlock(tex);
    textures_.push_back(tex);
    return tex;
}

std::string EngineTest::WritePng(const std::string& name, int w, int h,
                                 const std::function<uint32_t(int, int)>& colour) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // ARGB words become R, G, B, A bytes: 0xFF0000FF, opaque blue, is written as 00 00 FF
            // FF.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
        }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(w, h, rgba, &png));
    return WriteFile(name, std::string(png.begin(), png.end()));
}

std::string EngineTest::WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ + "/" + name;
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // path is returned; binary mode keeps line ends and zero bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

Argb Split(uint32_t c) {
    return {static_cast<int>(c >> 24), static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
            static_cast<int>(c & 0xFF)};
}

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance) {
    // The target's own alpha depends on how the engine blends alpha; only colour is compared.
    const Argb a = Split(actual), e = Split(expected);
    // The limit itself passes: tolerance 8 around 0x80 accepts 0x78 to 0x88.
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    char text[64];
    std::snprintf(text, sizeof(text), "0x%08X is not near 0x%08X", actual, expected);
    return ::testing::AssertionFailure() << text;
}
