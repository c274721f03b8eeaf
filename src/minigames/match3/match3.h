// The match-3 game (game type 14): a board of cells, each usable cell holding at most one
// tile (CMatch3WorldObject); lines of one colour are removed, blocked cells lose hits, the
// tiles above fall in the direction the turned board points and new tiles come in.
// Files: match3_setup.cpp (description, parameters, mode, set-up), match3_board.cpp (cell
// arrays, the first board, tiles), match3_frame.cpp (the frame, the move states, swaps,
// falls, the board turn, the divider arrow), match3_matching.cpp (finding and removing
// lines, gravity, spawning, settling), match3_input.cpp (the classic swap input, points),
// match3_goals.cpp (goals, counters and gauges), match3_save.cpp (the saved state),
// match3_bonuses.cpp (bonus cells, special objects, traps, hard blocks, pairs),
// match3_inventory.cpp (bonus items dragged from the strip), match3_modes.cpp (group, spend
// and stretch input), match3_gun.cpp (gun mode), match3_prompt.cpp (the prompt),
// match3_restart.cpp (pop-in, restart, restart offer), match3_level_end.cpp (the level end's
// reward and the board's exit), match3_tutorials.cpp (the first-time tutorials) and
// match3_drawing.cpp (the drawing slots).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/minigame_desc.h"
#include "data/records/minigame_save.h"
#include "minigames/tile_puzzles/puzzle_game.h"
#include "services/media/sprite_effects.h"

