// The match-3 game (game type 14): a board of cells, each usable cell holding at most one
// tile (CMatch3WorldObject); lines of one colour are removed, blocked cells lose hits, the
// tiles above fall in the direction the turned board points and new tiles come in.
// Files: match3_setup.cpp (description, parameters, mode, set-up), match3_board.cpp (cell
// arrays, the first board, tiles), match3_frame.cpp (the frame, the move states, swaps,
// falls, the board turn, the divider arrow), match3_matching.cpp (finding and removing
// lines, gravity, spawning, settling), match3_input.cpp (the classic swap input, points and
// the goal test).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/minigame_desc.h"
#include "minigames/puzzle_game.h"

class CMatch3WorldObject;
struct WorldField;

// The goal kinds by index: the "game_accept" parameter names one of them.
extern const std::array<const char*, 8> MatchAcceptTypes;

class CMatch3 : public CPuzzleGame {
public:
    // The cell kinds of "words".
    enum CellKind {
        kNoCell = 0,
        kPlain = 1,
        kBlock = 2,
        kHardBlock = 3,
        kTrap = 4,
        kWall = 5,
        kHole = 6,
        kFallenStart = 7,
        kTrapAnim = 8,
        kArtefactStart = 9,
    };
    enum MoveState { kIdleState = 0, kSwapping = 1, kSwappingBack = 2, kRemoved = 3, kFalling = 4 };
    enum PlayMode { kClassic = 0, kGroup = 1, kSpend = 2, kStretch = 3, kGun = 4 };
    // One element of a match run: a colour (-1 a break) and its cell.
    using RunElement = std::pair<int, int>;
    using Run = std::vector<RunElement>;

    CMatch3();
    ~CMatch3() override;

    bool Init() override;
    [[nodiscard]] bool BackgroundOnTop() override { return true; }
    void Update(float dt) override;
    void RenderBackground() override {}
    [[nodiscard]] bool IsCompleted() override { return IsJustCompleted(); }
    [[nodiscard]] bool IsJustCompleted() override { return m_fieldSolved; }
    [[nodiscard]] bool IsInputLocked() override { return m_inputLocked; }
    bool LoadSceneFromGame(TGame* record) override;
    // A saved board is restored by the saved-state support; without one the caller loads
    // the game's scene.
    bool Activate(TLocationState* record, bool flag) override;
    void RotateField(bool left) override;
    [[nodiscard]] bool CanInteract() override { return m_moveState == kIdleState; }
    [[nodiscard]] bool LoadDescription(const char* path) override;

    // Cells and their arrays.
    // x + y x width; -1 outside the board unless unchecked.
    [[nodiscard]] int CellIndex(int x, int y, bool unchecked = false) const;
    [[nodiscard]] int CellCount() const { return static_cast<int>(m_cellKinds.size()); }
    // -1 outside the board; 1 for a freed block or kinds 7 to 9; else the kind.
    [[nodiscard]] int EffectiveKind(int cell) const;
    [[nodiscard]] int RemainingHits(int cell) const;
    // The colour of the tile in the cell; -1 for an empty cell or one off the board, the one
    // bounds-checked way every reader takes.
    [[nodiscard]] int ColourAt(int x, int y) const;
    [[nodiscard]] CMatch3WorldObject* TileAt(int cell) const;
    // The cell can hold a tile: on the board, kind above 0 and not a hole.
    [[nodiscard]] bool IsUsable(int cell) const;
    [[nodiscard]] bool IsBlockKind(int cell) const;
    void BuildMatrices(const std::string& words, const std::string& iterations, const std::string& bonus,
                       const std::string& alpha, const std::string& special, const std::string& fill);
    void AssignInitialColours(std::vector<int>& colours, std::vector<int>& kinds) const;
    void BuildBoard();
    void SetCellTileLook(int cell, CMatch3WorldObject* tile, int tileKind, int counter);
    // The base look of the cell's kind, for its remaining hits.
    void SetBaseLook(int cell);

    // Tiles.
    // A new tile of that colour at the centre of the cell, entered in the tile map; null
    // when its object cannot be made.
    CMatch3WorldObject* CreateTile(int cell, int colour);
    void SpawnTile(int cell);
    [[nodiscard]] hgeVector CellCentre(int cell) const;
    // The top-left corner of cell (0, 0) before any turn: the "Puzzle" position in the window.
    [[nodiscard]] hgeVector BoardOrigin() const { return m_desc.Puzzle.field_data.position + m_windowPos; }
    // The colour list indices that may be chosen at random.
    [[nodiscard]] std::vector<int> RandomColours() const;

    // The board mechanics.
    [[nodiscard]] int MinimumRun() const;
    bool FindMatches();
    void RemoveMatches();
    bool ApplyGravity();
    // The planned falls take their cells at once; a tile that keeps falling shows the fall look.
    void CommitFalls();
    void SpawnTop();
    bool SettleTiles();
    void StartSwap(CMatch3WorldObject* a, CMatch3WorldObject* b);
    void UpdateIdle(bool settle);
    // Side by side in a row or column, or across holes while the divider arrow shows.
    [[nodiscard]] bool AreNeighbours(int cellA, int cellB) const;
    [[nodiscard]] int CellOfTile(const CMatch3WorldObject* tile) const;
    // Points to the score keeper and the game's own score.
    void AddPoints(int points);
    void CheckGoal();

