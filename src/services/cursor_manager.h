// What the mouse pointer looks like: none, the system pointer or one of 20 cursor sprites
// drawn at the mouse by a GUI container.
#pragma once

#include <memory>

#include "data/records/media_desc.h"

class hgeFont;
class hgeGUI;
class hgeResourceManager;
class hgeSprite;

class CCursorManager {
public:
    static constexpr int kSpriteCount = 20;
    // Kinds with no sprite: no pointer at all, and the system pointer.
    static constexpr int kNoPointer = -1;
    static constexpr int kSystemPointer = 1;

    CCursorManager();
    ~CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    // Reads the "cursors_desc" file from disk, else through the file-system module, and
    // loads every declared cursor file (a failed one keeps a null handle). False when the
    // file cannot be read or its root differs.
    bool LoadDeclarations(const char* path);
    // False for null. Fills the sprite slots and the font from the resources (missing
    // names leave empty slots) and makes the GUI container.
    bool Init(hgeResourceManager* resources);
    // With the profile's custom cursor on, the system pointer whatever is asked. Kinds
    // -1, 1 and those outside the 20 slots draw no sprite; only kind 1 shows the system
    // pointer.
    void SetCursorKind(int kind);
    // The slot of the sprite name (exact case), or -1.
    [[nodiscard]] static int FindCursorKind(const char* name);
    // g_requestedCursor, when set, becomes the current kind and is reset.
    void ApplyRequestedKind();
    void ReleaseSystemCursors();
    void Release();
    [[nodiscard]] hgeGUI* Gui() const { return gui_.get(); }
    [[nodiscard]] const TCursorsDesc& SystemCursors() const { return declared_; }

    int kind = 0;

private:
    std::unique_ptr<hgeGUI> gui_;
    hgeFont* font_ = nullptr;
    hgeSprite* sprites_[kSpriteCount] = {};
    TCursorsDesc declared_;
};

// Built before start-up; released at shutdown.
extern CCursorManager g_cursorManager;
// The cursor kind a control under the mouse asks for this frame (0: none); the render
// callback applies it.
extern int g_requestedCursor;
