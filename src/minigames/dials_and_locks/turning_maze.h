// The turning maze (game type 34): the player turns a maze picture, by two buttons or by
// dragging it round its centre, while a ball falls straight down three pixels a frame and
// rests wherever the maze's opaque pixels lie under it. A turn that would bring a wall onto
// the ball is refused. Solved once the ball has dropped below y = 700.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "minigames/framework/template_mini_game.h"

class CMaze : public CTemplateMiniGame {
public:
    CMaze();

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // Fails, with a log line, without a maze cell, a ball cell or an entry in "points".
    [[nodiscard]] bool LoadDescription(const char* path) override;
    [[nodiscard]] std::string Serialize() override { return SerializeTemplateState(); }
    // The stored positions are read and not applied: a resumed maze starts as described.
    bool Deserialize(const std::string& text) override;
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override { return m_completed; }

    // Whether the wall picture, turned by the maze's angle, is opaque at the field point.
    [[nodiscard]] bool WallAt(const hgeVector& point) const;
    void DropBall();
    void ResetMaze();
    [[nodiscard]] bool BallOut() const;

    hgeVector m_previousMouse;
    TSpriteStates* m_maze = nullptr;
    TSpriteStates* m_ball = nullptr;
    float m_turnStep = 0.03f;  // radians per frame
    TSpriteStates* m_pressedCell = nullptr;
    bool m_completed = false;

private:
    // The turn the pressed cell asks for this frame; false when it asks none.
    bool TurnByPress(const hgeVector& mouse);
    // One step in the way the pointer circles the maze's centre; 0 while it keeps its angle.
    [[nodiscard]] float DragTurn(const hgeVector& mouse) const;
    void ReleaseButtons();
    [[nodiscard]] bool ButtonsEnabled() const;
    [[nodiscard]] bool DragEnabled() const;
};
