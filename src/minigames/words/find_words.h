// The word search (game type 11): a grid of letter cells cut from the description's images.
// A click on a first letter and a second click on a last one draw a straight line; a line
// whose letters spell a listed word, forwards or backwards, finds it. This layer also reads
// the mini-game description (root "TWordsDesc") for itself and for every template game.
// Files: find_words.cpp (description, life, store and restore), find_words_play.cpp (the
// frame: the line, the check of the word, the list; drawing).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/minigame_desc.h"
#include "minigames/tile_puzzles/puzzle_game.h"
#include "minigames/words/word_lines.h"

class CFindWords : public CPuzzleGame {
public:
    CFindWords() = default;
    ~CFindWords() override = default;

    // The base's slots this game answers.
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] std::string GetProgressText() override;
    void BuildSearchList() override;
    int SwapCells(int /*id1*/, int /*id2*/, const TMiniGameField& /*field*/) override { return 0; }
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    [[nodiscard]] bool ShufflesField() override { return false; }
    // Safe on the location-load thread: there it only reads the file, and what needs the
    // main thread (sprites of the resources, emitters, controls) waits for its first call.
    [[nodiscard]] bool LoadDescription(const char* path) override;
    void BuildHitShapes() override;

    // The selection against the word list: a word it spells is found.
    void CheckSelectedWord();

    TWordsDesc m_wordsDesc;
    hgeSprite* m_lineSprite = nullptr;
    int m_letterScore = 0;
    int m_lineState = 0;  // 0 idle, 1 drawing, 2 the word was tested in this frame
    bool m_lineButtonWasDown = true;
    int m_startCell = -1;
    hgeVector m_lineStart;
    std::vector<int> m_selection;  // the cells under the line, nearest the start first
    std::map<std::string, std::set<int>> m_foundWords;
    std::vector<LetterShape> m_letterShapes;
    hgeVector m_lineEnd;  // (-100, -100) while the pointer is over no cell
    uint32_t m_lineColour = 0;
    uint32_t m_foundColour = 0;

protected:
    // What the description needs of the main thread: the resources' sprites, emitters and
    // controls. Runs once per load, on the main thread.
    virtual void AttachResources();
    // AttachResources now on the main thread, else at the game's first call there.
    void RequestResources();
    // Runs AttachResources when a load off the main thread left it waiting.
    void AttachPendingResources();
    // The description file into the record, under the description lock; false (the record
    // untouched) for no path, an unreadable file or another root.
    [[nodiscard]] bool ReadWordsDescription(const char* path);

private:
    void StartLine(int cell, const hgeVector& mouse);
    void FollowLine(const hgeVector& mouse);
    [[nodiscard]] hgeVector CellCentre(int cell) const;
    [[nodiscard]] bool IsFound(const std::wstring& word) const;
    [[nodiscard]] bool IsLit(int cell) const;
    void DrawLetters();
    void DrawFoundLines(uint32_t colour);

    bool m_resourcesPending = false;
};
