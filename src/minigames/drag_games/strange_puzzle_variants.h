// The two variants of the drag-to-target game: one keeps a badly dropped piece where it was
// let go, in front of the others (game type 57); one lays pieces onto a grid, where they may
// be turned by quarter turns with the right button and must not cover each other (game
// type 62).
#pragma once

#include "core/engine/vector.h"
#include "minigames/drag_games/strange_puzzle_game.h"

class CStrangePuzzleGameTryEdit : public CStrangePuzzleGame {
public:
    [[nodiscard]] bool HasResetButton() override { return true; }
    [[nodiscard]] bool CellSetsCursor(TSpriteStates* cell) override;
    [[nodiscard]] bool PickTopmostFirst() override { return true; }
    [[nodiscard]] bool ReturnToAltPosition() override { return false; }
    [[nodiscard]] bool DropByDistance() override { return true; }
    // The piece goes to the end of the list: drawn over the others and found first.
    void OnDropped(TSpriteStates* piece) override;
};

class CStrangePuzzleStaticPosGame : public CStrangePuzzleGame {
public:
    void Update(float dt) override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    [[nodiscard]] bool ReturnHomeOnDrop() override { return true; }
    [[nodiscard]] bool SnapToTarget() override { return false; }
    [[nodiscard]] bool PickIgnoresHover() override { return true; }
    // True when the piece, laid on its grid slot, would cover a piece already laid there.
    [[nodiscard]] bool AcceptDrop(TSpriteStates* piece) override;
    // The carried piece onto its grid slot when it fits the field; home otherwise.
    [[nodiscard]] bool KeepWhereDropped() override;

    bool m_rightWasDown = false;

private:
    // The piece's first picture turned by its angle: its hot spot and its size.
    struct Footprint {
        hgeVector hot;
        hgeVector size;
    };
    [[nodiscard]] static Footprint FootprintOf(const TSpriteStates& piece);
    // The grid node nearest the piece's corner within three quarters of a step.
    [[nodiscard]] bool GridSlot(const TSpriteStates& piece, hgeVector* slot) const;
    [[nodiscard]] hgeVector GridOrigin() const;
    [[nodiscard]] bool Covers(TSpriteStates* piece, TSpriteStates* other, const hgeVector& cellCorner);
};
