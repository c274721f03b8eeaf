// The base of every mini-game with a field of square cells: the cell map (a piece id and
// one sprite per drawing layer per cell), the swap of two pieces that glide to their new
// cells trailing a particle effect, the two phases (the puzzle on the play frame, then the
// world objects of the game's scene) and the field's save text.
// Files: field_mini_game.cpp (phases, frames, buttons, scenes), field_cells.cpp (layout,
// cell layers, swaps, moving pieces, save text).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "minigames/framework/object_action_game.h"
#include "services/media/geometry.h"

class CBaseGui;
struct TMiniGameField;
struct TPuzzleDesc;

// (column, row) of a cell.
using CellKey = std::pair<int, int>;
// The piece id of each cell; a piece id is the row-major index of its home cell.
using FieldLayout = std::map<CellKey, int>;

// The cut of a field into square cells: side = sqrt(width x height / segments) in integers.
struct FieldGeometry {
    int side = 0;
    int columns = 0;
    int rows = 0;

    [[nodiscard]] static FieldGeometry Of(const TMiniGameField& field);
    [[nodiscard]] int CellCount() const { return columns * rows; }
    [[nodiscard]] int IndexOf(int column, int row) const { return CellToIndex(column, row, columns, rows); }
    [[nodiscard]] GridCell CellOf(int index) const { return IndexToCell(index, columns, rows); }
    // The pieces dealt: no more than the cells, nor than "segments".
    [[nodiscard]] int PieceCount(const TMiniGameField& field) const;
};

struct FieldCell {
    int pieceId = 0;
    std::map<int, std::unique_ptr<hgeSprite>> layers;
};

// A piece gliding to its new cell after a swap.
struct MovingPiece {
    hgeSprite* sprite = nullptr;  // the layer-0 sprite of the piece, owned by its cell
    int id = 0;                   // the piece id its destination cell held before the swap
    hgeVector start;
    hgeVector position;
    hgeVector target;
    int emitter = -1;
};

// White with the scene's draw alpha: the colour every piece of a mini-game is drawn with.
[[nodiscard]] uint32_t SceneDrawColour();

class CFieldMiniGame : public CObjectActionGame {
public:
    CFieldMiniGame() = default;
    ~CFieldMiniGame() override;

    // The base's slots this layer answers.
    bool Init() override;
    bool Reinit() override { return CFieldMiniGame::Init(); }
    void Update(float dt) override;
    void UpdateMiniWindow(float dt) override;
    void RenderBackground() override;
    void RenderUnderlay() override { CObjectActionGame::RenderBackground(); }
    [[nodiscard]] bool IsCompleted() override { return m_fieldSolved; }
    [[nodiscard]] bool CanFinish() override;
    bool LoadSceneFromGame(TGame* record) override;
    bool LoadInsideScene() override { return LoadInsideScene(m_owner); }
    [[nodiscard]] bool IsCompletedOnFrame() override;
    bool LoadTopScene() override { return LoadTopScene(m_owner); }
    bool StoreStateChecked(TLocationState* record) override;
    bool ActivateFrame(TLocationState* record, bool flag) override;
    void SetCompletedFlag(int value) override { m_fieldSolved = value != 0; }
    void SetFinished(int value) override { m_fieldPhase = value != 0; }
    [[nodiscard]] bool IsMiniGame() override { return true; }
    [[nodiscard]] bool IsRunning() override { return !m_fieldPhase; }
    void Finish() override { m_fieldPhase = true; }

    // The operations this layer adds, in their fixed order.
    virtual void BuildCellLayers() {}
    // Exchanges the pieces of the cells holding id1 and id2; the number of those two cells
    // that then hold their home piece (0 when either id is on no cell).
    virtual int SwapCells(int id1, int id2, const TMiniGameField& field);
    // The field's save text, root "Serialize"; empty for none.
    [[nodiscard]] virtual std::string Serialize();
    // A save text into the saved layout; false (the layout untouched) for a refused text.
    virtual bool Deserialize(const std::string& text);
    virtual void ReleaseMovingPieces();
    [[nodiscard]] virtual bool ShufflesField() { return true; }
    [[nodiscard]] virtual std::string GetFieldText() { return {}; }
    virtual void OnPiecesArrived() {}

    // The scene of a view of the record ("path_top" or "path_inside").
    bool LoadTopScene(TGame* record);
    bool LoadInsideScene(TGame* record);

    // A deal of the field's pieces: shuffled so that no piece lies in its own cell, or the
    // solved layout when this game does not shuffle. min(cells, segments) pieces.
    [[nodiscard]] virtual FieldLayout BuildFieldLayout(const TMiniGameField& field);
    // Gives each cell of the layout its piece and the piece's square of the layer sprite.
    void BuildCellLayer(const TPuzzleDesc& desc, const FieldLayout& layout, int layer, const hgeSprite* layerSprite);
    // The cell under a point; (-1, -1) outside the field.
    [[nodiscard]] static GridCell CellAtPoint(float x, float y, const TMiniGameField& field);
    void DrawMovingPieces();
    void ReleaseCellSprites();
    // The layout gives every dealt cell of the field one piece of its own: no cell outside,
    // no id out of range, none twice.
    [[nodiscard]] static bool FitsField(const FieldLayout& layout, const TMiniGameField& field);
    // The record holds a stored scene of the game's world objects.
    [[nodiscard]] static bool HasSceneText(const TLocationState& record);
    // The record's pre-activated, pre-iterated and pre-accepted objects.
    void ApplyPreObjects();

    bool m_fieldSolved = false;
    float m_pieceSpeed = 500.0f;
    float m_progress = 0.0f;  // 0..100: the way the first moving piece has come
    CBaseGui* m_placeDescControl = nullptr;
    CBaseGui* m_closeButton = nullptr;
    CBaseGui* m_skipButton = nullptr;
    std::map<CellKey, FieldCell> m_cells;
    FieldLayout m_savedLayout;
    bool m_fieldPhase = true;
    bool m_piecesArrived = false;  // all arrived, their trails still play
    std::string m_particleName;
    std::vector<MovingPiece> m_movingPieces;
    hgeVector m_trailOffset;

protected:
    void CacheControls();
    void DropHeldItem();
    [[nodiscard]] bool LoadViewScene(TGame* record, const std::string TGame::*path);
    [[nodiscard]] bool RunObjectPhase(float dt);
    void MovePieces(float dt);
    // The last cell in map order that holds the piece; null when none.
    CellKey* FindPieceCell(int pieceId, CellKey* out);
    void AddMovingPiece(const FieldCell& carrier, int id, const hgeVector& from, const hgeVector& to);
    void ShowMiniWindowButtons(bool skipVisible);
    // The achievements of the kinds "end" and "speed", judged when the field is solved.
    void CheckEndAchievements();
};
