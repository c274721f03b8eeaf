// The picture puzzle (game type 5): an image cut into square pieces, dealt so that none lies
// in its own cell; the player clicks one piece and then another to exchange them. Swaps score,
// a solved picture pays a time bonus and hands over to the object phase. It also holds the
// puzzle description that the word and template games fill from their own files.
// Files: puzzle_game.cpp (description, life, drawing, store and restore), puzzle_play.cpp
// (the frame: hover, selection, swaps, score).
#pragma once

#include <string>

#include "data/records/minigame_cells_desc.h"
#include "minigames/framework/field_mini_game.h"

class CPuzzleGame : public CFieldMiniGame {
public:
    CPuzzleGame();
    ~CPuzzleGame() override = default;

    // The base's slots this game answers.
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool IsCompleted() override;
    [[nodiscard]] bool IsJustCompleted() override { return m_fieldSolved; }
    bool LoadSceneFromGame(TGame* record) override;
    bool GetIcon(hgeSprite** sprite, hgeVector* position) override;
    // The save text into the record's state text and its scene text, the one text per game
    // the sub-game window keeps and hands back; true when there was a text. A game without
    // one leaves the record, and the text kept before, as they were.
    bool StoreState(TLocationState* record) override;
    bool StoreSceneState(TLocationState* /*record*/) override { return false; }
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] std::string GetProgressText() override;
    void BuildCellLayers() override;

    // The operations this game adds, in their fixed order.
    // Reads the "Puzzle" file: from disk, else through the virtual file system.
    [[nodiscard]] virtual bool LoadDescription(const char* path);
    // Only pieces away from home can be hovered and picked.
    [[nodiscard]] virtual bool CellsDiffer(int homeIndex, int pieceId) { return homeIndex != pieceId; }
    // A piece is selected and it is another.
    [[nodiscard]] virtual bool HasOtherSelection(int pieceId) { return m_selectedId != -1 && m_selectedId != pieceId; }
    [[nodiscard]] virtual bool ScoresSwaps() { return true; }
    virtual void BuildHitShapes() {}
    virtual void Restart() {}

    // Cells whose piece is at home, not counting pieces still gliding there.
    [[nodiscard]] int CountPiecesInPlace() const;
    // Every cell holds its home piece; false for a field without cells.
    [[nodiscard]] bool AllPiecesHome() const;

    TPuzzleDesc m_puzzleDesc;
    int m_hoverId = -1;
    bool m_fieldButtonWasDown = false;
    int m_selectedId = -1;
    int m_doubleSwapBonus = 0;
    int m_bestTime = 0;
    int m_secondBestTime = 0;
    int m_bestBonus = 0;
    int m_secondBestBonus = 0;
    int m_noBonus = 0;
    hgeSprite* m_overBackSprite = nullptr;  // the location's

protected:
    void ClickPiece(int pieceId);
    void ScoreSwap(int homeCount);
    void PayTimeBonus();
    void ShowPuzzleHud();
    void BuildLayersFrom(const FieldLayout& layout);
};
