// The engine in a real window: the GPU renderer against the software one, the window's
// pixels as X sees them, input injected through X, the close request and the sound device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

#include "d3d/d3d9.h"
#include "engine/hge.h"
#include "platform/engine/image_difference.h"
#include "platform/engine/test_sounds.h"
#include "platform/engine/x_display.h"

// D-Bus, opened underneath by the display libraries, keeps a buffer for the life of the
// process, and the GL driver unloaded at exit leaves blocks whose frames then resolve to
// no module or to the sanitizer's own.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:<unknown module>\nleak:libasan.so\n";
}

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr const wchar_t* kTitle = L"Kelmora window test";
constexpr const char* kTitleText = "Kelmora window test";
// GPU and CPU blend units round products and bilinear weights differently (the GPU keeps
// more fraction bits before rounding to 8 bits), so each rounding step may land one step
// off; two steps in a row (sample, then blend) give 2, and a third for colour add.
constexpr int kChannelTolerance = 3;

// Other test programs share the temporary folder: logs and pictures go in one of our own.
std::string Folder() {
    static const std::string folder = [] {
        std::string path = ::testing::TempDir() + "window_test_" + std::to_string(getpid());
        mkdir(path.c_str(), 0700);
        return path + "/";
    }();
    return folder;
}

std::string ReadLog() {
    std::ifstream file(Folder() + "kelmora.log");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!EnsureDisplay(&why)) {
            if (std::getenv("CI")) {
                FAIL() << "No X display in CI: " << why;
            }
            GTEST_SKIP() << "No X display (" << why << "); window tests skipped";
        }
    }
    void TearDown() override { Stop(); }

    // headless: the software renderer without a window, as the reference.
    HGE* Start(bool headless, bool sound = false) {
        setenv("KELMORA_HEADLESS", headless ? "1" : "0", 1);
        hge = hgeCreate(HGE_VERSION);
        hge->System_SetState(HGE_LOGFILE, Folder().c_str());
        hge->System_SetState(HGE_WINDOWED, true);
        hge->System_SetState(HGE_SCREENWIDTH, kWidth);
        hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
        hge->System_SetState(HGE_USESOUND, sound);
        hge->System_SetState(HGE_TITLE, kTitle);
        if (!hge->System_Initiate()) {
            ADD_FAILURE() << hge->System_GetErrorMessage();
        }
        return hge;
    }
    void Stop() {
        if (hge) {
            hge->System_Shutdown();
            hge->Release();
            hge = nullptr;
        }
        setenv("KELMORA_HEADLESS", "1", 1);
    }

    HGE* hge = nullptr;
};

uint32_t Texel(int x, int y) {
    const uint32_t alpha = (x + y) % 4 == 0 ? 0x40 : 0xFF;
    return alpha << 24 | (x * 16) << 16 | (y * 16) << 8 | ((x ^ y) & 1 ? 0xF0 : 0x10);
}

HTEXTURE MakeTexture(HGE* hge, int side, bool opaque) {
    HTEXTURE texture = nullptr;
    if (opaque) {
        D3DXCreateTexture(hge->Gfx_GetDevice(), side, side, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture);
    } else {
        texture = hge->Texture_Create(side, side);
    }
    uint32_t* texels = hge->Texture_Lock(texture, false, 0, 0, 0, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            texels[y * side + x] = Texel(x, y);
        }
    }
    hge->Texture_Unlock(texture);
    return texture;
}

hgeQuad Quad(float x0, float y0, float x1, float y1, HTEXTURE texture, uint32_t colour, int blend,
             float uv = 1) {
    hgeQuad quad{};
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {0, uv, uv, 0}, vs[4] = {0, 0, uv, uv};
    for (int i = 0; i < 4; ++i) {
        quad.v[i] = {xs[i], ys[i], 0.5f, colour, us[i], vs[i]};
    }
    quad.tex = texture;
    quad.blend = blend;
    return quad;
}

