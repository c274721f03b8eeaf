// The 2D engine interface: one reference-counted object from hgeCreate, with the states,
// callbacks, hooks and operations the game calls. See docs/engine.md.
#pragma once

#include <cstdint>

#include "d3d/d3d9.h"

constexpr int HGE_VERSION = 0x180;

// A texture handle is the shared texture object itself (null: none).
using HTEXTURE = IDirect3DTexture9*;
struct hgeRenderTarget;
using HTARGET = hgeRenderTarget*;
// Audio handles are ids from tables, never reused, never small; 0 is "none".
using HEFFECT = uint32_t;
using HMUSIC = uint32_t;
using HSTREAM = uint32_t;
using HSOUND = uint32_t;
using HCHANNEL = uint32_t;

// Blend-mode bits of quads and triples.
constexpr int BLEND_COLORADD = 1;    // texel colour + vertex colour
constexpr int BLEND_COLORMUL = 0;    // texel colour x vertex colour
constexpr int BLEND_ALPHABLEND = 2;  // source over destination by alpha
constexpr int BLEND_ALPHAADD = 0;    // destination + source x alpha
constexpr int BLEND_ZWRITE = 4;
constexpr int BLEND_NOZWRITE = 0;
constexpr int BLEND_VVLIGHT = 8;  // kept with the primitive; draws like the other bits say
constexpr int BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;
constexpr int BLEND_DEFAULT_Z = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;

enum hgeBoolState {
    HGE_WINDOWED = 1,
    HGE_ZBUFFER = 2,
    HGE_TEXTUREFILTER = 3,
    HGE_USESOUND = 4,
    HGE_DONTSUSPEND = 5,
    HGE_HIDEMOUSE = 6,
    HGE_SHOWSPLASH = 7,
    HGE_NOWIDESCREEN = 765,  // stored; the game sets it to "not wide screen"
    HGE_BUSYCURSOR = 766,    // the system's busy pointer, shown even while the mouse is hidden
};

enum hgeFuncState {
    HGE_FRAMEFUNC = 8,  // returns true to end the main loop
    HGE_RENDERFUNC = 9,
    HGE_FOCUSLOSTFUNC = 10,
    HGE_FOCUSGAINFUNC = 11,
    HGE_GFXRESTOREFUNC = 12,
    HGE_EXITFUNC = 13,  // returns false to refuse closing the window
    HGE_DEVICELOSTFUNC = 1000,
};

enum hgeHwndState { HGE_HWND = 15, HGE_HWNDPARENT = 16 };

enum hgeIntState {
    HGE_SCREENWIDTH = 17,
    HGE_SCREENHEIGHT = 18,
    HGE_SCREENBPP = 19,
    HGE_SAMPLERATE = 20,
    HGE_FXVOLUME = 21,
    HGE_MUSVOLUME = 22,
    HGE_STREAMVOLUME = 23,
    HGE_FPS = 24,  // frame-rate cap, 0 = unlimited
};

enum hgeStringState {
    // A value below 0x10000 is a resource number and is never read as text.
    HGE_ICON = 26,
    // Folder of "kelmora.log"; default: the user-data folder's "Quorvane Games/Kelmora".
    HGE_LOGFILE = 29,
};

enum hgeWideStringState { HGE_TITLE = 27 };

// Every file the engine reads goes through these hooks when set, else the disk.
using hgeFileReadFunc = char* (*)(const char* fileName, uint32_t* size);
using hgeFileFreeFunc = int (*)(char* buffer);
enum hgeFileReadState { HGE_FILEREADFUNC = 1010 };
enum hgeFileFreeState { HGE_FILEFREEFUNC = 1020 };

// PNG images decode through these hooks when set, else libpng. The decoder returns rows of
// width x 3 (colour type 2) or width x 4 (colour type 6) bytes in B, G, R(, A) order.
using hgeImageDecodeFunc = uint8_t* (*)(const uint8_t* data, uint32_t size, int* width, int* height,
                                        int* colorType);
