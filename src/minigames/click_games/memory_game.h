// The pairs-memory game (game type 16): face-down cards lie on a grid; the player turns
// them one at a time and two cards of one kind (their descriptions' "type") leave the board
// for 100 points. The cards are world objects of the game's own field, made from the
// descriptions that "Memory_Desc" names, "cnt" pairs of each; place i lies at column
// i mod "width", row i div "width", "width_segment" x "height_segment" pixels apart from the
// field's position. Solved when no card is left.
#pragma once

#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "minigames/words/find_words.h"

class CWorldObject;
struct WorldField;

class CMemoryGame : public CFindWords {
public:
    CMemoryGame() = default;
    ~CMemoryGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // A fresh start: the cards are dealt at random, face down.
    bool LoadSceneFromGame(TGame* record) override;
    // A resumed game: the saved cards at their saved places. A text that cannot be used
    // deals the cards afresh (and reports false).
    bool Activate(TLocationState* record, bool flag) override;
    // The description name and place of every card left.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;

    // The cards, from the saved list or dealt at random (saved null). A saved list with a
    // card outside the deck or on a place another card takes builds nothing: false.
    bool BuildCards(const std::vector<TMemoryCellSave>* saved);
    void RemoveCard(CWorldObject* card);
    void HideAllCards();
    [[nodiscard]] int PlaceCount() const;
    [[nodiscard]] hgeVector PlacePosition(int place) const;
    // A press on a card: it turns up, and a second card of its kind takes both away.
    void ClickCard(CWorldObject* card);

    static constexpr int kPairPoints = 100;

    std::vector<CWorldObject*> m_cards;  // one per place; null once taken
    CWorldObject* m_openCard = nullptr;
    WorldField* m_field = nullptr;
    bool m_buttonWasDown = false;

private:
    // Every saved card on a place of the deck that no other saved card takes; else false
    // with one log line.
    [[nodiscard]] bool SavedPlacesFit(const std::vector<TMemoryCellSave>& saved) const;
    [[nodiscard]] bool SavedKindsFit(const std::vector<TMemoryCellSave>& saved) const;
    [[nodiscard]] static bool SameKind(const CWorldObject* a, const CWorldObject* b);
    void ShowRemaining();
    void HideSearchList();
    void DealAfresh();
};
