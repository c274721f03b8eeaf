// The small template puzzles whose pieces turn: tile groups turned by 45° (`CBasRelief`,
// type 38), a clock's two hands set to hours (`CClock`, 36), dials turned continuously into
// windows (`CDoorAdel`, 42), two discs turned by clicks (`CLockGate`, 39) and tiles turned
// until upright (`CSphere`, 47). Angles are in radians; only positions are saved, so every
// entry starts from the description's angles.
#pragma once

#include <numbers>

#include "core/engine/vector.h"
#include "minigames/template_puzzles/template_puzzle_game.h"

// The degrees a relief tile shows: 44 and 134 where a 45° step is meant, because the
// reading truncates twice and takes π as 3.14; the descriptions are written for it.
[[nodiscard]] int ReliefReading(float angle);
// The clock hour (1..12) the screen angle points at: 3 to the right, 6 down; each hour
// covers 30° centred on its own direction.
[[nodiscard]] int ClockHourAt(double angle);
// Whether a dial at the angle lies in the window [target + from, target + to] degrees,
// compared round the circle, so a window across 0° holds only what lies inside it. The
// angle is folded into one turn first: reflected to π - angle, a dial turned below 0 would
// swing half round on release, and plain bounds refuse a right dial past 0°.
[[nodiscard]] bool DialInWindow(float* angle, int target, float from, float to);

class CBasRelief : public CTemplatePuzzleGame {
public:
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool LoadDescription(const char* path) override;

    // Every cell of the group turns one step; a group past the number of cells is no group.
    void TurnGroup(int group);

    TSpriteStates* m_picked = nullptr;
    float m_step = std::numbers::pi_v<float> / 4.0f;
};

class CClock : public CTemplatePuzzleGame {
public:
    void Update(float dt) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;

    hgeVector m_mouse;
    hgeVector m_centre;  // the last hour cell's position, taken as a screen point
    TSpriteStates* m_dragged = nullptr;
    int m_state = 0;
    int m_lastHour = 0;
    int m_draggedHand = -1;
    int m_hourValue = 0;
    int m_minuteValue = 0;

private:
    [[nodiscard]] int HourUnderMouse() const;
    // The cell of the hand (0 hours, 1 minutes) showing the hour (1..12); null when missing.
    [[nodiscard]] TSpriteStates* HandCell(int hand, int hour);
    void TakeHand();
    void DragHand();
};

class CDoorAdel : public CTemplatePuzzleGame {
public:
    void Update(float dt) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    // Every dial in its window; false without a window.
    [[nodiscard]] bool DialsInWindows();

    hgeVector m_mouse;
    hgeVector m_previousMouse;
    TSpriteStates* m_dragged = nullptr;
    int m_state = 0;
    float m_turnStep = 0.03f;

private:
    void TakeDial();
    void TurnDial();
};

class CLockGate : public CTemplatePuzzleGame {
public:
    void Update(float dt) override;
    // Both discs read what "points" asks, modulo a quarter turn.
    [[nodiscard]] bool DiscsRight();

    int m_state = 0;
    float m_step = 0.785f;
};

class CSphere : public CTemplatePuzzleGame {
public:
    void Update(float dt) override;
    [[nodiscard]] bool LoadDescription(const char* path) override;
    [[nodiscard]] bool AllUpright();

    float m_step = 0.0f;
};