using hgeImageFreeFunc = void (*)(uint8_t* pixels);
enum hgeImageDecodeState { HGE_IMAGEDECODEFUNC = 1030 };
enum hgeImageFreeState { HGE_IMAGEFREEFUNC = 1031 };

using hgeCallback = bool (*)();

// Windows virtual-key codes.
enum hgeKey {
    HGEK_LBUTTON = 0x01,
    HGEK_RBUTTON = 0x02,
    HGEK_MBUTTON = 0x04,
    HGEK_BACKSPACE = 0x08,
    HGEK_TAB = 0x09,
    HGEK_ENTER = 0x0D,
    HGEK_SHIFT = 0x10,
    HGEK_CTRL = 0x11,
    HGEK_ALT = 0x12,
    HGEK_PAUSE = 0x13,
    HGEK_CAPSLOCK = 0x14,
    HGEK_ESCAPE = 0x1B,
    HGEK_SPACE = 0x20,
    HGEK_PGUP = 0x21,
    HGEK_PGDN = 0x22,
    HGEK_END = 0x23,
    HGEK_HOME = 0x24,
    HGEK_LEFT = 0x25,
    HGEK_UP = 0x26,
    HGEK_RIGHT = 0x27,
    HGEK_DOWN = 0x28,
    HGEK_INSERT = 0x2D,
    HGEK_DELETE = 0x2E,
    HGEK_0 = 0x30,  // digits '0'..'9' are 0x30..0x39
    HGEK_9 = 0x39,
    HGEK_A = 0x41,  // letters 'A'..'Z' are 0x41..0x5A
    HGEK_Z = 0x5A,
    HGEK_LWIN = 0x5B,
    HGEK_RWIN = 0x5C,
    HGEK_APPS = 0x5D,
    HGEK_NUMPAD0 = 0x60,  // ..0x69
    HGEK_MULTIPLY = 0x6A,
    HGEK_ADD = 0x6B,
    HGEK_SUBTRACT = 0x6D,
    HGEK_DECIMAL = 0x6E,
    HGEK_DIVIDE = 0x6F,
    HGEK_F1 = 0x70,  // ..HGEK_F12 = 0x7B
    HGEK_F12 = 0x7B,
    HGEK_NUMLOCK = 0x90,
    HGEK_SCROLLLOCK = 0x91,
    HGEK_SEMICOLON = 0xBA,
    HGEK_EQUALS = 0xBB,  // VK_OEM_PLUS
    HGEK_COMMA = 0xBC,
    HGEK_MINUS = 0xBD,  // VK_OEM_MINUS
    HGEK_PERIOD = 0xBE,
    HGEK_SLASH = 0xBF,
    HGEK_GRAVE = 0xC0,
    HGEK_LBRACKET = 0xDB,
    HGEK_BACKSLASH = 0xDC,
    HGEK_RBRACKET = 0xDD,
    HGEK_APOSTROPHE = 0xDE,
};

struct hgeVertex {
    float x, y;    // screen position
    float z;       // 0..1, used with z-write and a target's z-buffer
    uint32_t col;  // ARGB
    float tx, ty;  // texture coordinates
};

struct hgeTriple {
    hgeVertex v[3];
    HTEXTURE tex;
    int blend;
};

// Vertex 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
struct hgeQuad {
    hgeVertex v[4];
    HTEXTURE tex;
    int blend;
};

class HGE {
public:
    virtual void Release() = 0;

