// The drag-to-target games: a click picks a piece up, the piece follows the mouse and the
// next click puts it down. A piece dropped over its target snaps there with its effect and
// sound; otherwise it goes back (or stays, or lands on a grid: the variants). Solved when
// every piece lies within its tolerance of its target. The switches below tell the variants
// and the games built on this one apart.
// Files: strange_puzzle_game.cpp (carry and drop, drawing, hints, the save text),
// strange_puzzle_variants.cpp (the variants that keep pieces in front or lay them on a grid).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/vector.h"
#include "minigames/framework/template_mini_game.h"

struct TSerializeHgeVectorArray;

class CStrangePuzzleGame : public CTemplateMiniGame {
public:
    CStrangePuzzleGame() = default;
    ~CStrangePuzzleGame() override = default;

    // The base's slots this game answers.
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    bool ShowHint() override;
    // Each piece's position, first picture name and angle, in cell order.
    [[nodiscard]] std::string Serialize() override;
    // Pieces are matched by their first picture name; an entry naming no piece left is
    // skipped. Lists of different lengths, or one entry placing a piece off the screen or
    // turning it by no number, refuse the whole text with a log line: false, and no piece
    // moves.
    bool Deserialize(const std::string& text) override;
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool LockCellAfterPress(int index) override;
    [[nodiscard]] bool ExclusiveSelection() override { return true; }
    [[nodiscard]] bool DrawsCellStates(TSpriteStates* cell) override { return cell != CarriedPiece(); }

    // The operations this game adds, in their fixed order.
    [[nodiscard]] virtual bool ReturnHomeOnDrop() { return false; }
    [[nodiscard]] virtual bool SnapToTarget() { return true; }
    [[nodiscard]] virtual bool PickIgnoresHover() { return false; }
    [[nodiscard]] virtual bool PickTopmostFirst() { return false; }
    [[nodiscard]] virtual bool ReturnToAltPosition() { return true; }
    [[nodiscard]] virtual bool DropByDistance() { return false; }
    // True ends the drop quietly.
    [[nodiscard]] virtual bool AcceptDrop(TSpriteStates* /*piece*/) { return false; }
    // True keeps the carried piece where this call left it.
    [[nodiscard]] virtual bool KeepWhereDropped() { return false; }
    // A drop ended without a snap. The piece may move within the cell list.
    virtual void OnDropped(TSpriteStates* /*piece*/) {}
    // Runs every frame while nothing is carried: pieces resting on their targets lock.
    virtual void BeforePick();

    // The piece in hand (or, in the lock game, flying home); null when none.
    [[nodiscard]] TSpriteStates* CarriedPiece() const { return m_carrying != 0 ? m_selectedCell : nullptr; }

    bool m_leftWasDown = false;
    hgeVector m_dragAnchor;
    hgeVector m_hintStart;
    hgeVector m_hintEnd;
    int m_carrying = 0;  // 1 while a piece is carried

protected:
    // The cell takes the locked look (press state 3), its fade restarted.
    static void LockCell(TSpriteStates* cell);
    // The base's hint timer counted down; the hint effects stop softly when it runs out.
    void CountDownHint(float dt);
    // Nothing carried, nothing selected.
    void EndCarry();

private:
    void PickPiece(const hgeVector& mouse);
    [[nodiscard]] TSpriteStates* PieceAt(const hgeVector& mouse);
    void DropPiece();
    // The piece's first picture at its place overlaps its finished picture at its target.
    [[nodiscard]] static bool OverTarget(const TSpriteStates& piece);
    void RenderCarriedPiece();
    // The entries that have a place, a name and an angle.
    [[nodiscard]] static size_t SavedEntryCount(const TSerializeHgeVectorArray& record);
    // False, with a log line, when the entry would put its piece out of reach or turn it by
    // no number.
    [[nodiscard]] bool SavedEntryFits(const TSerializeHgeVectorArray& record, size_t entry,
                                      const TSpriteStates& piece) const;
    // The (entry, piece) pairs the save moves; an entry naming no piece is left out.
    void MatchSavedPieces(const TSerializeHgeVectorArray& record, std::vector<std::pair<size_t, size_t>>* matches);
};
