// The lock slots (game type 27): pieces are carried into the slots of a lock ("final_cells").
// A piece let go with the pointer near a free slot snaps in and locks; anything else flies
// back home, as does a placed piece clicked again. Pieces at rest turn to their rest angle,
// a carried one turns upright. The lock opens when every slot holds a piece of one kind.
#pragma once

#include <optional>

#include "core/engine/vector.h"
#include "minigames/drag_games/strange_puzzle_game.h"

class COpenLockGame : public CStrangePuzzleGame {
public:
    void Update(float dt) override;
    [[nodiscard]] bool IsSolved() override;
    void BeforePick() override;
    [[nodiscard]] bool LockCellAfterPress(int /*index*/) override { return false; }
    // The lock reports its own solved flag, not the find game's.
    [[nodiscard]] bool IsJustCompleted() override { return m_fieldSolved; }

    // m_carrying: idle, carrying, or the selected piece flying home.
    static constexpr int kIdle = 0;
    static constexpr int kCarrying = 1;
    static constexpr int kFlyingHome = 2;

private:
    void TurnRestingPieces();
    void PickPiece(const hgeVector& mouse);
    void CarryPiece(const hgeVector& mouse, bool click);
    void FlyHome();
    // The slot nearest the point (field coordinates), first of equals; -1 without slots.
    [[nodiscard]] int NearestSlot(const hgeVector& point) const;
    // Some piece other than the selected one lies on the slot.
    [[nodiscard]] bool SlotTaken(int slot);
    [[nodiscard]] bool OnSomeSlot(const hgeVector& point) const;
    // Whether the slot's last counting piece is of the kind; the first counting piece of the
    // whole check fixes the kind.
    [[nodiscard]] bool SlotHoldsKind(const hgeVector& slot, std::optional<int>* kind);
};