    virtual bool System_Initiate() = 0;
    virtual void System_Shutdown() = 0;
    // Runs frames until the frame callback returns true, PostQuitMessage is called, the
    // window closes, or (headless) KELMORA_FRAMES frames have run. False without a frame callback.
    virtual bool System_Start() = 0;
    [[nodiscard]] virtual const char* System_GetErrorMessage() = 0;
    virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // The screen as last drawn, PNG or JPEG by the file's extension; a null name writes
    // "snapshot_<frame>.png" in the working folder.
    virtual void System_Snapshot(const char* fileName = nullptr) = 0;
    // Applies changed screen-size and windowed states.
    virtual bool System_ResetVideoMode() = 0;

    virtual void System_SetStateBool(hgeBoolState state, bool value) = 0;
    virtual void System_SetStateFunc(hgeFuncState state, hgeCallback value) = 0;
    virtual void System_SetStateHwnd(hgeHwndState state, HWND value) = 0;
    virtual void System_SetStateInt(hgeIntState state, int value) = 0;
    virtual void System_SetStateString(hgeStringState state, const char* value) = 0;
    virtual void System_SetStateWideString(hgeWideStringState state, const wchar_t* value) = 0;
    virtual void System_SetStateFileRead(hgeFileReadState state, hgeFileReadFunc value) = 0;
    virtual void System_SetStateFileFree(hgeFileFreeState state, hgeFileFreeFunc value) = 0;
    virtual void System_SetStateImageDecode(hgeImageDecodeState state, hgeImageDecodeFunc value) = 0;
    virtual void System_SetStateImageFree(hgeImageFreeState state, hgeImageFreeFunc value) = 0;
    [[nodiscard]] virtual bool System_GetStateBool(hgeBoolState state) = 0;
    [[nodiscard]] virtual hgeCallback System_GetStateFunc(hgeFuncState state) = 0;
    [[nodiscard]] virtual HWND System_GetStateHwnd(hgeHwndState state) = 0;
    [[nodiscard]] virtual int System_GetStateInt(hgeIntState state) = 0;
    [[nodiscard]] virtual const char* System_GetStateString(hgeStringState state) = 0;
    [[nodiscard]] virtual const wchar_t* System_GetStateWideString(hgeWideStringState state) = 0;

    void System_SetState(hgeBoolState state, bool value) { System_SetStateBool(state, value); }
    void System_SetState(hgeFuncState state, hgeCallback value) { System_SetStateFunc(state, value); }
    void System_SetState(hgeHwndState state, HWND value) { System_SetStateHwnd(state, value); }
    void System_SetState(hgeIntState state, int value) { System_SetStateInt(state, value); }
    void System_SetState(hgeStringState state, const char* value) { System_SetStateString(state, value); }
    void System_SetState(hgeWideStringState state, const wchar_t* value) {
        System_SetStateWideString(state, value);
    }
    void System_SetState(hgeFileReadState state, hgeFileReadFunc value) {
        System_SetStateFileRead(state, value);
    }
    void System_SetState(hgeFileFreeState state, hgeFileFreeFunc value) {
        System_SetStateFileFree(state, value);
    }
    void System_SetState(hgeImageDecodeState state, hgeImageDecodeFunc value) {
        System_SetStateImageDecode(state, value);
    }
    void System_SetState(hgeImageFreeState state, hgeImageFreeFunc value) {
        System_SetStateImageFree(state, value);
    }
    bool System_GetState(hgeBoolState state) { return System_GetStateBool(state); }
    hgeCallback System_GetState(hgeFuncState state) { return System_GetStateFunc(state); }
    HWND System_GetState(hgeHwndState state) { return System_GetStateHwnd(state); }
    int System_GetState(hgeIntState state) { return System_GetStateInt(state); }
    const char* System_GetState(hgeStringState state) { return System_GetStateString(state); }
    const wchar_t* System_GetState(hgeWideStringState state) { return System_GetStateWideString(state); }