// Every drawing rule that differs between the paths: nearest and filtered sampling,
// repeat and clamp, the blend modes, colour add, vertex colours, an opaque texture,
// a turned quad, the transform, clipping, and a render target drawn as a texture.
void DrawScene(HGE* hge, HTEXTURE texture, HTEXTURE opaque, HTEXTURE target) {
    hge->Gfx_Clear(0xFF203040);
    hge->System_SetState(HGE_TEXTUREFILTER, false);
    hgeQuad quad = Quad(8, 8, 72, 72, texture, 0xFFFFFFFF, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&quad);
    quad = Quad(80, 8, 120, 48, texture, 0xFFFFFFFF, BLEND_DEFAULT, 2.5f);
    hge->Gfx_RenderQuad(&quad);
    hge->System_SetState(HGE_TEXTUREFILTER, true);
    quad = Quad(130, 8, 230, 90, texture, 0xC0FFC080, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    quad = Quad(240, 8, 310, 60, texture, 0xFFFFFFFF, BLEND_COLORADD | BLEND_ALPHABLEND, 1.5f);
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    hge->Gfx_GetDevice()->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    quad = Quad(8, 100, 100, 180, nullptr, 0, BLEND_DEFAULT);
    const uint32_t corners[4] = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x40FFFFFF};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].col = corners[i];
    }
    hge->Gfx_RenderQuad(&quad);
    quad = Quad(120, 110, 200, 170, opaque, 0x80FFFFFF, BLEND_COLORMUL | BLEND_ALPHAADD);
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_SetTransform(260, 150, 0, 0, 0.5f, 1.25f, 0.8f);
    quad = Quad(220, 110, 300, 190, texture, 0xFFFFFFFF, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
    hge->Gfx_SetClipping(20, 190, 120, 40);
    hgeTriple triple{};
    triple.v[0] = {0, 185, 0.5f, 0xFFFFFF00, 0, 0};
    triple.v[1] = {200, 200, 0.5f, 0xFF00FFFF, 1, 0};
    triple.v[2] = {60, 240, 0.5f, 0xFFFF00FF, 0, 1};
    triple.tex = texture;
    triple.blend = BLEND_DEFAULT;
    hge->Gfx_RenderTriple(&triple);
    hge->Gfx_SetClipping(0, 0, 0, 0);
    if (target) {
        quad = Quad(200, 196, 264, 236, target, 0xFFFFFFFF, BLEND_DEFAULT);
        hge->Gfx_RenderQuad(&quad);
    }
}

std::vector<uint32_t> ReadTexture(HGE* hge, HTEXTURE texture) {
    const int width = hge->Texture_GetWidth(texture, false), height = hge->Texture_GetHeight(texture, false);
    const uint32_t* pixels = hge->Texture_Lock(texture, true, 0, 0, 0, 0);
    std::vector<uint32_t> copy(pixels, pixels + width * height);
    hge->Texture_Unlock(texture);
    return copy;
}

// The scene on a render target and on the screen (with the target drawn in it), both as
// pixels: the target through a lock, the screen through a snapshot file.
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> RenderBoth(HGE* hge, const std::string& snapshot) {
    HTEXTURE texture = MakeTexture(hge, 16, false);
    HTEXTURE opaque = MakeTexture(hge, 16, true);
    HTARGET target = hge->Target_Create(kWidth, kHeight, false, 0);
    hge->Gfx_BeginScene(target);
    DrawScene(hge, texture, opaque, nullptr);
    hge->Gfx_EndScene();
    hge->Gfx_BeginScene(nullptr);
    DrawScene(hge, texture, opaque, hge->Target_GetTexture(target));
    hge->Gfx_EndScene();
    hge->System_Snapshot(snapshot.c_str());
    std::vector<uint32_t> targetPixels = ReadTexture(hge, hge->Target_GetTexture(target));
    HTEXTURE shot = hge->Texture_Load(snapshot.c_str(), 0, false);
    std::vector<uint32_t> screenPixels = shot ? ReadTexture(hge, shot) : std::vector<uint32_t>{};
    hge->Texture_Free(shot, 0);
    hge->Target_Free(target);
    hge->Texture_Free(texture, 0);
    opaque->Release();
    return {targetPixels, screenPixels};
}

TEST_F(WindowTest, GpuDrawsWhatTheSoftwareRendererDraws) {
    Start(true);
    const auto reference = RenderBoth(hge, Folder() + "software.png");
    Stop();
    Start(false);
    const auto drawn = RenderBoth(hge, Folder() + "gpu.png");
    const struct {
        const char* surface;
        const std::vector<uint32_t>& expected;
        const std::vector<uint32_t>& actual;
        bool withAlpha;
    } cases[] = {{"render target", reference.first, drawn.first, true},
                 {"screen", reference.second, drawn.second, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surface);
        ASSERT_EQ(c.actual.size(), static_cast<size_t>(kWidth * kHeight));
        ASSERT_EQ(c.expected.size(), c.actual.size());
        const ImageDifference difference =
            CompareImages(c.expected, c.actual, kChannelTolerance, c.withAlpha);
        EXPECT_EQ(difference.outside, 0)
            << "largest channel difference " << difference.largest << ", first at ("
            << difference.firstAt % kWidth << ", " << difference.firstAt / kWidth << ")";
    }
}


