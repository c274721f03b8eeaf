// The named off-screen render targets listed in "Data/Scripts/System/RenderTargets/RTList.xml",
// each with a sprite over its texture; recreated after every device loss.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/hge.h"

class hgeSprite;

struct RenderTargetEntry {
    int width = 0;
    int height = 0;
    HTARGET target = nullptr;           // null after a release
    std::unique_ptr<hgeSprite> sprite;  // over the target's texture, (0, 0, width, height)
    uint8_t original = 0;               // kept with the target by the engine

    RenderTargetEntry();
    RenderTargetEntry(RenderTargetEntry&&) noexcept;
    RenderTargetEntry& operator=(RenderTargetEntry&&) noexcept;
    ~RenderTargetEntry();
};

class CRenderTargetList {
public:
    // Creates the target of every "Item" with a name and non-zero "Width" and "Height"; a
    // later item replaces an earlier one of the same name, a failed creation adds nothing.
    // False for a null path, an unreadable file or a root other than "Targets".
    bool Load(const char* path);
    // Null for a null or unknown name.
    [[nodiscard]] RenderTargetEntry* Find(const char* name);
    // Frees every target and sprite; the entries keep their size and flag.
    void Release();
    // Releases, then creates every target again at its stored size.
    void Restore();

private:
    std::map<std::string, RenderTargetEntry> entries_;
};

// Built before start-up; loaded after the engine starts, released at shutdown.
extern CRenderTargetList g_renderTargets;

void LoadRenderTargets();
// The graphics-restore callback's part: every target made anew.
void RestoreRenderTargets();
void ReleaseRenderTargets();