    // The whole file through the read hook, else from the disk; free with Resource_Free.
    // Null when it cannot be read, with no log line: the caller reports what it misses.
    [[nodiscard]] virtual void* Resource_Load(const char* fileName, uint32_t* size = nullptr) = 0;
    virtual void Resource_Free(void* resource) = 0;
    // Records the pack (the read hook serves its files); false when the file does not exist.
    virtual bool Resource_AttachPack(const char* fileName, const char* password = nullptr) = 0;
    virtual void Resource_RemovePack(const char* fileName) = 0;
    virtual void Resource_RemoveAllPacks() = 0;
    // Absolute path under the working folder, '\' turned into '/'; valid until the next call.
    [[nodiscard]] virtual char* Resource_MakePath(const char* fileName = nullptr) = 0;

    virtual void Random_Seed(int seed = 0) = 0;
    // Both inclusive.
    [[nodiscard]] virtual int Random_Int(int min, int max) = 0;
    [[nodiscard]] virtual float Random_Float(float min, float max) = 0;

    [[nodiscard]] virtual float Timer_GetTime() = 0;
    [[nodiscard]] virtual float Timer_GetDelta() = 0;
    [[nodiscard]] virtual int Timer_GetFPS() = 0;

    // Volume 0..100, pan -100..100, pitch 1 = unchanged. Unknown handles do nothing.
    [[nodiscard]] virtual HEFFECT Effect_Load(const char* fileName, uint32_t size = 0) = 0;
    virtual void Effect_Free(HEFFECT effect) = 0;
    virtual HCHANNEL Effect_Play(HEFFECT effect) = 0;
    virtual HCHANNEL Effect_PlayEx(HEFFECT effect, int volume = 100, int pan = 0, float pitch = 1.0f,
                                   bool loop = false) = 0;

    // Sounds by file name (the game's sound manager). Every play gets a channel of its own;
    // Sound_Play's flag is accepted and changes nothing.
    virtual bool Sound_Refresh() = 0;
    [[nodiscard]] virtual HSOUND Sound_Load(const char* fileName) = 0;
    virtual void Sound_Free(HSOUND sound) = 0;
    virtual HCHANNEL Sound_Play(HSOUND sound, bool loop, int volume, int flag) = 0;

    [[nodiscard]] virtual HMUSIC Music_Load(const char* fileName, uint32_t size = 0) = 0;
    virtual void Music_Free(HMUSIC music) = 0;
    virtual HCHANNEL Music_Play(HMUSIC music, bool loop, int volume = 100) = 0;
    // Percent; 50 = unchanged.
    virtual void Music_SetAmplification(HMUSIC music, int amplification) = 0;
    [[nodiscard]] virtual int Music_GetAmplification(HMUSIC music) = 0;

    [[nodiscard]] virtual HSTREAM Stream_Load(const char* fileName, uint32_t size = 0) = 0;
    virtual void Stream_Free(HSTREAM stream) = 0;
    virtual HCHANNEL Stream_Play(HSTREAM stream, bool loop, int volume = 100) = 0;

    virtual void Channel_SetPanning(HCHANNEL channel, int pan) = 0;
    virtual void Channel_SetVolume(HCHANNEL channel, int volume) = 0;
    virtual void Channel_SetPitch(HCHANNEL channel, float pitch) = 0;
    virtual void Channel_Pause(HCHANNEL channel) = 0;
    virtual void Channel_Resume(HCHANNEL channel) = 0;
    virtual void Channel_Stop(HCHANNEL channel) = 0;
    virtual void Channel_PauseAll() = 0;
    virtual void Channel_ResumeAll() = 0;
    virtual void Channel_StopAll() = 0;
    // A paused channel is not playing.
    [[nodiscard]] virtual bool Channel_IsPlaying(HCHANNEL channel) = 0;
    // Seconds; -1 for an unknown channel.
    [[nodiscard]] virtual float Channel_GetLength(HCHANNEL channel) = 0;
    [[nodiscard]] virtual float Channel_GetPos(HCHANNEL channel) = 0;
    virtual void Channel_SetPos(HCHANNEL channel, float seconds) = 0;

