// The base of most mini-games: pieces are the cells ("Sprite" records of the description's
// "Sprites_Desc_States"), each with pictures for its looks (normal, hovered, pressed,
// finished), a state index that picks the picture within each look, a position and an
// angle. Each frame a press machine turns the mouse into OnCellAction calls, steered by the
// questions (virtual operations) each game answers. The cells of the second list are built
// the same way and left to the games.
// Files: template_mini_game.cpp (description, cells, life, the check button),
// template_cells.cpp (the press machine, hit tests, picking), template_drawing.cpp (the two
// drawing passes and the glow), template_routines.cpp (grid, moves, turning, lookups,
// effects, sounds, the cell dialog), template_save.cpp (the save texts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "minigames/words/find_words.h"

class CBaseGui;
class CXDialog;

class CTemplateMiniGame : public CFindWords {
public:
    CTemplateMiniGame() = default;
    ~CTemplateMiniGame() override;

    // The base's slots this game answers.
    void Update(float dt) override;
    void RenderBackground() override;
    // Every cell back to how it was built, the sounds stopped, then the game's Restart.
    void ResetToStart() override;
    using CBaseGame::ForgetSound;
    void StopSounds() override;
    bool GetIcon(hgeSprite** sprite, hgeVector* position) override;
    // With a check button: the field is solved when the game says so.
    void CheckSolution() override;
    bool Activate(TLocationState* record, bool flag) override;
    // The Activate of games whose restored state never counts as a result: the description
    // and the saved state are read and the solved flag taken from the game; always false.
    bool ActivateWithoutResult(TLocationState* record);
    [[nodiscard]] bool UsesCheckButton() override { return m_wordsDesc.CheckButtonNeed; }
    // Once per game: a second call answers true and reads nothing.
    [[nodiscard]] bool LoadDescription(const char* path) override;
    void Restart() override = 0;
    // The record of the game type's entry in the save table (mini_game_serialize.h).
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;

    // The operations this class adds, in their fixed order.
    [[nodiscard]] virtual bool IsSolved() = 0;
    // The alpha of a cell whose old and new looks are one picture.
    [[nodiscard]] virtual int CellAlpha(TSpriteStates* cell);
    [[nodiscard]] virtual bool ResetCellOnClick() { return true; }
    [[nodiscard]] virtual bool SingleHover() { return false; }
    [[nodiscard]] virtual bool CellSetsCursor(TSpriteStates* /*cell*/) { return true; }
    [[nodiscard]] virtual bool PickSettledCells() { return false; }
    virtual void OnCellAction(int /*index*/) {}
    [[nodiscard]] virtual bool IsCellActive(TSpriteStates* /*cell*/) { return true; }
    [[nodiscard]] virtual bool CellActionsEnabled() { return true; }
    [[nodiscard]] virtual bool StopCellScan(TSpriteStates* /*cell*/) { return false; }
    virtual void OnCellScanStopped() {}
    [[nodiscard]] virtual bool ActOnPress() { return false; }
    [[nodiscard]] virtual bool CanHoverCell(TSpriteStates* /*cell*/) { return true; }
    [[nodiscard]] virtual bool DrawsDisplaced() { return false; }
    [[nodiscard]] virtual bool LockCellAfterPress(int /*index*/) { return false; }
    [[nodiscard]] virtual bool ExclusiveSelection() { return false; }
    [[nodiscard]] virtual bool DrawsCellStates(TSpriteStates* /*cell*/) { return true; }
    [[nodiscard]] virtual bool IsCellVisible(int /*index*/) { return true; }
    [[nodiscard]] virtual bool ChainedMove() { return false; }
    virtual void OnChainStep() {}
    [[nodiscard]] virtual bool GroupMove() { return false; }
    [[nodiscard]] virtual bool HasParticles() { return true; }
    virtual void OnCellArrived(TSpriteStates* /*cell*/) {}

    // The cells of the first list.
    [[nodiscard]] std::vector<TSpriteStates>& Cells() { return m_wordsDesc.Sprites_Desc_States; }
    // Pictures, angles and places of the list's cells, under the description lock; safe on
    // the location-load thread. A picture the resources lack is logged and left out.
    void BuildCells(std::vector<TSpriteStates>& cells);

    // The press machine (template_cells.cpp).
    void UpdateCells(float dt);
    // out, when given, gets the point in the picture's frame; point null means the mouse.
    [[nodiscard]] bool HitTestCell(TSpriteStates* cell, hgeVector* out, const hgeVector* point, bool ignoreMask);
    // The point, then the four diagonal points 3 pixels away.
    [[nodiscard]] bool HitTestCellNear(const hgeVector& point, TSpriteStates* cell);
    // The given cell when the point is on it; without one, the topmost cell under the point,
    // cells resting at their need_position last.
    [[nodiscard]] TSpriteStates* PickCell(const hgeVector& point, TSpriteStates* cell);

    // The shared save texts (template_save.cpp). Positions: every cell's "position"; a
    // reader sets the position and the draw position of each cell that has an entry, and
    // refuses the whole text for a position beyond kMaxSavedCoordinate. States: every cell's
    // state index; each cell that has an entry takes it as saved (ApplyCellStates).
    [[nodiscard]] std::string SerializeTemplateState();
    bool DeserializeTemplateState(const std::string& text);
    [[nodiscard]] std::string SerializeCellStates();
    bool DeserializeCellStates(const std::string& text);
    void ApplyCellStates(const std::vector<int>& states);
    // The "game_type" of the game's record; -1 without one.
    [[nodiscard]] int GameType() const;

    // Drawing (template_drawing.cpp).
    void RenderCell(TSpriteStates* cell, bool forced);
    void RenderCellAlways(TSpriteStates* cell) { RenderCell(cell, true); }

