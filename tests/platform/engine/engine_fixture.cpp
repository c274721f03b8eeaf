/*
 * Starts a small, silent engine for each test and turns drawing into pixels that can be compared.
 * Render makes a target, runs the caller's drawing inside a scene and copies the result out before
 * the target is freed. A texture from MakeTexture stays with the test, which frees it.
 */
#include "platform/engine/engine_fixture.h"

#include <cstring>

void EngineFixture::SetUp() {
    hge = hgeCreate(HGE_VERSION);
    ASSERT_NE(hge, nullptr);
    hge->System_SetState(HGE_LOGFILE, ::testing::TempDir().c_str());
    hge->System_SetState(HGE_SCREENWIDTH, 32);
    hge->System_SetState(HGE_SCREENHEIGHT, 24);
    hge->System_SetState(HGE_USESOUND, false);
    ASSERT_TRUE(hge->System_Initiate());
}

void EngineFixture::TearDown() {
    // Google Test calls TearDown even after a fatal failure in SetUp, when there may be no engine.
    if (hge) {
        hge->System_Shutdown();
        hge->Release();
    }
}

std::vector<uint32_t> EngineFixture::Render(int width, int height, uint32_t clear,
                                            const std::function<void()>& draw, bool zbuffer) {
    HTARGET target = hge->Target_Create(width, height, zbuffer);
    EXPECT_NE(target, nullptr);
    std::vector<uint32_t> pixels;
    if (!target || !hge->Gfx_BeginScene(target)) {
        return pixels;
    }
    hge->Gfx_Clear(clear);
    draw();
    hge->Gfx_EndScene();
    HTEXTURE texture = hge->Target_GetTexture(target);
    const uint32_t* locked = hge->Texture_Lock(texture, true);
    // The pixels are copied while the texture is locked, because the pointer is not to be used
    // after the unlock.
    pixels.assign(locked, locked + width * height);
    hge->Texture_Unlock(texture);
    hge->Target_Free(target);
    return pixels;
}

HTEXTURE EngineFixture::MakeTexture(int width, int height, const std::vector<uint32_t>& texels) {
    HTEXTURE texture = hge->Texture_Create(width, height);
    uint32_t* locked = hge->Texture_Lock(texture, false);
    // `texels` must hold width x height values, row by row, four bytes each.
    memcpy(locked, texels.data(), texels.size() * 4);
    hge->Texture_Unlock(texture);
    return texture;
}

hgeQuad EngineFixture::Quad(float x0, float y0, float x1, float y1, HTEXTURE texture, uint32_t colour,
                            int blend) {
    hgeQuad quad{};
    // Corners run top left, top right, bottom right, bottom left. Tests rely on 1 and 2 being the
    // right side and 2 and 3 the bottom.
    quad.v[0] = {x0, y0, 0.5f, colour, 0, 0};
    quad.v[1] = {x1, y0, 0.5f, colour, 1, 0};
    quad.v[2] = {x1, y1, 0.5f, colour, 1, 1};
    quad.v[3] = {x0, y1, 0.5f, colour, 0, 1};
    quad.tex = texture;
    quad.blend = blend;
    return quad;
}
