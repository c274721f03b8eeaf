// The few Direct3D 9 and D3DX objects the game and its video module call, on the CPU.
// A texture is one level of 32-bit pixels in memory order B, G, R, A, rows width x 4
// bytes apart; the engine draws from the same objects, so an engine texture handle and a
// texture of this header are one thing.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

using BYTE = uint8_t;
using UINT = unsigned int;
using INT = int;
using LONG = int32_t;
using ULONG = uint32_t;
using DWORD = uint32_t;
using HRESULT = int32_t;
using HANDLE = void*;
using HWND = void*;
using D3DCOLOR = DWORD;

struct RECT {
    LONG left, top, right, bottom;
};

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_FROM_FILE = 0xFFFFFFFDu,
};
enum D3DPOOL : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3
};
enum D3DRESOURCETYPE : uint32_t { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3 };

constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;

constexpr DWORD D3DLOCK_READONLY = 0x10;
constexpr DWORD D3DLOCK_NOSYSLOCK = 0x800;
constexpr DWORD D3DLOCK_DISCARD = 0x2000;

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Width;
    UINT Height;
};

struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

// Render states are kept by the device; the engine reads the ones that change drawing.
enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_LIGHTING = 137,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_COUNT = 256,
};
enum D3DSAMPLERSTATETYPE : uint32_t {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_COUNT = 14,
};
enum D3DTEXTUREADDRESS : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
};
enum D3DTEXTUREFILTERTYPE : uint32_t { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2 };

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFDu;
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;

enum D3DXIMAGE_FILEFORMAT : uint32_t {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};
struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Larger sides are refused as bad input rather than allocated.
constexpr int kMaxTextureSide = 8192;

// One level of B,G,R,A pixels. Creating, locking and unlocking are thread-safe; one lock
// at a time (a second lock fails, as on the original device). Reference counted: the
// creator holds the first reference.
class IDirect3DTexture9 {
public:
    // Null (with a log line) for a side of 0 or above kMaxTextureSide.
    [[nodiscard]] static IDirect3DTexture9* Create(int width, int height, D3DFORMAT format = D3DFMT_A8R8G8B8,
                                                   DWORD usage = 0, D3DPOOL pool = D3DPOOL_MANAGED);
    IDirect3DTexture9(const IDirect3DTexture9&) = delete;
    IDirect3DTexture9& operator=(const IDirect3DTexture9&) = delete;

    virtual ULONG AddRef();
    virtual ULONG Release();
    virtual DWORD GetLevelCount() { return 1; }
    virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc);
    // rect null: the whole level. Pitch is always width x 4. DISCARD behaves as a write lock.
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    virtual HRESULT UnlockRect(UINT level);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] D3DFORMAT Format() const { return format_; }
    // X8R8G8B8 textures draw as opaque whatever their fourth byte holds.
    [[nodiscard]] bool HasAlpha() const { return format_ != D3DFMT_X8R8G8B8; }
    [[nodiscard]] bool IsLocked() const { return locked_; }
    // The CPU master, for the renderers. Callers draw only from unlocked textures. It is
    // allocated, transparent black, when first asked for: a render target nothing draws to
    // or from holds no memory, and a loaded texture is written once, not cleared first.
    [[nodiscard]] uint8_t* Pixels() { return AllocatedPixels(); }
    [[nodiscard]] const uint8_t* Pixels() const { return AllocatedPixels(); }
    // The pixels are then filled by fill, on the zeroed pixels, when first asked for: an image
    // loaded with a scene's sprites is decoded when something draws or reads it. Set before
    // anything asks for the pixels.
    void FillWhenFirstUsed(std::function<void(uint8_t* pixels)> fill) { fill_ = std::move(fill); }
    [[nodiscard]] int Pitch() const { return width_ * 4; }
    // Grows with every writable unlock and every draw into the texture, so a GPU copy
    // knows when to upload again. Each texture starts from its own 2^32 block, so a new
    // texture at a freed one's address never shows a version a GPU cache has seen.
    [[nodiscard]] uint64_t Version() const { return version_.load(); }
    void MarkChanged() { ++version_; }

protected:
    IDirect3DTexture9(int width, int height, D3DFORMAT format, DWORD usage, D3DPOOL pool);
    virtual ~IDirect3DTexture9() = default;

private:
    // Large pixel stores are mapped (mappedSize), smaller ones come from the heap.
    struct FreePixels {
        void operator()(uint8_t* pixels) const;
        size_t mappedSize;  // 0 for the heap: unique_ptr value-initialises its deleter
    };
    // Zeroed pages straight from the system: no clearing pass, and a large store is mapped so
    // that the heap never hands back a reused block that would have to be cleared first.
    uint8_t* AllocatedPixels() const;

    int width_, height_;
    D3DFORMAT format_;
    DWORD usage_;
    D3DPOOL pool_;
    mutable std::once_flag pixelsAllocated_;
    mutable std::unique_ptr<uint8_t, FreePixels> pixels_;
    mutable std::function<void(uint8_t* pixels)> fill_;
    std::atomic<ULONG> refs_{1};
    std::atomic<uint64_t> version_{0};
    std::mutex lockMutex_;
    bool locked_ = false;
    bool lockedReadOnly_ = false;
};

// The device keeps its render and sampler states; the engine that owns it reads them
// while drawing (sampler 0's address modes decide wrap or clamp).
class IDirect3DDevice9 {
public:
    IDirect3DDevice9();
    IDirect3DDevice9(const IDirect3DDevice9&) = delete;
    IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;

    virtual ULONG AddRef();
    virtual ULONG Release();
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle);
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value);
    // The engine shows its frames itself; presenting here changes nothing.
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow,
                            const void* dirtyRegion);

protected:
    virtual ~IDirect3DDevice9() = default;

private:
    static constexpr int kSamplers = 8;
    std::atomic<ULONG> refs_{1};
    std::mutex stateMutex_;
    DWORD renderStates_[D3DRS_COUNT] = {};
    DWORD samplerStates_[kSamplers][D3DSAMP_COUNT] = {};
};

// The Direct3D object: only held and released.
class IDirect3D9 {
public:
    IDirect3D9() = default;
    IDirect3D9(const IDirect3D9&) = delete;
    IDirect3D9& operator=(const IDirect3D9&) = delete;
    virtual ULONG AddRef();
    virtual ULONG Release();

protected:
    virtual ~IDirect3D9() = default;

private:
    std::atomic<ULONG> refs_{1};
};

// Levels other than 1 are accepted and give one level. Usage and pool are recorded.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
// PNG and JPEG; anything else is D3DXERR_INVALIDDATA with a log line.
HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);
// width/height D3DX_DEFAULT (or 0, or D3DX_DEFAULT_NONPOW2) take the image's size; another
// size is a nearest-texel resize. A non-zero colorKey turns texels of that ARGB colour into
// transparent black. format D3DFMT_FROM_FILE or D3DFMT_UNKNOWN: X8R8G8B8 for JPEG, else
// A8R8G8B8.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, void* palette,
                                            IDirect3DTexture9** texture);
// PNG (D3DXIFF_PNG) and JPEG (D3DXIFF_JPG); the folder must exist.
HRESULT D3DXSaveTextureToFileA(const char* destFile, D3DXIMAGE_FILEFORMAT format, IDirect3DTexture9* texture,
                               const void* palette);
