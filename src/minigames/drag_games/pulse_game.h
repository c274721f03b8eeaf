// The chain-drag game (game type 56): blocks ("mutex" 1 to 9, the kind) lie on the grid;
// blocks of a kind are linked into chains. The player grabs a chain's free end and drags it
// along rows and columns of open cells; the rest of the chain follows through the cells the
// head left. Solved when every block rests on a cell the goal map gives its kind.
// Maps, one value per grid cell: "words" the goal kinds, "matrix_fill" the start kinds,
// "iterations_matrix" the open cells (1 and above), "alpha_matrix" each start block's place
// (1, 2, 3 ...) in its chain. Blocks' positions are their top-left points in the field.
// Files: pulse_game.cpp (placing, chains, save, solved), pulse_drag.cpp (the drag).
#pragma once

#include <string>
#include <vector>

#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

struct TPulseSerialize;

class CPulseGame : public CTemplateMiniGame {
public:
    CPulseGame() = default;
    ~CPulseGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell != nullptr && cell->mutex < 10; }

    // A block and its chain: the neighbours are indices into m_blocks, -1 at an end.
    struct Block {
        TSpriteStates* cell = nullptr;
        int previous = -1;
        int next = -1;
        int recorded = -1;  // its grid cell at the chain's last step
    };
    enum DragState { kIdle = 0, kDragging = 1, kSettling = 2 };
    enum Axis { kNoAxis = 0, kHorizontal = 1, kVertical = 2 };

    // The blocks to the cells the list names (by kind, in description order).
    void PlaceBlocks(const std::vector<int>& list);
    void LinkChains();
    // The dragged block's move for this frame from the mouse movement.
    [[nodiscard]] hgeVector ConstrainMove(const hgeVector& delta);
    // Whether the move takes the dragged block into a new cell; the move then lands it there.
    bool StepChain(hgeVector* move);
    // The blocks behind the given one (away from the dragged block) follow by the move's length.
    void FollowChain(int block, bool towardNext, const hgeVector& move);
    void RecordChainCells(int block, bool towardNext);
    // The block other than the dragged one on the grid cell; -1 for none.
    [[nodiscard]] int OccupantOf(int index) const;
    [[nodiscard]] bool CanTurn(int axis) const;

    // The grid in the blocks' frame: -1 outside the grid.
    [[nodiscard]] int CellUnder(const hgeVector& point) const;
    [[nodiscard]] hgeVector CellPoint(int index) const;
    [[nodiscard]] hgeVector Centre(const Block& block) const;
    [[nodiscard]] int CellOf(const Block& block) const { return CellUnder(Centre(block)); }
    [[nodiscard]] bool IsOpen(int index) const;
    [[nodiscard]] int LinkCount(const Block& block) const;

    std::vector<int> m_goal;
    std::vector<int> m_start;
    std::vector<int> m_open;
    std::vector<int> m_order;
    std::vector<Block> m_blocks;
    int m_dragState = kIdle;
    int m_dragged = -1;
    int m_axis = kNoAxis;
    hgeVector m_grabOffset;
    hgeVector m_moveSum;
    hgeVector m_lastMove;
    float m_axisTime = 0.0f;
    hgeVector m_snapTarget;
    bool m_snapX = false;
    bool m_snapY = false;
    bool m_settleOthers = false;
    hgeVector m_previousMouse;
    TSoundDesc m_dragSound;
    float m_soundIdle = 0.0f;
    bool m_stateLoaded = false;
    bool m_buttonDown = false;

private:
    [[nodiscard]] bool SavedBoardFits(const TPulseSerialize& record) const;
    void CollectBlocks();
    void ParseMaps();
    void UpdateIdle(const hgeVector& mouse);
    // The mouse target of the frame.
    [[nodiscard]] hgeVector UpdateDrag(const hgeVector& mouse, hgeVector delta, float dt);
    void UpdateSettling();
    void UpdateDragSound(const hgeVector& move, float dt);
    void SnapDragged(hgeVector* target);
    [[nodiscard]] bool TurnAxis(int axis, const hgeVector& offset, const hgeVector& cellPoint);
    [[nodiscard]] hgeVector BlockAhead(const hgeVector& move) const;
    void PlayDragSound();
    void StopDragSound();
    // Every block (but the one skipped) toward its cell's point; whether any moved.
    bool MoveBlocksHome(int skipped);
};
