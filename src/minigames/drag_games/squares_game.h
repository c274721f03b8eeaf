// The squares game (game type 68): pieces ("mutex" 1) are dragged from their start places
// onto a grid of spots. The grid map ("words") names the one piece id ("second_mutex")
// allowed on each spot, and two pieces of one kind ("third_mutex") may not share a row or
// a column. A refused drop shows the conflict effect on every spot at fault and sends the
// piece back to the nearest start place that a piece on the grid has left free. Fixed
// pieces ("mutex" 2) stand on the spot their "position" names (column, row). Solved once
// every movable piece has left its start place. The game draws its pieces itself, the
// dragged one last; the colour balls game builds on its grid and piece lists.
#pragma once

#include <string>
#include <vector>

#include "minigames/framework/template_mini_game.h"

class CSquaersGame : public CTemplateMiniGame {
public:
    enum DragState { kIdle = 0, kDragging = 1, kFlyingBack = 2 };

    CSquaersGame() = default;
    ~CSquaersGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // The description and the save text; always false (the controller builds the rest).
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    // `TSerializeOnlyHgeVectorArray`: every cell's position, in cell order.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    // The corner of spot (column, row), in the cells' coordinates.
    [[nodiscard]] hgeVector SpotCorner(int column, int row) const;
    // The id the grid map allows at the spot; -1 outside the grid or past the map's end.
    [[nodiscard]] int AllowedId(int column, int row) const;

    hgeVector m_gridOrigin;
    TSpriteStates* m_selectedPiece = nullptr;
    hgeVector m_previousMouse;
    bool m_buttonWasDown = true;
    std::vector<TSpriteStates*> m_movablePieces;
    std::vector<TSpriteStates*> m_drawnPieces;  // movable, then fixed pieces
    std::vector<int> m_gridMap;
    std::vector<hgeVector> m_conflictSigns;  // corners of the spots that refused the last drop
    int m_dragState = kIdle;

protected:
    // The description's "int_vec_array" entry, or a default one when the list is shorter.
    [[nodiscard]] TUniVec DescriptionEntry(size_t index) const;

private:
    void PlaceFixedPieces();
    void LogGridMapSize() const;
    void PickPiece(bool pressed);
    void DragPiece(const hgeVector& mouse, bool pressed);
    void JudgeDrop();
    // The first spot, column by column, whose corner is within reach of the piece.
    [[nodiscard]] bool FindSnapSpot(const TSpriteStates& piece, int* column, int* row) const;
    // Runs every test, so each spot at fault gets its sign.
    [[nodiscard]] bool SpotBlocked(int column, int row, const TSpriteStates* piece);
    // A drawn piece other than the one given covers the spot's centre; a null kind for any.
    [[nodiscard]] bool SpotCovered(int column, int row, const TSpriteStates* except, const int* kind);
    void TakeNearestFreeHome(TSpriteStates* piece);
    // After a restore: a piece resting on another's start place takes that place as its home.
    void RecoverSwappedHomes();
};

// Within a pixel of its start place.
[[nodiscard]] bool IsPieceHome(const TSpriteStates& piece);