// The X window behind the engine's window handle (an SDL window).
unsigned long XWindowOf(HGE* hge) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    auto* window = static_cast<SDL_Window*>(hge->System_GetStateHwnd(HGE_HWND));
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11
               ? info.info.x11.window
               : 0;
}

// Left half red, right half blue, a green square in the middle.
void DrawFlags(HGE* hge) {
    hge->Gfx_BeginScene(nullptr);
    hge->Gfx_Clear(0xFFFF0000);
    hgeQuad quad = Quad(kWidth / 2, 0, kWidth, kHeight, nullptr, 0xFF0000FF, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&quad);
    quad = Quad(140, 100, 180, 140, nullptr, 0xFF00FF00, BLEND_DEFAULT);
    hge->Gfx_RenderQuad(&quad);
    hge->Gfx_EndScene();
}


TEST_F(WindowTest, TheWindowShowsTheScreen) {
    for (const char* renderer : {"gl", "software"}) {
        SCOPED_TRACE(renderer);
        setenv("KELMORA_RENDERER", renderer, 1);
        Start(false);
        // X shows the window and its first picture a little after they are made.
        unsigned long window = 0;
        std::vector<uint32_t> shot;
        int width = 0, height = 0;
        for (int attempt = 0; attempt < 150 && (shot.empty() || shot[0] != 0xFFFF0000); ++attempt) {
            DrawFlags(hge);
            window = XWindowOf(hge);
            shot = window ? CaptureWindow(window, &width, &height) : shot;
            usleep(100 * 1000);
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        ASSERT_NE(window, 0u) << "video driver " << (driver ? driver : "none");
        EXPECT_EQ(WindowName(window), kTitleText);
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        const struct {
            int x, y;
            uint32_t colour;
        } points[] = {{0, 0, 0xFFFF0000},     {159, 239, 0xFFFF0000}, {160, 0, 0xFF0000FF},
                      {319, 239, 0xFF0000FF}, {140, 100, 0xFF00FF00}, {179, 139, 0xFF00FF00},
                      {139, 100, 0xFFFF0000}, {180, 139, 0xFF0000FF}};
        for (const auto& point : points) {
            EXPECT_EQ(shot[point.y * width + point.x], point.colour) << point.x << ", " << point.y;
        }
        Stop();
        unsetenv("KELMORA_RENDERER");
    }
}

struct Seen {
    std::u16string chars;
    bool keyA = false, click = false, focusGained = false;
    float clickX = -1, clickY = -1;
    int frames = 0, closeAsks = 0, askFrame = 0;
    bool refuseClose = false;
    std::string injection;  // run from the third frame
    unsigned long window = 0;
};
Seen g_seen;
HGE* g_hge = nullptr;

constexpr int kFramesAfterRefusal = 30;

bool CollectInput() {
    Seen& seen = g_seen;
    ++seen.frames;
    if (seen.injection == "destroy") {
        // Once X shows the window: destroyed by another client, as when its display goes.
        if (seen.window == 0 && (seen.window = XWindowOf(g_hge)) != 0) {
            Xdotool("windowclose " + std::to_string(seen.window));
        }
        return false;
    }
    if (seen.injection == "close") {
        // Again now and then until it is heard: the first frames may run before X shows the window.
        if (seen.closeAsks == 0 && seen.frames % 20 == 3) {
            AskToClose(XWindowOf(g_hge));
        }
        // A refused close leaves the loop running; the test ends it itself a little later.
        if (seen.closeAsks > 0 && seen.frames >= seen.askFrame + kFramesAfterRefusal) {
            return true;
        }
    } else if (seen.frames >= 3 && !seen.injection.empty() && seen.window == 0 &&
               (seen.window = XWindowOf(g_hge)) != 0) {
        const std::string id = std::to_string(seen.window);
        // In the background, slower than the frames: the game reads one character a frame.
        Xdotool("windowfocus --sync " + id + " && xdotool type --window " + id + " --delay 150 '" +
                seen.injection + "' && xdotool mousemove --window " + id + " --sync 100 80 click 1 &");
    }
    if (const int c = g_hge->Input_GetChar()) {
        seen.chars += static_cast<char16_t>(c);
    }
    seen.keyA = seen.keyA || g_hge->Input_KeyDown(HGEK_A);
    if (g_hge->Input_KeyDown(HGEK_LBUTTON)) {
        seen.click = true;
        g_hge->Input_GetMousePos(&seen.clickX, &seen.clickY);
    }
    return seen.click;
}

bool RenderNothing() {
    return false;
}

bool RenderFlags() {
    DrawFlags(g_hge);
    return false;
}

bool FocusGained() {
    g_seen.focusGained = true;
    return true;
}

bool AskedToClose() {
    ++g_seen.closeAsks;
    g_seen.askFrame = g_seen.frames;
    return !g_seen.refuseClose;
}


TEST_F(WindowTest, TypedTextAndClicksReachTheGame) {
    g_seen = Seen();
    g_seen.injection = "aB";
    setenv("KELMORA_FRAMES", "600", 1);
    Start(false);
    unsetenv("KELMORA_FRAMES");
    g_hge = hge;
    hge->System_SetState(HGE_FRAMEFUNC, CollectInput);
    hge->System_SetState(HGE_RENDERFUNC, RenderNothing);
    hge->System_SetState(HGE_FOCUSGAINFUNC, FocusGained);
    hge->System_Start();
    EXPECT_EQ(g_seen.chars, u"aB");
    EXPECT_TRUE(g_seen.keyA);
    EXPECT_TRUE(g_seen.click);
    EXPECT_NEAR(g_seen.clickX, 100, 1);
    EXPECT_NEAR(g_seen.clickY, 80, 1);
    EXPECT_TRUE(g_seen.focusGained);
}

TEST_F(WindowTest, TheCloseButtonEndsTheLoopUnlessTheExitCallbackRefuses) {
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "accepted");
        g_seen = Seen();
        g_seen.injection = "close";
        g_seen.refuseClose = refuse;
        // Only a deadline: X may take a while to deliver the close under a loaded machine.
        setenv("KELMORA_FRAMES", "3600", 1);
        Start(false);
        unsetenv("KELMORA_FRAMES");
        g_hge = hge;
        hge->System_SetState(HGE_FRAMEFUNC, CollectInput);
        hge->System_SetState(HGE_RENDERFUNC, RenderNothing);
        hge->System_SetState(HGE_EXITFUNC, AskedToClose);
        hge->System_Start();
        EXPECT_EQ(g_seen.closeAsks, 1);
        EXPECT_EQ(g_seen.frames >= g_seen.askFrame + kFramesAfterRefusal, refuse);
        Stop();
    }
}

