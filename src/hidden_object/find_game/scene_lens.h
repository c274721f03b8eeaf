// What the glass and the magnifier games share: the scene drawn once a frame into the
// off-screen target "LupaEmulation", and a window that shows a part of that picture.
#pragma once

#include "core/engine/vector.h"

class CBaseGame;
struct RenderTargetEntry;

inline constexpr const char* kLensTarget = "LupaEmulation";

// No modal dialog is open and a field of the game lies under the point: the window shows.
[[nodiscard]] bool PointerOverGameField(CBaseGame* game, const hgeVector& point);

class CSceneLens {
public:
    // The window's size ("width", "height") and offset ("dx", "dy") from the game's
    // parameters, and the target, whose picture is drawn blended by its alpha.
    void Bind(const CBaseGame& game);
    // The scene drawn into the target as the screen shows it under the HUD (decorations, the
    // game's background and objects, the wind); the window is left out of its own picture.
    void Capture(CBaseGame* game);
    // The part of the target at texelOffset (from the target sprite's own texture origin),
    // texelSize large, drawn at `at` at the scale; nothing without the target or while the
    // picture is being taken.
    void Show(const hgeVector& texelOffset, const hgeVector& texelSize, const hgeVector& at, float scale) const;
    // The glass or the magnifier may be drawn: not while the picture is being taken.
    [[nodiscard]] bool MayDraw() const { return !m_drawingIntoTarget; }

    RenderTargetEntry* m_target = nullptr;
    bool m_drawingIntoTarget = false;
    hgeVector m_windowSize;
    hgeVector m_windowOffset;
};