    // The grid of the description (template_routines.cpp): width x height cells of
    // width_segment x height_segment pixels from the field position + gun_delta_pos_kernel.
    [[nodiscard]] int GridIndex(int column, int row, bool unclamped) const;
    bool IndexToGrid(int index, int* column, int* row, const std::vector<TSpriteStates>& list, bool unclamped) const;
    bool CellIndexToPoint(int index, hgeVector* point, const std::vector<TSpriteStates>& list, bool unclamped) const;
    bool PointToGrid(float x, float y, int* column, int* row, bool unclamped) const;
    [[nodiscard]] int PointToCellIndex(float x, float y, bool unclamped) const;
    void GetCellDrawPosition(const TSpriteStates* cell, hgeVector* point, bool useHome);

    // Moves and turning.
    void UpdateCellMove(TSpriteStates* cell, float dt);
    void UpdateCellGlow(TSpriteStates* cell, float dt);
    void StartGroupMove();
    void FinishMoves();
    [[nodiscard]] bool AnyCellMoving();
    // False once the cell has arrived at its target angle.
    bool RotateCellToTarget(TSpriteStates* cell, float speed, float* overshoot);
    bool ApproachCellValue(TSpriteStates* cell, float speed);

    // Lookups and tests.
    bool CollectCellsByMutex(int value, std::vector<TSpriteStates*>* out);
    bool FindCellByMutex(int value, TSpriteStates** out);
    [[nodiscard]] static hgeSprite* GetCellSprite(const TSpriteStates* cell);
    [[nodiscard]] int CellIndexUnderMouse();
    // Whether the mover's picture covers the frame's; delta gets the move that would make it.
    // A cell's hit mask counts where it has one (GetCellSprite); KeepPictureCover takes the
    // normal pictures at the cells' state indexes, the pictures shown, instead.
    bool KeepCover(const TSpriteStates* mover, const TSpriteStates* frame, hgeVector* delta);
    bool KeepPictureCover(const TSpriteStates* mover, const TSpriteStates* frame, hgeVector* delta);
    [[nodiscard]] bool CellsTouch(const TSpriteStates* a, const TSpriteStates* b);

    // Effects, sounds and the cell dialog.
    void StartCellEffect(const hgeVector& point, TSpriteStates* cell, bool restart, int emitter = -1);
    void ForgetSound(int channel);
    // Plays the named sound once (nothing for no name); StopSounds stops it.
    void PlayCellSound(const std::string& name);
    // A description's effect drawn at the field's place plus "user_particle_fx_delta", with
    // the window's alpha; nothing for the -1 handle. A jump takes the live particles along
    // and leaves no trail.
    void RenderFieldEffect(int effect, bool jump);
    // The same at a screen point.
    void RenderEffectAt(int effect, const hgeVector& at, bool jump);
    // The cursor the cell names, or none: nothing changes without a cell or a cursor name.
    void SetCellCursor(const TSpriteStates* cell);
    CXDialog* ShowCellDialog(const TSpriteStates* cell);

    struct CellEmitter {
        int handle = -1;
        float remaining = 0.0f;  // seconds until it stops emitting
    };
    struct AcquiredSprite {
        hgeSprite* sprite = nullptr;
        uint32_t key = 0;
    };

    float m_groupProgress = 0.0f;  // 0..100
    float m_groupMoveRunning = 0.0f;
    float m_groupSpeed = 1.0f;
    CBaseGui* m_checkButton = nullptr;
    TSpriteStates* m_selectedCell = nullptr;
    float m_maskAlpha = 0.0f;
    float m_effectTime = 0.0f;
    std::string m_text;
    bool m_flag = false;
    std::vector<CellEmitter> m_emitters;
    bool m_cellButtonWasDown = false;
    hgeVector m_lastPickPoint;
    std::vector<AcquiredSprite> m_acquiredSprites;
    hgeVector m_lastPressPoint;
    std::vector<int> m_soundChannels;

protected:
    void AttachResources() override;
    // A new press state: the old look fades out as the new one fades in.
    void SetPressState(TSpriteStates* cell, int state);

private:
    // The solved test as the field sees it: a game without cells is never solved.
    [[nodiscard]] bool SolvedNow();
    void AttachCellResources(std::vector<TSpriteStates>& cells);
    void PlaceCheckButton(bool described);
    bool AcquireCellSprite(const std::string& name, hgeSprite** slot, int cell);
    void ReleaseCellResources();
    // The press machine's step for one cell.
    void StepCell(int index, bool hit, bool pressed, bool newClick, float dt);
    void PlayPressSound(const TSpriteStates* cell);
    void UpdateEmitters(float dt);
    [[nodiscard]] bool OnlyCellActive(const TSpriteStates* cell);
    [[nodiscard]] TSpriteStates* PickFirstPass(const hgeVector& point);
    [[nodiscard]] TSpriteStates* PickSettled(const hgeVector& point);
    void RenderSettled(TSpriteStates* cell);
    // The glow pass over the picture, its alpha at most cap.
    void DrawGlow(TSpriteStates* cell, hgeSprite* picture, const hgeVector& at, int cap);
    [[nodiscard]] hgeVector GridOrigin() const;

    bool m_described = false;  // the last description read was whole
};

// Whether the cell rests within min_length of its need_position.
[[nodiscard]] bool IsCellSettled(const TSpriteStates& cell);
// A state index not below the number of normal pictures (a negative one too) goes back to 0;
// the cell is drawn so.
void ClampCellState(TSpriteStates* cell);
// The picture of the cell's look for a press state: hovered, pressed (2 and 5) and
// finished pictures fall back to the normal one when their list is too short.
[[nodiscard]] hgeSprite* LookPicture(const TSpriteStates& cell, int pressState);