class CMatch3WorldObject;
class CMultiElement;
class hgeSprite;
struct THidingObjectDesc;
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
    // The points for a hit on a blocked cell, whether it breaks or only cracks.
    static constexpr int kBlockedCellPoints = 100;
    enum MoveState { kIdleState = 0, kSwapping = 1, kSwappingBack = 2, kRemoved = 3, kFalling = 4 };
    enum PlayMode { kClassic = 0, kGroup = 1, kSpend = 2, kStretch = 3, kGun = 4 };
    // The goal kinds, by their index in MatchAcceptTypes.
    enum GoalKind {
        kGoalScores = 0,
        kGoalClearCells = 1,
        kGoalFindObjects = 2,
        kGoalAcceptedCells = 3,
        kGoalFallenCells = 4,
        kGoalPairCells = 5,
        kGoalFindBonus = 6,
        kGoalSolveAll = 7,
    };
    // One element of a match run: a colour (-1 a break) and its cell.
    using RunElement = std::pair<int, int>;
    using Run = std::vector<RunElement>;

    CMatch3();
    ~CMatch3() override;

    bool Init() override;
    [[nodiscard]] bool BackgroundOnTop() override { return true; }
    void Update(float dt) override;
    void RenderBackground() override;
    void RenderMain() override;
    void RenderObjects() override;
    void UpdateMatchPanel() override;
    [[nodiscard]] bool IsCompleted() override { return IsJustCompleted(); }
    [[nodiscard]] bool IsJustCompleted() override { return m_fieldSolved; }
    // Out of moves, told once the last move has played out and did not win.
    [[nodiscard]] bool IsInputLocked() override;
    bool LoadSceneFromGame(TGame* record) override;
    // Restores the saved board; false for none or a refused one (the caller then loads the
    // game's scene afresh).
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
    // Where the screen shows a point of the game's world: shifted by the camera offset, as the
    // tiles are drawn.
    [[nodiscard]] static hgeVector OnScreen(const hgeVector& world);
    // A point of the unturned board (from cell (0, 0)'s corner) on the screen, as turned
    // and scaled now.
    [[nodiscard]] hgeVector BoardToScreen(const hgeVector& local) const;
    // The top-left corner of cell (0, 0) before any turn: the "Puzzle" position in the window.
    [[nodiscard]] hgeVector BoardOrigin() const { return m_desc.Puzzle.field_data.position + m_windowPos; }
    // The colour list indices that may be chosen at random.
    [[nodiscard]] std::vector<int> RandomColours() const;

    // The board mechanics.
    [[nodiscard]] int MinimumRun() const;
    // A group or chain of count tiles is removed: at least the minimum run, with a profile.
    [[nodiscard]] bool ReachesMinimumRun(size_t count) const;
    bool FindMatches();
    void RemoveMatches();
    bool ApplyGravity();
    // The planned falls take their cells at once; a tile that keeps falling shows the fall look.
    void CommitFalls();
    void SpawnTop();
    bool SettleTiles();
    void StartSwap(CMatch3WorldObject* a, CMatch3WorldObject* b);
    void UpdateIdle(bool settle);
    // A row or column of the stretch mode is pulled, let go or snapping back.
    [[nodiscard]] bool StretchDragRunning() const;
    // Side by side in a row or column, or across holes while the divider arrow shows.
    [[nodiscard]] bool AreNeighbours(int cellA, int cellB) const;
    [[nodiscard]] int CellOfTile(const CMatch3WorldObject* tile) const;
    // Points to the score keeper and the game's own score.
    void AddPoints(int points);
    void CheckGoal();

    // The saved state.
    [[nodiscard]] std::string Serialize() override;
    // Reads a save text into the saved state; false (nothing kept) for a refused text.
    bool Deserialize(const std::string& text) override;

    // Goals and counters.
    void BuildSearchList() override;
    using CPuzzleGame::CountObject;
    void CountObject(const std::string& type);
    void CollectObjects(std::set<int>& out) override;
    // The gauges of "find_counters_interface_pos" linked to their counters.
    void SetUpGauges();
    // The counter's "base_default" animation, created and started the first time only.
    void StartCounterAnimation(const std::string& name, const THidingObjectDesc& desc);
    [[nodiscard]] bool ClearCellsTest() const;
    [[nodiscard]] bool FindBonusTest() const;

    // Bonuses and special objects.
    using TileSet = std::map<int, CMatch3WorldObject*>;
    // Per frame: true while a bonus item is dragged out of the strip.
    bool UseInventoryBonus();
    void DestroyTileAt(int cell, bool force);
    // Collects a waiting bonus (the cell's click); false off the board or with none waiting.
    bool RevealBonus(int cell);
    // A cleared cell hands over its bonus at once.
    void CheckBonusCell(int cell);
    void GiveSpecialReward(const std::string& tileType, const hgeVector& position);
    void CheckPairs();
    void CheckTrapArtefacts();
    void UpdateHardBlocks();
    void RemoveStrayObjects();
    bool GetRequiredCount(const THidingObjectDesc* object, int* count) override;
    // The tiles the item would hit from the cell under the mouse, shown "over".
    [[nodiscard]] TileSet PickAffected(const THidingObjectDesc& item);
    // The item in use acts on the tiles it hits and is used up; with none hit it stays.
    void ApplyItem(CMultiElement& strip);
    // A new tile's special emitter and its chance to carry a reward.
    void ArmNewTile(CMatch3WorldObject* tile);
    // Fallen, artefact and paired tiles: never matched, never hit by a plain item.
    [[nodiscard]] static bool IsPinnedTile(const CMatch3WorldObject* tile);

    // Play modes.
    enum DragState { kNotDragging = 0, kDragging = 1, kPlacing = 2, kSnappingBack = 3 };
    enum DragAxis { kColumnDrag = 0, kRowDrag = 1 };
    // One counted move; the input locks at the click limit.
    void ChargeClick();
    [[nodiscard]] std::vector<int> ConnectedGroup(int start, bool restrictKinds) const;

    // Gun mode.
    // Tiles with a free plain cell above them move up; true when any did.
    bool GunRise();
    void UpdateGun(float dt);
    void LoadShot();
    void FlyShot();
    [[nodiscard]] int GunColumn() const;
    [[nodiscard]] hgeVector GunPosition() const;

    // The prompt. A move: x1, x2, y1, y2 (-1 none).
    using Move = std::array<int, 4>;
    void ComputePrompt();
    void UpdatePrompt(float dt);
    // The prompt's cells blink from the start again, with that sprite.
    void RestartPromptBlink(hgeSprite* sprite);

    // Restarts: the board built afresh, in the mode of the clicked button (null: the
    // current one); the old board flies out as the new one comes in.
    enum RestartPhase { kPlaying = 0, kOldBoardOut = 1, kNewBoardIn = 2, kNewBoardSettles = 3 };
    void Restart() override;
    void Restart(const char* button);
    void OnRestartSplash() override;
    // True while the pop-in's delay holds the frame back.
    bool UpdatePopIn(float dt);
    void UpdateRestart();
    void UpdateRestartOffer(float dt);

    // The level end: solved at once, the reward after a while, then the board leaves.
    enum ExitStage { kExitWaiting = 0, kExitTilesFly = 1, kExitPause = 2, kExitShrinks = 3 };
    void UpdateLevelEnd(float dt);
    bool UpdateLevelEndExit(float dt);
    [[nodiscard]] bool LevelEndExitRuns() const;
    // The first time a play mode or a bonus item is met, its tutorial card is shown.
    void UpdateTutorials(float dt);
    // A goal of fallen objects or of pairs raises its hint the first time the profile meets it.
    void RaiseGoalTutorial();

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
    // The last goal test saw the board at rest: no move, line, fall, chain or pull under way.
    bool m_judgedAtRest = false;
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
    // Non-zero while a found bonus waits to be collected: its cell blocks falls, spawns and lines.
    std::vector<int32_t> m_bonusActive;
    std::map<int, CMatch3WorldObject*> m_tiles;
    std::map<int, CMatch3WorldObject*> m_overlays;
    std::set<int> m_hardBlocks;
    std::set<std::string> m_specialCounterTypes;
    // The per-bonus animations: (bonus index, handle), in cell order.
    std::vector<std::pair<int, int>> m_bonusAnimations;

    // Counters by object type: (count, required count).
    std::map<std::string, std::pair<int, int>> m_counters;
    struct Gauge {
        hgeSprite* back = nullptr;
        hgeSprite* fill = nullptr;
        std::string counter;
    };
    // One per "find_counters_interface_pos" entry.
    std::vector<Gauge> m_gauges;
    // The counters' "base_default" animations by counter name, made once and kept through
    // restarts; released with the game's other animations.
    std::map<std::string, int> m_counterAnims;
    // The state read from the save text; used only while restoring.
    TMatch3Serialize m_saved;
    // Restored from a save: the gun starts with no extra strings.
    bool m_restored = false;

    // The bonus item being dragged and the tiles it would hit.
    const THidingObjectDesc* m_item = nullptr;
    TileSet m_affected;
    // Trap animations drawn on their cells: (cell, handle).
    std::vector<std::pair<int, int>> m_specialAnimations;
    // The overlay each tile freed its block of, leaving with the accepted look (tile -> overlay).
    std::map<CMatch3WorldObject*, CMatch3WorldObject*> m_overlayLinks;

    // Group mode's group, the stretch drag's lined-up tiles; the spend chain in order.
    std::vector<CMatch3WorldObject*> m_group;
    std::vector<CMatch3WorldObject*> m_chain;
    int m_dragState = kNotDragging;
    int m_dragAxis = kColumnDrag;
    int m_dragLine = 0;
    hgeVector m_dragOffset;
    // The dragged line's tiles as they stood when the drag began.
    std::vector<CMatch3WorldObject*> m_dragTiles;
    // This frame's tiles of the dragged line over a board edge, with the way to their copy
    // at the other end.
    std::vector<std::pair<CMatch3WorldObject*, hgeVector>> m_edgeTiles;

    // Gun mode's projectile and its reload.
    CMatch3WorldObject* m_shot = nullptr;
    bool m_gunLoaded = false;
    bool m_shotFlying = false;
    float m_reloadTimer = 0.0f;
    bool m_gunRising = false;
    bool m_gunLatch = false;

    // The prompt and the restart offer it asks for.
    float m_promptLife = 0.0f;
    bool m_promptShowing = false;
    Move m_suggested{-1, -1, -1, -1};
    std::vector<Move> m_promptList;
    bool m_restartOffer = false;
    // The blinking of the prompt's cells.
    CWinkingEffect m_promptWink;

    // Restarts and the pop-in.
    int m_restartPhase = kPlaying;
    std::vector<CMatch3WorldObject*> m_oldTiles;
    bool m_popInActive = true;
    float m_popInDelay = 0.6f;
    int m_popInStage = 0;
    float m_offerTimer = 0.0f;

    // The level end's reward countdown and the board's exit.
    float m_rewardTimer = 1.5f;
    int m_exitStage = kExitWaiting;
    float m_exitTimer = 1.2f;
    float m_firstHintTimer = 1.8f;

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
    // The mouse in the game's world (shifted by the camera offset) and on the screen.
    hgeVector m_mouse;
    hgeVector m_screenMouse;
    hgeVector m_lastDrag;
    int m_gunStrings = 0;
    float m_spawnTimer = 0.0f;
    bool m_restoring = false;
    // The description was read off the main thread: its animations wait for Init.
    bool m_resourcesPending = false;
    bool m_movedIntoEmpty = false;
    // A bonus item is dragged over the board this frame.
    bool m_itemDragged = false;
    // The tiles a "color_destroy" shuffled fly to their new cells.
    bool m_shuffleSettling = false;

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
    // The board's "active_image", loaded with the description and kept while it lives.
    hgeSprite* m_activeImage = nullptr;
    WorldField* m_tileField = nullptr;

