/*
 * Starts the engine for tests without a display, runs it for a set number of frames and shuts it
 * down again. The engine's callbacks are plain functions, so RunFrames leaves the test's functions
 * and the frame count in globals for them to use.
 */
#include "core/headless_engine.h"

#include <cstdlib>

#include "core/globals.h"
#include "engine/hge.h"

namespace {

std::function<void()> g_frame;
std::function<void()> g_render;
int g_headlessFramesLeft = 0;

// Returning true ends the engine's loop. The count drops after the frame has run, so 3 gives three
// frames and 0 still gives one.
bool HeadlessFrame() {
    g_frame();
    return --g_headlessFramesLeft <= 0;
}

bool Render() {
    if (g_render) {
        g_render();
    }
    return false;
}

}  // namespace

void HeadlessEngine::SetEnvironment(const char* name, const std::string& value) {
    setenv(name, value.c_str(), 1);
    // Keeps the pointer only, so the name must stay valid until TearDown.
    set_.push_back(name);
}

void HeadlessEngine::StartEngine(const Environment& environment) {
    SetEnvironment("KELMORA_HEADLESS", "1");
    // Applied after the default, so a caller's entry of the same name wins.
    for (const auto& [name, value] : environment) {
        SetEnvironment(name, value);
    }
    g_hge = hgeCreate(HGE_VERSION);
    g_hge->System_SetState(HGE_LOGFILE, ::testing::TempDir().c_str());
    g_hge->System_SetState(HGE_USESOUND, false);
    g_hge->System_SetState(HGE_SCREENWIDTH, 1024);
    g_hge->System_SetState(HGE_SCREENHEIGHT, 768);
    ASSERT_TRUE(g_hge->System_Initiate());
}

void HeadlessEngine::RunFrames(int frames, std::function<void()> frame, std::function<void()> render) {
    g_frame = std::move(frame);
    g_render = std::move(render);
    g_headlessFramesLeft = frames;
    g_hge->System_SetState(HGE_FRAMEFUNC, HeadlessFrame);
    g_hge->System_SetState(HGE_RENDERFUNC, Render);
    ASSERT_TRUE(g_hge->System_Start());
}

void HeadlessEngine::TearDown() {
    // Null if StartEngine was never reached.
    if (g_hge != nullptr) {
        g_hge->System_Shutdown();
        g_hge->Release();
        g_hge = nullptr;
    }
    for (const char* name : set_) {
        unsetenv(name);
    }
}

uint32_t TargetPixelAfter(HTARGET target, int width, int x, int y, const std::function<void()>& draw) {
    g_hge->Gfx_BeginScene(target);
    g_hge->Gfx_Clear(0xFF000000);
    draw();
    g_hge->Gfx_EndScene();
    HTEXTURE pixels = g_hge->Target_GetTexture(target);
    const uint32_t* row = g_hge->Texture_Lock(pixels, true);
    // The width must be that of the target, since it serves as the row length. The pixel is copied
    // out before the unlock, which ends access to the row.
    const uint32_t pixel = row[y * width + x];
    g_hge->Texture_Unlock(pixels);
    return pixel;
}
