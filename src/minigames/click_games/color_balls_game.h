// The colour balls game (game type 72): balls ("mutex" 22) on a board drawn in perspective.
// The player selects a ball (a click on it or on a selector, "mutex" 1) and clicks an arrow
// ("mutex" 2); the ball rolls until a wall cell ("points"), another ball, a block ("mutex"
// 24) or the edge stops it. Once every ordinary ball rests on its target cell the indicator
// ("mutex" 30) lights, and an exit ball rolled in its exit direction onto its exit cell
// rolls off the board to its exit place: the puzzle is solved. Effect cells ("mutex"
// 12345) keep an effect running. Balls are drawn lower pieces later, scaled by their height.
#pragma once

#include <string>
#include <vector>

#include "data/records/sound_desc.h"
#include "minigames/drag_games/squares_game.h"

class CColorBallsGame : public CSquaersGame {
public:
    enum Direction { kLeft = 0, kDown = 1, kRight = 2, kUp = 3, kExit = 4 };

    CColorBallsGame() = default;
    ~CColorBallsGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // `TSerializeOnlyHgeVectorArray`: every cell's board cell, in cell order.
    [[nodiscard]] std::string Serialize() override;
    // Every board cell on the board or (-1, -1), a ball off the board; else refused whole.
    bool Deserialize(const std::string& text) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool ResetCellOnClick() override { return false; }
    [[nodiscard]] bool CellSetsCursor(TSpriteStates* cell) override { return cell != m_selectedBall; }
    // A chosen selector stays shown pressed.
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    // The selected ball rolls in the direction (kLeft .. kUp).
    void Roll(int direction);
    // The board cell a ball or block stands on; (-1, -1) for a ball off the board.
    [[nodiscard]] hgeVector& BoardCell(const TSpriteStates* cell);
    // The point of board cell (column, row), in the cells' coordinates.
    [[nodiscard]] hgeVector BoardPoint(const hgeVector& cell) const;
    [[nodiscard]] bool IndicatorLit() const;

    float m_rollSpeed = 1.0f;
    float m_rowSpacing = 1.0f;
    float m_lastRowWidth = 1.0f;
    float m_lastRowShift = 0.0f;
    float m_scaleHeight = 0.0f;  // where the scale reaches m_bottomScale
    float m_topScale = 1.0f;
    float m_bottomScale = 1.0f;
    hgeVector m_ballSize;
    TSpriteStates* m_selectedBall = nullptr;
    TSpriteStates* m_indicator = nullptr;
    std::vector<TSpriteStates*> m_balls;
    std::vector<TSpriteStates*> m_effectCells;
    bool m_restored = false;  // the last Deserialize succeeded
    TSoundDesc m_rollSound;
    std::vector<hgeVector> m_boardCells;  // by cell index

private:
    void ReadBoardShape();
    void ScaleBall(TSpriteStates* ball);
    void HandlePress();
    void SelectBall(TSpriteStates* ball);
    // False while the selected ball is still on its way.
    bool MoveSelectedBall();
    [[nodiscard]] bool CellFree(int column, int row);
    // The last free cell of the walk from one cell toward another.
    [[nodiscard]] hgeVector Slide(hgeVector from, const hgeVector& to);
    [[nodiscard]] bool AtRest(const TSpriteStates* ball, float within) const;
};