    // Window pixels.
    virtual void Input_GetMousePos(float* x, float* y) = 0;
    virtual void Input_SetMousePos(float x, float y) = 0;
    // Wheel steps of this frame, positive away from the user.
    [[nodiscard]] virtual int Input_GetMouseWheel() = 0;
    [[nodiscard]] virtual bool Input_IsMouseOver() = 0;
    // Went down / up during this frame.
    [[nodiscard]] virtual bool Input_KeyDown(int key) = 0;
    [[nodiscard]] virtual bool Input_KeyUp(int key) = 0;
    [[nodiscard]] virtual bool Input_GetKeyState(int key) = 0;
    // The first key pressed during this frame, 0 when none.
    [[nodiscard]] virtual int Input_GetKey() = 0;
    // The first character typed during this frame as one UTF-16 unit, 0 when none.
    [[nodiscard]] virtual int Input_GetChar() = 0;
    // Scales relative pointer motion of the window; 1 = as the system moves it.
    virtual void Input_SetMouseSpeed(float factor) = 0;

    // target null: the screen. A scene may open inside another and ends back into it. False
    // for an unknown target, a surface already being drawn, or before System_Initiate.
    virtual bool Gfx_BeginScene(HTARGET target = nullptr) = 0;
    virtual void Gfx_EndScene() = 0;
    virtual void Gfx_Clear(uint32_t color) = 0;
    virtual void Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color = 0xFFFFFFFF,
                                float z = 0.5f) = 0;
    virtual void Gfx_RenderTriple(const hgeTriple* triple) = 0;
    virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
    // All zero: the whole surface.
    virtual void Gfx_SetClipping(int x = 0, int y = 0, int width = 0, int height = 0) = 0;
    // Points move by -(x, y), scale by (hscale, vscale), rotate by rotation (radians) and move
    // by (x, y) + (dx, dy). hscale 0: no transform.
    virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0, float rotation = 0,
                                  float hscale = 0, float vscale = 0) = 0;
    [[nodiscard]] virtual IDirect3DDevice9* Gfx_GetDevice() = 0;
    [[nodiscard]] virtual IDirect3D9* Gfx_GetD3D() = 0;

    // flag: kept with the target (the game's "original" mark).
    [[nodiscard]] virtual HTARGET Target_Create(int width, int height, bool zbuffer, uint8_t flag = 0) = 0;
    virtual void Target_Free(HTARGET target) = 0;
    [[nodiscard]] virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;

    // Transparent black pixels.
    [[nodiscard]] virtual HTEXTURE Texture_Create(int width, int height) = 0;
    // size 0: fileName is a file; otherwise it points at size bytes of an image in memory.
    [[nodiscard]] virtual HTEXTURE Texture_Load(const char* fileName, uint32_t size = 0,
                                                bool mipmap = false) = 0;
    virtual void Texture_Free(HTEXTURE texture, int flags = 0) = 0;
    // original: the image's own size; textures are never padded, so both are the same.
    [[nodiscard]] virtual int Texture_GetWidth(HTEXTURE texture, bool original = false) = 0;
    [[nodiscard]] virtual int Texture_GetHeight(HTEXTURE texture, bool original = false) = 0;
    // width or height 0: to the texture's edge. Rows are the texture's width apart. Null
    // for a rectangle outside the texture or a texture already locked.
    [[nodiscard]] virtual uint32_t* Texture_Lock(HTEXTURE texture, bool readOnly = true, int left = 0,
                                                 int top = 0, int width = 0, int height = 0) = 0;
    virtual void Texture_Unlock(HTEXTURE texture) = 0;

protected:
    virtual ~HGE() = default;
};

// The one engine object; every call adds a reference (version must be HGE_VERSION, else null).
extern "C" HGE* hgeCreate(int version);

// Windows stand-in: asks the running main loop to end after the current frame.
void PostQuitMessage(int exitCode);
