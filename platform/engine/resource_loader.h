// Whole files through the game's read and free hooks, else from the disk; images decoded
// through the game's image hooks (PNG) or our own codec into textures.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "engine/engine_log.h"
#include "engine/hge.h"

class ResourceLoader {
public:
    explicit ResourceLoader(EngineLog& log) : log_(log) {}
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;
    ~ResourceLoader();

    void SetReadHook(hgeFileReadFunc hook) { readHook_ = hook; }
    void SetFreeHook(hgeFileFreeFunc hook) { freeHook_ = hook; }
    void SetDecodeHook(hgeImageDecodeFunc hook) { decodeHook_ = hook; }
    void SetImageFreeHook(hgeImageFreeFunc hook) { imageFreeHook_ = hook; }

    // Null when the file cannot be read, with no log line: the caller says what was
    // missing, if anything. Thread-safe.
    [[nodiscard]] void* Load(const char* fileName, uint32_t* size);
    // Load, logging a file that cannot be read; for the engine's own textures and sounds.
    [[nodiscard]] void* LoadReported(const char* fileName, uint32_t* size);
    void Free(void* buffer);
    // A new texture from PNG or JPEG bytes; null (logged, naming what) when they do not decode.
    [[nodiscard]] IDirect3DTexture9* DecodeTexture(const void* data, uint32_t size, const char* what);
    // A texture from a file, logging one that cannot be read. A PNG that the game's hook
    // decodes keeps the file's buffer and is decoded when its pixels are first used; the
    // texture must not outlive this loader.
    [[nodiscard]] IDirect3DTexture9* LoadTexture(const char* fileName);

private:
    // A loaded file's bytes for as long as they are needed, then freed as they were loaded.
    std::shared_ptr<const uint8_t> KeepFile(void* data, uint32_t size);
    IDirect3DTexture9* DecodeWithHook(const uint8_t* data, uint32_t size, const char* what);

    EngineLog& log_;
    hgeFileReadFunc readHook_ = nullptr;
    hgeFileFreeFunc freeHook_ = nullptr;
    hgeImageDecodeFunc decodeHook_ = nullptr;
    hgeImageFreeFunc imageFreeHook_ = nullptr;
    std::mutex diskMutex_;
    std::set<void*> diskBuffers_;
};
