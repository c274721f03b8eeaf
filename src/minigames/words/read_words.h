// Word unscrambling (game type 12): a stack of words, each spelled with its letters
// shuffled, one row of letter pictures per word. Clicking two letters of a row swaps them
// (they glide to each other's places); a row that reads its word is found: it scores, fades
// out and the rows below move up. Solved when no word is left.
// Files: read_words.cpp (the description, the letters, the rows, the save text),
// read_words_play.cpp (the frame: hits, swaps, the fade, the list and the drawing).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/records/minigame_cells_desc.h"
#include "minigames/framework/field_mini_game.h"

class hgeResourceManager;
class hgeSprite;

class CReadWords : public CFieldMiniGame {
public:
    struct Letter {
        hgeSprite* normal = nullptr;
        hgeSprite* second = nullptr;
        hgeSprite* highlighted = nullptr;
        wchar_t character = 0;
    };
    struct Row {
        std::wstring word;
        std::vector<const Letter*> letters;  // in display order
    };
    // A letter of a row: row and column, -1 for none.
    struct Spot {
        int row = -1;
        int column = -1;
        [[nodiscard]] bool Valid() const { return row >= 0 && column >= 0; }
        bool operator==(const Spot&) const = default;
    };

    CReadWords();
    ~CReadWords() override;
    CReadWords(const CReadWords&) = delete;
    CReadWords& operator=(const CReadWords&) = delete;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] bool IsCompleted() override { return IsJustCompleted(); }
    [[nodiscard]] bool IsJustCompleted() override { return m_completed; }
    bool LoadSceneFromGame(TGame* record) override;
    bool StoreState(TLocationState* record) override;
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] std::string GetProgressText() override;
    void BuildSearchList() override;
    // `TSVecStringSerialize`: the found words in UTF-8.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    void OnPiecesArrived() override { m_gliding = {}; }

    // The description (root "TReadWordsDesc"), its letters and the rows.
    [[nodiscard]] bool LoadDescription(const char* path);
    // The letters file (root "Letters_Desc") and its own resources.
    [[nodiscard]] bool LoadLetters();
    void BuildRows();
    // The text's characters in random order, never starting as the text does when it can.
    [[nodiscard]] static std::wstring ShuffleWord(const std::wstring& text);
    [[nodiscard]] static std::wstring RowText(const Row& row);
    void CollectSolvedRows();
    [[nodiscard]] Spot HitLetter(float x, float y);
    // Relative to "position".
    [[nodiscard]] hgeVector LetterPosition(int row, int column, int count) const;
    void SwapLetters(int row, int column1, int column2);
    void TrySwap();

    TReadWordsDesc m_desc;
    std::unique_ptr<hgeResourceManager> m_letterResources;
    std::map<wchar_t, Letter> m_letters;
    std::vector<Row> m_rows;
    float m_letterWidth = 0.0f;
    float m_letterHeight = 0.0f;
    Spot m_hovered;
    Spot m_selected;
    bool m_leftWasDown = false;
    struct Gliding {
        int row = -1;
        int column1 = -1;
        int column2 = -1;
    } m_gliding;
    std::set<std::string> m_foundWords;
    int m_charScore = 0;
    int m_fadingRow = -1;
    float m_fadeAlpha = 0.0f;
    float m_fadeSpeed = 1000.0f;  // units per second
    bool m_completed = false;

private:
    void StartGlide(int row, int column1, int column2);
    void FoundRow(int row);
    void UpdateFade();
    [[nodiscard]] bool IsGliding(int row, int column) const;
    [[nodiscard]] bool IsWordFound(const std::wstring& word) const;
    [[nodiscard]] std::vector<std::string> SavedWordsOfTheGame(const std::vector<std::string>& words) const;
};
