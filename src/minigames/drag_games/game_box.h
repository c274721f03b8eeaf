// The sliding block box (game type 63): blocks slide along one axis when dragged ("mutex" 1
// and 3 vertically, 2 and 4 horizontally) and stop at the box's edges, at two walls and at
// each other; the game is solved once a block of "mutex" 3 or 4 lies wholly in the exit.
// Cells of "mutex" 0 or below are scenery; 5 and above can be grabbed but never move.
// "points" hold the corners of the box, the exit and the two walls (two entries each, in
// that order). Held arrow keys nudge the hovered block along its axis, stopped as a drag.
// The save text keeps every cell's position.
#pragma once

#include <string>

#include "core/engine/rect.h"
#include "core/engine/vector.h"
#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

class CGameBox : public CTemplateMiniGame {
public:
    CGameBox() = default;
    ~CGameBox() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    [[nodiscard]] std::string Serialize() override { return SerializeTemplateState(); }
    bool Deserialize(const std::string& text) override { return DeserializeTemplateState(text); }
    [[nodiscard]] bool LoadDescription(const char* path) override;
    void Restart() override { m_dragged = nullptr; }
    [[nodiscard]] bool IsSolved() override { return m_escaped; }

    // The block's first picture at its place on the screen, 5 pixels in on every side.
    [[nodiscard]] hgeRect BlockRect(const TSpriteStates& block) const;
    // Runs after the block was moved by the motion along its axis: a move that leaves the
    // box, meets a wall or meets another block is cut back to the last whole pixel clear of
    // that obstacle. Returns the part of the motion not applied.
    hgeVector TryMove(TSpriteStates* block, float motion, bool horizontal);
    // The block moved by the motion along its axis and stopped as TryMove stops it; the part
    // not applied. Cells that are no blocks do not move.
    hgeVector MoveBlock(TSpriteStates* block, const hgeVector& motion);

    TSpriteStates* m_dragged = nullptr;
    hgeRect m_box;
    hgeRect m_exit;
    hgeRect m_wall1;
    hgeRect m_wall2;
    bool m_escaped = false;
    hgeVector m_pressPoint;
    hgeVector m_previousMouse;
    bool m_moving = false;
    TSoundDesc m_dragSound;
    float m_soundStop = 0.0f;  // seconds until the drag sound stops

private:
    void NudgeHovered(TSpriteStates* hovered);
    [[nodiscard]] hgeVector Drag(const hgeVector& mouse, const hgeVector& delta);
    void UpdateDragSound(bool wasMoving, float dt);
};
