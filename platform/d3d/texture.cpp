#include "d3d/d3d9.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

#include "d3d/d3d_log.h"

namespace {

// From a 256 x 256 texture up.
constexpr size_t kMappedPixelsSize = 256 * 1024;
constexpr size_t kPageSize = 4096;
constexpr size_t kHugePageSize = 2 * 1024 * 1024;

size_t RoundUp(size_t size, size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// Zeroed pages of at least size bytes, a whole number of pages. A store of a huge page or
// more starts on a huge-page boundary and asks for huge pages: each page fault costs about
// what clearing its page does, and a screen's pixels are some 800 small pages. Only whole
// huge pages inside the store are made huge, so it takes no more memory than asked for.
uint8_t* MapZeroedPages(size_t size) {
    const bool huge = size >= kHugePageSize;
    const size_t reserved = size + (huge ? kHugePageSize : 0);
    void* mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED || !huge) {
        return mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUp(start, kHugePageSize);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    const uintptr_t end = aligned + size;
    if (start + reserved > end) {
        munmap(reinterpret_cast<void*>(end), start + reserved - end);
    }
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(aligned);
}

uint64_t NextFirstVersion() {
    static std::atomic<uint64_t> textures{0};
    return ++textures << 32;
}

}  // namespace

IDirect3DTexture9* IDirect3DTexture9::Create(int width, int height, D3DFORMAT format, DWORD usage,
                                             D3DPOOL pool) {
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        d3d::Log("Texture size %dx%d refused (1 to %d per side)", width, height, kMaxTextureSide);
        return nullptr;
    }
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) {
        d3d::Log("Texture format %u not supported (A8R8G8B8 or X8R8G8B8)", static_cast<unsigned>(format));
        return nullptr;
    }
    return new IDirect3DTexture9(width, height, format, usage, pool);
}

IDirect3DTexture9::IDirect3DTexture9(int width, int height, D3DFORMAT format, DWORD usage, D3DPOOL pool)
    : width_(width),
      height_(height),
      format_(format),
      usage_(usage),
      pool_(pool),
      version_(NextFirstVersion()) {}

void IDirect3DTexture9::FreePixels::operator()(uint8_t* pixels) const {
    if (mappedSize > 0) {
        munmap(pixels, mappedSize);
    } else {
        std::free(pixels);
    }
}

uint8_t* IDirect3DTexture9::AllocatedPixels() const {
    std::call_once(pixelsAllocated_, [this] {
        const size_t size = static_cast<size_t>(width_) * height_ * 4;
        if (size >= kMappedPixelsSize) {
            // A render target is cleared whole at every scene: its store of a huge page or more
            // is mapped in whole huge pages, its tail no longer hundreds of small ones.
            const bool wholeHugePages = (usage_ & D3DUSAGE_RENDERTARGET) != 0 && size >= kHugePageSize;
            const size_t mappedSize = RoundUp(size, wholeHugePages ? kHugePageSize : kPageSize);
            pixels_.reset(MapZeroedPages(mappedSize));
            pixels_.get_deleter().mappedSize = mappedSize;
        } else {
            pixels_.reset(static_cast<uint8_t*>(std::calloc(size, 1)));
        }
        if (!pixels_) {
            throw std::bad_alloc();
        }
        if (fill_) {
            std::exchange(fill_, nullptr)(pixels_.get());
        }
    });
    return pixels_.get();
}

ULONG IDirect3DTexture9::AddRef() {
    return ++refs_;
}

ULONG IDirect3DTexture9::Release() {
    ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level != 0 || desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *desc = {format_, D3DRTYPE_TEXTURE, usage_, pool_, static_cast<UINT>(width_), static_cast<UINT>(height_)};
    return D3D_OK;
}

HRESULT IDirect3DTexture9::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level != 0 || locked == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    RECT r = rect ? *rect : RECT{0, 0, width_, height_};
    if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_ || r.left >= r.right ||
        r.top >= r.bottom) {
        d3d::Log("Texture lock of (%d, %d)-(%d, %d) outside the %dx%d texture", static_cast<int>(r.left),
                 static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom), width_,
                 height_);
        return D3DERR_INVALIDCALL;
    }
    std::lock_guard guard(lockMutex_);
    if (locked_) {
        d3d::Log("Texture %dx%d is already locked", width_, height_);
        return D3DERR_INVALIDCALL;
    }
    locked_ = true;
    lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
    locked->Pitch = Pitch();
    locked->pBits = Pixels() + static_cast<size_t>(r.top) * Pitch() + static_cast<size_t>(r.left) * 4;
    return D3D_OK;
}

HRESULT IDirect3DTexture9::UnlockRect(UINT level) {
    std::lock_guard guard(lockMutex_);
    if (level != 0 || !locked_) {
        return D3DERR_INVALIDCALL;
    }
    locked_ = false;
    if (!lockedReadOnly_) {
        MarkChanged();
    }
    return D3D_OK;
}