// A window destroyed from outside, as when its display goes away, ends the loop as a close
// does, with a line in the log, whichever renderer draws into it. Xlib's own handler ended
// the program from the middle of a frame, with the game's threads still running.
TEST_F(WindowTest, AWindowDestroyedFromOutsideEndsTheLoop) {
    constexpr int kDeadline = 3600;
    const std::string lossLine = "Window: the X server refused a request on the window";
    for (const char* renderer : {"gl", "software"}) {
        SCOPED_TRACE(renderer);
        setenv("KELMORA_RENDERER", renderer, 1);
        g_seen = Seen();
        g_seen.injection = "destroy";
        setenv("KELMORA_FRAMES", std::to_string(kDeadline).c_str(), 1);
        Start(false);
        unsetenv("KELMORA_FRAMES");
        g_hge = hge;
        hge->System_SetState(HGE_FRAMEFUNC, CollectInput);
        hge->System_SetState(HGE_RENDERFUNC, RenderFlags);
        const size_t linesBefore = CountOf(ReadLog(), lossLine);
        hge->System_Start();
        EXPECT_NE(g_seen.window, 0u);
        EXPECT_LT(g_seen.frames, kDeadline) << "the loop went on";
        Stop();
        EXPECT_EQ(CountOf(ReadLog(), lossLine), linesBefore + 1);
        unsetenv("KELMORA_RENDERER");
    }
}

TEST_F(WindowTest, SoundReachesTheAudioDevice) {
    const std::string file = Folder() + "sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Start(false, true);
    const std::vector<uint8_t> wav = MakeWav(Sine(0.5f, 440, 0.5, 1, 48000), 1, 48000);
    HEFFECT effect =
        hge->Effect_Load(reinterpret_cast<const char*>(wav.data()), static_cast<uint32_t>(wav.size()));
    ASSERT_NE(effect, 0u);
    ASSERT_NE(hge->Effect_Play(effect), 0u);
    // The disk device takes sound at the card's pace; wait for the half second to pass.
    usleep(800 * 1000);
    Stop();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream captured(file, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (captured.read(reinterpret_cast<char*>(&sample), sizeof(sample))) {
        samples.push_back(sample);
    }
    ASSERT_FALSE(samples.empty());
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.25f);
    EXPECT_LE(peak, 1.0f);
}

}  // namespace
