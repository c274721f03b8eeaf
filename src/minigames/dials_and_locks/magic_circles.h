// The magic circles (game type 23): concentric rings, each turning in whole steps of a full
// turn divided by its "angles". Solved when every ring after the first stands
// "need_delta_first_angle" of its own steps past ring 0. A ring is pressed and dragged round
// its centre; on release it snaps to the nearer step and settles there. The skip action
// sets every ring to its solution. `CSuperMagicCircles` (type 30) also turns the ring its
// "mutex" names the opposite way. The imprint game (imprints_game.h) reuses the turning for
// its knobs through the five operations this class adds.
// Rings with "angles" outside 1..3600 are left out of turning and of the solution (logged
// once on load): their step would be infinite, negative or too small to snap to.
#pragma once

#include <string>

#include "core/engine/vector.h"
#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

class CMagicCircles : public CTemplateMiniGame {
public:
    CMagicCircles() = default;
    ~CMagicCircles() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // The skip action: every ring to its solution; nothing when already solved.
    void SyncRings() override;
    // `TSerializeFloatArray`: the current angle of every cell.
    [[nodiscard]] std::string Serialize() override;
    // Sets both angles of each saved cell, so no settling follows; refuses a text with an
    // angle that no play makes.
    bool Deserialize(const std::string& text) override;
    // The template's description, then each ring at its "first_angle" step (once per game).
    [[nodiscard]] bool LoadDescription(const char* path) override;
    void Restart() override {}
    // Angles are compared within kSameAngle, across the full turn.
    [[nodiscard]] bool IsSolved() override;

    // The operations this class adds, in their fixed order.
    // On release during a turn: the ring snaps to its nearer step, the linked ring turns
    // back by as much, and both settle.
    virtual void SyncLinkedRing();
    [[nodiscard]] virtual bool HasLinkedRing() { return false; }
    // A release snaps and settles (true) or simply ends the turn (false).
    [[nodiscard]] virtual bool LinkedRotation() { return true; }
    // A press on the cell starts a turn: here every ring with a usable "angles".
    [[nodiscard]] virtual bool CanRotateCell(TSpriteStates* cell);
    // Told the angle one update added to the turned cell.
    virtual void OnRotated(float /*increment*/) {}

    // Turn states.
    static constexpr int kIdle = 0;
    static constexpr int kSettling = 1;
    static constexpr int kTurning = 2;
    static constexpr int kCrossFading = 3;  // the imprint game's; nothing runs here
    // The full turn as a float, used in double arithmetic.
    static constexpr double kFullTurn = static_cast<float>(6.283185307179586);
    static constexpr float kSameAngle = 1e-3f;

    // The step of a ring: a full turn divided by its "angles".
    [[nodiscard]] static float Step(const TSpriteStates& ring);
    // Whether the ring's "angles" gives a step that turning and snapping can use.
    [[nodiscard]] static bool HasUsableSteps(const TSpriteStates& ring);
    // The angle ring index must stand at: ring 0's plus its own steps.
    [[nodiscard]] float SolutionAngle(size_t index);
    // The ring the "mutex" of ring names when the game links rings; null for none or itself.
    [[nodiscard]] TSpriteStates* LinkedRing(const TSpriteStates& ring);

    hgeVector m_previousMouse;
    bool m_buttonWasDown = false;
    bool m_solved = false;
    float m_effectTimer = 0.0f;  // seconds until the solved effect stops
    float m_soundHold = 0.0f;    // seconds the turning sound goes on while the mouse rests
    int m_turnState = kIdle;
    TSoundDesc m_turnSound;

private:
    void PlaceRings();
    void StartTurn(bool down, const hgeVector& mouse);
    void FollowMouse(bool down, const hgeVector& mouse, float dt);
    void TurnByMouse(const hgeVector& mouse);
    void Settle();
    void EndTurn();
    [[nodiscard]] bool RingsSolved();

    bool m_ringsPlaced = false;
};

// Type 30: the ring a turned ring's "mutex" names turns with it, the opposite way.
class CSuperMagicCircles : public CMagicCircles {
public:
    [[nodiscard]] bool HasLinkedRing() override { return true; }
};