    // Description and parameters.
    TWordsDesc m_desc;
    int m_goalKind = -1;
    int m_goalNumber = 0;
    int m_mode = kClassic;
    bool m_noSpawn = false;
    int m_clickLimit = 0;
    int m_currentClicks = 0;
    int m_acceptedCounter = 0;
    std::string m_bonusArtefact;
    int m_bonusScoreCoeff = 5;
    int m_oneCounterScore = 50;
    int m_retryScoreCoeff = 15;
    bool m_rotationDisabled = false;
    bool m_inputLocked = false;
    int m_score = 0;

    // Cell arrays, one entry per cell.
    std::vector<int32_t> m_cellKinds;
    std::vector<int32_t> m_requiredHits;
    std::vector<int32_t> m_doneHits;
    std::vector<int32_t> m_hidden;
    std::vector<int32_t> m_specialObjects;
    std::vector<int32_t> m_fill;
    std::vector<int32_t> m_bonus;
    std::vector<int32_t> m_bonusState;
    std::map<int, CMatch3WorldObject*> m_tiles;
    std::map<int, CMatch3WorldObject*> m_overlays;
    std::set<int> m_hardBlocks;
    std::set<std::string> m_specialCounterTypes;
    // The per-bonus animations: (bonus index, handle), in cell order.
    std::vector<std::pair<int, int>> m_bonusAnimations;

    // Board geometry and motion.
    int m_rotation = 0;
    float m_angle = 0.0f;
    float m_targetAngle = 0.0f;
    float m_turnTotal = 0.0f;
    float m_boardScale = 1.0f;
    float m_boardAlpha = 255.0f;
    float m_commonAlpha = 255.0f;

    // Moves.
    int m_moveState = kIdleState;
    float m_fallSpeed = 1.0f;
    float m_swapSlowDown = 1.0f;
    int m_cascade = 0;
    float m_restartSpeed = 1.0f;
    std::vector<Run> m_runs;
    std::map<int, int> m_fallPlan;
    std::set<int> m_fallTargets;
    std::set<CMatch3WorldObject*> m_moved;
    std::set<CMatch3WorldObject*> m_leaving;  // fallen objects that left the board's bottom
    bool m_tilesMoving = false;
    CMatch3WorldObject* m_selected = nullptr;
    CMatch3WorldObject* m_hovered = nullptr;
    CMatch3WorldObject* m_swapA = nullptr;
    CMatch3WorldObject* m_swapB = nullptr;
    hgeVector m_swapTargetA;
    hgeVector m_swapTargetB;
    bool m_buttonDown = false;
    bool m_buttonWasDown = false;
    hgeVector m_mouse;
    hgeVector m_lastDrag;
    int m_gunStrings = 0;
    float m_spawnTimer = 0.0f;
    bool m_restoring = false;
    // The description was read off the main thread: its animations wait for Init.
    bool m_resourcesPending = false;
    bool m_movedIntoEmpty = false;

    // Timers and animations.
    float m_dividerTimer = 10.0f;
    float m_dividerLife = 0.0f;
    bool m_dividerVisible = false;
    float m_dividerAlpha = 0.0f;
    float m_promptTimer = 0.0f;
    int m_hintAnim = -1;
    int m_dividerAnim = -1;
    int m_gunAnim = -1;
    int m_trapAnim = -1;
    int m_arrowSpendAnim = -1;
    WorldField* m_tileField = nullptr;

private:
    [[nodiscard]] static int RandomIndex(int count);
    [[nodiscard]] bool ReadDescription(const char* path);
    void CreateDescriptionResources();
    void ReleaseAnimations();
    void ReadParameters();
    void ChooseMode();
    void ReleaseTiles();
    // Colours of cells 4 step 4: none completes a line of three with its neighbours.
    void FillFreeColours(std::vector<int>& colours, const std::vector<int>& kinds) const;
    [[nodiscard]] bool CompletesLine(const std::vector<int>& colours, int x, int y, int colour) const;
    void PlaceInitialTile(int cell, int colour, int kind);
    // A breaker ends a run: an empty, hidden or blocked cell, or one whose tile takes no part.
    [[nodiscard]] bool IsBreaker(int cell) const;
    void ScanLine(bool columns, int line);
    void HitRemovedBlock(int cell, CMatch3WorldObject* tile);
    // The fall rule: whether the cell's tile falls, and where.
    void OfferToFall(int x, int y);
    bool TryFall(int from, int x, int y);
    [[nodiscard]] bool IsNormalCell(int x, int y) const;
    // One step down the board as it is turned, (dx, dy).
    [[nodiscard]] std::pair<int, int> FallDirection() const;
    [[nodiscard]] bool HasActiveBonus(int cell) const;
    void PruneTiles();
    void UpdateClickCounters();
    void UpdateNormalPlay(float dt);
    void RunMoveState(float dt);
    void MoveLeavingTiles();
    void SwapStep();
    void FinishSwap();
    void FallStep(float dt);
    void UpdateDivider(float dt);
    void UpdateBoardScale();
    void UpdateAlphas(float dt);
    void UpdateHover();
    void ClassicInput();
    [[nodiscard]] int CellAtPoint(const hgeVector& point) const;
};
