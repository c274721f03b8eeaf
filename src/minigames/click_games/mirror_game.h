// The mirror and beam game (game type 69): a source sends a beam across a grid of cells;
// each click turns a mirror or splitter a quarter turn, and the game is solved one second
// after the beam reaches a target while a receiver is lit from below.
// Cell roles ("mutex"): 0 decoration (drawn at its position), 1 source ("first_state" the
// beam's direction), 2 target, 3 mirror and 4 splitter ("first_state" 1-4 the orientation),
// 5 switch (opens every door), 6 clear (the beam passes), 7 receiver, 8 wall and 9 door
// (between the two cells whose indices are its position), 10 shown while a receiver is lit,
// 11 obstacle, 12 and above effect cells (18 shown while a receiver is lit). Grid objects
// stand at column x and row y of their position. Directions: 1 down, 2 left, 3 up, 4 right.
// The grid's origin and cell size are the first two "points".
// Files: mirror_game.cpp (grid, input, drawing, save text), mirror_beam.cpp (the trace and
// the beam's timing).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "minigames/framework/template_mini_game.h"

class hgeSprite;

// One piece of the drawn beam: from the centre of one cell to the centre of another, or out
// of the grid in exitDirection.
struct BeamSegment {
    float alpha = 0.0f;  // 0..100
    float delay = 0.0f;  // seconds before it grows back
    int from = -1;
    int to = -1;
    int tag = 0;  // the branch it was traced in
    int exitDirection = -1;
    bool extended = false;  // drawn 30 pixels longer
};

// The beam as traced: a splitter's two branches are the children of the node it stands in.
struct BeamNode {
    std::vector<BeamSegment> segments;
    std::vector<std::unique_ptr<BeamNode>> children;
};

class CMirrorGame : public CTemplateMiniGame {
public:
    CMirrorGame();
    ~CMirrorGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    // Each cell's position and "first_state"; read back at the next grid build.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override { return m_solved; }

    enum Role {
        kDecoration = 0, kSource = 1, kTarget = 2, kMirror = 3, kSplitter = 4, kSwitch = 5, kClear = 6,
        kReceiver = 7, kWall = 8, kDoor = 9, kLitSign = 10, kObstacle = 11, kFirstEffect = 12, kLitEffect = 18,
    };
    enum Direction { kDown = 1, kLeft = 2, kUp = 3, kRight = 4 };

    // The grid from the description; a grid without the two "points" (origin, cell size) or
    // with an empty cell size is refused with a log line and holds nothing.
    void BuildGrid();
    // Traces the beam from the source afresh and sets what it lights.
    void UpdateBeam();
    // Whether this branch reached a target.
    bool TraceBeam(int direction, int column, int row, int tag, BeamNode* node);
    // False when the pair was recorded in this trace already.
    bool AddBeamSegment(int index, int code, int tag, BeamNode* node);
    // Whether a wall, or a door while the doors are closed, stands on the way out.
    bool CheckWall(int direction, int column, int row, int tag, BeamNode* node);
    void EndBeam(int direction, int index, BeamNode* node, bool extended);
    BeamNode* AddBranch(BeamNode* node);
    void SetBeamTimes(BeamNode* node, bool hide);
    void FadeBeam(BeamNode* node, float dt);
    void DrawBeamNode(const BeamNode* node);
    void DrawBeamSegment(const BeamSegment& segment);
    void SetVisibleByType(int type, bool visible);

    // The index of the grid cell, -1 outside the grid (column and row tested apart).
    [[nodiscard]] int CellIndex(int column, int row) const;
    [[nodiscard]] hgeVector CellCentre(int index) const;
    // The grid cell under a screen point, -1 outside.
    [[nodiscard]] int CellAt(const hgeVector& point) const;
    // Turns the mirror or splitter of the grid cell a quarter turn and traces again.
    void TurnCell(int index);

    int m_width = 0;
    int m_height = 0;
    hgeVector m_origin;
    hgeVector m_cellSize;
    std::vector<TSpriteStates*> m_grid;
    std::vector<int> m_codes;
    std::vector<std::pair<int, int>> m_walls;
    std::vector<std::pair<int, int>> m_doors;
    std::vector<std::pair<int, int>> m_recorded;  // (cell, code) in this trace
    // (cell, direction) of the splitters the beam entered in this trace: a beam coming back
    // the same way would run round forever.
    std::set<std::pair<int, int>> m_splittersEntered;
    std::unique_ptr<BeamNode> m_beam;
    std::vector<BeamSegment> m_traced;  // every segment of the trace, in order
    int m_lastRecorded = -1;
    bool m_doorsClosed = true;
    bool m_litFromBelow = false;
    bool m_litFromLeft = false;
    bool m_complete = false;
    bool m_doorsWereClosed = true;
    int m_lastTurned = -1;
    float m_runningDelay = 0.0f;
    float m_completionTimer = 1.0f;
    bool m_solved = false;
    hgeSprite* m_beamSprite = nullptr;
    int m_lightEmitter = -1;
    bool m_leftWasDown = false;
    std::vector<hgeVector> m_sparks;

private:
    [[nodiscard]] bool TraceCell(int direction, int column, int row, int tag, BeamNode* node, bool* result);
    [[nodiscard]] bool TraceMirror(const TSpriteStates* mirror, int direction, int column, int row, int tag,
                                   BeamNode* node);
    [[nodiscard]] bool TraceSplitter(const TSpriteStates* splitter, int direction, int column, int row, int tag,
                                     BeamNode* node);
    void TraceFromSource(const TSpriteStates* source);
    void AppendSegment(const BeamSegment& segment, BeamNode* node);
    void TurnCellsToTarget();
    void DrawCells();
    void DrawWalls();
    void StartEffectCells(const std::vector<TSpriteStates*>& effects);
    [[nodiscard]] hgeVector Offset() const { return m_puzzleDesc.field_data.position; }
};
