// The image jigsaw (game type 13): a picture cut into irregular pieces by a mask image
// (one mask and edge-shading pair per piece-shape mode of the profile). The pieces lie
// scattered over the description's areas, turned by quarter turns; the player drags them
// onto the picture's frame, and a piece dropped upright within 20 pixels of its place snaps
// in and scores. Three buttons of the hidden-object screen ("Image", "Picture", "Cells")
// show a faint picture, a small preview and the cut lines; the profile keeps them.
// Files: classic_puzzle.cpp (loading, cutting, dealing, the save text), classic_puzzle_play.cpp
// (the frame: dragging, turning, dropping, the aid buttons, drawing).
#pragma once

#include <map>
#include <string>
#include <utility>

#include "core/engine/piece_cutter.h"
#include "core/engine/vector.h"
#include "data/records/minigame_cells_desc.h"
#include "minigames/framework/field_mini_game.h"

class CBaseGui;

class CClassicPuzzle : public CFieldMiniGame {
public:
    // Where a piece still to place lies: its centre on the screen and its quarter turns
    // (4 is upright).
    struct LoosePiece {
        float x = 0.0f;
        float y = 0.0f;
        int orientation = 4;
    };

    CClassicPuzzle() = default;
    ~CClassicPuzzle() override;
    CClassicPuzzle(const CClassicPuzzle&) = delete;
    CClassicPuzzle& operator=(const CClassicPuzzle&) = delete;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool IsCompleted() override { return IsJustCompleted(); }
    // A puzzle that was never cut (no picture, mask or player) is not solved: with no loose
    // piece it would count as won at once, a broken data file reported as the player's success.
    [[nodiscard]] bool IsJustCompleted() override { return m_built && m_loosePieces.empty(); }
    bool LoadSceneFromGame(TGame* record) override;
    bool StoreState(TLocationState* record) override;
    bool Activate(TLocationState* record, bool flag) override;
    // `TPairStrExVec`: the piece-shape mode and the offset of every placed piece.
    [[nodiscard]] std::string Serialize() override;
    // A layout of another piece-shape mode is ignored: false, every piece stays loose.
    bool Deserialize(const std::string& text) override;
    virtual void OnPuzzleIdle() {}

    // The description (root "Puzzle"), then the cut; false when it cannot be read.
    [[nodiscard]] bool LoadPuzzle(const char* path);
    void BuildPuzzle();
    void ReleasePuzzle();
    // The topmost loose piece whose opaque pixels lie under the screen point.
    [[nodiscard]] hgeSprite* PieceAt(const hgeVector& point);
    void MovePiece(hgeSprite* piece, float dx, float dy);
    // The held piece snaps into place when it is upright and near enough.
    void DropPiece();
    void PlaceAllPieces();
    // A new deal when the profile's piece-shape mode is no longer the one the pieces follow.
    void ReloadIfModeChanged();

    PieceMap m_pieces;
    std::map<std::pair<int, int>, hgeSprite*> m_placedPieces;
    std::map<hgeSprite*, LoosePiece> m_loosePieces;
    TClassicPuzzleDesc m_desc;
    hgeSprite* m_heldPiece = nullptr;
    hgeVector m_lastPointer;
    bool m_leftWasDown = false;
    bool m_rightWasDown = false;
    hgeSprite* m_pictureSprite = nullptr;
    hgeSprite* m_gridSprite = nullptr;
    hgeSprite* m_backSprite = nullptr;
    int m_bonusPoints = 0;
    int m_builtMode = 0;
    int m_dragState = 0;  // 0 idle, 1 pressed, 2 dragging, 3 dropped
    bool m_showPicture = false;
    bool m_showPreview = false;
    bool m_showGrid = false;
    bool m_built = false;  // the pieces were cut

private:
    void DealPieces();
    // The mask's offset of the piece; (0, 0) for a piece the puzzle does not hold.
    [[nodiscard]] std::pair<int, int> OffsetOf(const hgeSprite* piece) const;
    void StepDrag(const hgeVector& pointer, bool left);
    void TurnHeldPiece(int turn);
    void BindAidButtons();
    void ShowRule();
    // The aid buttons leave with the jigsaw: the scene it opened from has no use for them.
    static void HideAidButtons();
    void SetAid(const CBaseGui* button, bool on);
    void DrawLoosePieces();
    static void OnAidOn(void* sender, void* game);
    static void OnAidOff(void* sender, void* game);
    static void OnSettingsClosed(void* sender, void* game);
};