private:
    [[nodiscard]] static int RandomIndex(int count);
    [[nodiscard]] bool SavedStateFits();
    [[nodiscard]] int SavedCount(const std::string& name) const;
    [[nodiscard]] int SavedColour(int cell) const;
    [[nodiscard]] bool CountersComplete() const;
    [[nodiscard]] std::optional<bool> GoalMet() const;
    [[nodiscard]] bool BoardHoldsTile(bool (*test)(const THidingObjectDesc&)) const;
    [[nodiscard]] bool NoFallenTile() const;
    [[nodiscard]] bool NoPairOrArtefact() const;
    void CountTile(const CMatch3WorldObject* tile);
    [[nodiscard]] int FreedLook(int cell) const;
    void PassLookToOverlay(int cell, CMatch3WorldObject* tile, int tileKind, int counter);
    void StartTrapAnimation(int cell);
    // A tile that carries a reward hands it over as it leaves.
    void RewardArmedTile(const CMatch3WorldObject& tile);
    // The accepted look, the trap's hit shown, and one more tile accepted.
    void AcceptTile(int cell, CMatch3WorldObject* tile, int counter);
    void CollectBonus(int cell);
    [[nodiscard]] const TBonusesSpecArray* RewardEntry(const std::string& itemType, const std::string& tileType) const;
    [[nodiscard]] int LeastNeighbourHits(int cell) const;
    [[nodiscard]] bool IsOpenCell(int cell) const;
    void MarkAffected(int cell, CMatch3WorldObject* tile, TileSet& set);
    [[nodiscard]] TileSet PickSquare(int centre, int radius);
    void ShuffleAffected();
    void DestroyAffected(size_t spared);
    void UseUpItem(CMultiElement& strip, const std::string& name);
    // colour: the gauges' tint, whose alpha fades them with the board.
    void RenderGauges(uint32_t colour) const;
    [[nodiscard]] bool ReadDescription(const char* path);
    void CreateDescriptionResources();
    void ReleaseAnimations();
    void ReadParameters();
    void ShowGoalWords();
    void ChooseMode();
    void ReleaseTiles();
    // Colours of cells 4 step 4: none completes a line of three with its neighbours.
    void FillFreeColours(std::vector<int>& colours, const std::vector<int>& kinds) const;
    [[nodiscard]] bool CompletesLine(const std::vector<int>& colours, int x, int y, int colour) const;
    void PlaceInitialTile(int cell, int colour, int kind);
    // The "special_objects_up" object over a blocked cell with hits left, into the overlay map.
    void PlaceOverlay(int cell);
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
    void OverlaysFollowTiles();
    void UpdateClickCounters();
    void ReadMouse();
    bool UpdateItemStep();
    void UpdateNormalPlay(float dt);
    void UpdateBoardControls(float dt);
    void RunMoveState(float dt);
    void MoveLeavingTiles();
    void SwapStep();
    void FinishSwap();
    void FallStep(float dt);
    void UpdateDivider(float dt);
    void UpdateBoardScale();
    void UpdateAlphas(float dt);
    void UpdateHover();
    void SpawnEntering();
    void ModeInput();
    void ClassicInput();
    void DropGroup();
    void RemoveGroup(const std::vector<CMatch3WorldObject*>& tiles);
    void GroupInput();
    [[nodiscard]] bool ChainsTo(const CMatch3WorldObject* last, const CMatch3WorldObject* next) const;
    void DropChain();
    void ShowInChain(CMatch3WorldObject* tile);
    void SpendInput();
    void ReleaseChain();
    [[nodiscard]] hgeVector ToBoardAxes(const hgeVector& screen) const;
    void StretchInput();
    void StartDrag(const hgeVector& moved);
    [[nodiscard]] int LineCell(int i) const;
    void LayDraggedLine();
    void EndPrompt();
    // Not a block, wall or fixed-start cell: a run may pass it.
    [[nodiscard]] bool IsPassable(int x, int y) const;
    void PromptGroup(int minimum);
    void TryPrompt(int a, int b, int dx, int dy, int colour, std::vector<Move>& found) const;
    void ScanForMoves(bool columns, std::vector<Move>& found) const;
    void PromptSwap();
    void DropShot();
    [[nodiscard]] hgeVector ExitPoint(const hgeVector& at) const;
    bool FlyOff(const std::vector<CMatch3WorldObject*>& tiles, float within);
    bool FadeTilesOff(float within);
    [[nodiscard]] std::vector<CMatch3WorldObject*> NewTilesInOrder() const;
    void PlaceNewOnOld();
    void SubscribeModeButtons();
    [[nodiscard]] hgeSprite* CellBackground(int cell) const;
    void RenderEdgeTiles();
    [[nodiscard]] bool IsPromptCell(int cell) const;
    static void OnModeButton(void* sender, void* game);
    [[nodiscard]] int CellAtPoint(const hgeVector& point) const;
};
