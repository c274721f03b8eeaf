/*
 * The deck is held as one slot per place in m_cards, and a slot turns null when its card is taken,
 * so the other cards keep their place numbers. LoadSceneFromGame and Activate both end in
 * BuildCards, which either deals at random or rebuilds a saved list after checking it. Update then
 * turns each press into ClickCard, which pairs cards through m_openCard and removes them through
 * RemoveCard. The card objects live in the shared world object manager under this game's pointer,
 * so rebuilding and destruction both unregister there. Serialize and Deserialize carry only names
 * and places, not which card was turned up.
 */
#include "minigames/click_games/memory_game.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string>

#include "core/game_log.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "scenes/score_keeper.h"

namespace {

// The board's field covers the logical screen.
TWorldField BoardField() {
    TWorldField field;
    field.rect = {0, 0, 1024, 768};
    return field;
}
// Any point inside the board rectangle would do; BuildCards uses it to look up the field it has
// just added.
const hgeVector kFieldProbe(10.0f, 10.0f);

void SetFaceUp(CWorldObject* card, bool up) {
    // The cast gives null for a null card as well, so HideAllCards can pass the empty slots of
    // taken cards.
    if (auto* sprite = dynamic_cast<CSpriteWorldObject*>(card)) {
        sprite->wantedSelector = up;
    }
}

bool IsFaceUp(const CWorldObject* card) {
    const auto* sprite = dynamic_cast<const CSpriteWorldObject*>(card);
    return sprite != nullptr && sprite->wantedSelector;
}

}  // namespace

CMemoryGame::~CMemoryGame() {
    // The manager files the field under this pointer, which must not stay registered once the game
    // is gone.
    g_worldObjectManager.UnregisterGame(this);
}

bool CMemoryGame::Init() {
    CFindWords::Init();
    HideSearchList();
    return true;
}

void CMemoryGame::HideSearchList() {
    if (m_listBox != nullptr) {
        m_listBox->SetVisible(false);
    }
}

int CMemoryGame::PlaceCount() const {
    // Kinds with cnt 3 and 2 give 10 places. A negative cnt counts as 0, so the result can size
    // the vectors.
    return 2 * std::accumulate(m_wordsDesc.Memory_Desc.begin(), m_wordsDesc.Memory_Desc.end(), 0,
                               [](int sum, const TMemoryDesc& kind) { return sum + std::max(kind.cnt, 0); });
}

// A place beyond the grid lies one cell up and left of its corner.
hgeVector CMemoryGame::PlacePosition(int place) const {
    const int width = m_wordsDesc.width;
    // Testing width first also guards the division below. With width 4, height 3 and segments of
    // 100 x 120, place 6 is column 2, row 1, at offset (200, 120); place 12 is off the grid and
    // gets (-100, -120).
    const bool onGrid = width > 0 && place >= 0 && place < width * m_wordsDesc.height;
    const int column = onGrid ? place % width : -1;
    const int row = onGrid ? place / width : -1;
    return m_puzzleDesc.field_data.position +
           hgeVector(static_cast<float>(m_wordsDesc.width_segment * column), static_cast<float>(m_wordsDesc.height_segment * row));
}

// A saved board must put each card on a place of its own within the deck: a card dropped
// from it would leave its partner one that can never pair.
bool CMemoryGame::SavedPlacesFit(const std::vector<TMemoryCellSave>& saved) const {
    const int places = PlaceCount();
    std::vector<bool> taken(static_cast<size_t>(places), false);
    for (const TMemoryCellSave& card : saved) {
        // The range tests come first because they guard the index into taken. Gaps are accepted:
        // they are the places of pairs already removed.
        if (card.index < 0 || card.index >= places || taken[static_cast<size_t>(card.index)]) {
            GameLog("Memory game: a saved card lies at place %d, outside the deck of %d or on a taken place; "
                    "the cards are dealt afresh",
                    card.index, places);
            return false;
        }
        taken[static_cast<size_t>(card.index)] = true;
    }
    return true;
}

// Each kind comes back in whole pairs and no more of them than the deck deals: an odd card
// could never pair, and a card of no kind of the deck would be made from any description.
bool CMemoryGame::SavedKindsFit(const std::vector<TMemoryCellSave>& saved) const {
    std::map<std::string, int> left;
    for (const TMemoryDesc& kind : m_wordsDesc.Memory_Desc) {
        // Adding rather than assigning lets one name appear in several deck entries.
        left[kind.name] += 2 * std::max(kind.cnt, 0);
    }
    for (const TMemoryCellSave& card : saved) {
        const auto kind = left.find(card.type_obj);
        if (kind == left.end() || --kind->second < 0) {
            GameLog("Memory game: a saved card \"%s\" is of no kind the deck deals, or one too many; the cards are "
                    "dealt afresh",
                    card.type_obj.c_str());
            return false;
        }
    }
    for (const auto& [name, count] : left) {
        // The counts start even, so an odd remainder means an odd number was saved. From a deck of
        // 4, two saved cards leave 2 and pass, three leave 1 and are refused, and a fifth would
        // already have failed above at -1.
        if (count % 2 != 0) {
            GameLog("Memory game: the saved cards \"%s\" hold a card without its pair; the cards are dealt afresh",
                    name.c_str());
            return false;
        }
    }
    return true;
}

bool CMemoryGame::BuildCards(const std::vector<TMemoryCellSave>* saved) {
    // Both checks run before anything is torn down, so a refused list leaves the present board as
    // it was. An empty list passes and gives a board of empty slots only.
    if (saved != nullptr && (!SavedPlacesFit(*saved) || !SavedKindsFit(*saved))) {
        return false;
    }
    const int places = PlaceCount();
    // Only this game's field goes: other games keep their objects.
    g_worldObjectManager.UnregisterGame(this);
    // It would otherwise still point to a card of the former board.
    m_openCard = nullptr;
    m_cards.assign(static_cast<size_t>(places), nullptr);
    static_cast<void>(g_worldObjectManager.AddField(BoardField(), this));
    m_field = g_worldObjectManager.FindFieldAt(kFieldProbe.x, kFieldProbe.y, this);
    const auto make = [this](const std::string& name) {
        return g_worldObjectManager.CreateObject(name.c_str(), CWorldObject::kSpriteObject, m_field, -1, 0);
    };
    if (saved != nullptr) {
        for (const TMemoryCellSave& card : *saved) {
            m_cards[static_cast<size_t>(card.index)] = make(card.type_obj);
        }
    } else {
        std::vector<int> free(static_cast<size_t>(places));
        std::iota(free.begin(), free.end(), 0);
        for (const TMemoryDesc& kind : m_wordsDesc.Memory_Desc) {
            for (int i = 0; i < 2 * kind.cnt && !free.empty(); ++i) {
                // Draws an index into the list of free places, not a place itself; erasing it
                // afterwards keeps two cards off one place. With free places 0, 2, 3 and k = 1,
                // the card goes to place 2 and 0, 3 remain.
                const auto k = static_cast<size_t>(g_hge->Random_Int(0, static_cast<int>(free.size()) - 1));
                m_cards[static_cast<size_t>(free[k])] = make(kind.name);
                free.erase(free.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }
    for (size_t place = 0; place < m_cards.size(); ++place) {
        if (m_cards[place] != nullptr) {
            const hgeVector at = PlacePosition(static_cast<int>(place));
            m_cards[place]->SetPosition(at.x, at.y);
        }
    }
    return true;
}

void CMemoryGame::RemoveCard(CWorldObject* card) {
    // The slot is emptied rather than erased, because an index in m_cards is the card's place,
    // both for its position and in the save.
    std::ranges::replace(m_cards, card, nullptr);
    g_worldObjectManager.RemoveObject(card, false);
}

void CMemoryGame::HideAllCards() {
    for (CWorldObject* card : m_cards) {
        SetFaceUp(card, false);
    }
}

bool CMemoryGame::LoadSceneFromGame(TGame* record) {
    // The load has to come before BuildCards, which reads the deck and the grid from m_wordsDesc.
    const bool loaded = record != nullptr && CFindWords::LoadDescription(record->path.c_str());
    BuildCards(nullptr);
    HideAllCards();
    return loaded;
}

void CMemoryGame::DealAfresh() {
    BuildCards(nullptr);
    HideAllCards();
}

bool CMemoryGame::Activate(TLocationState* record, bool /*flag*/) {
    if (record == nullptr || m_owner == nullptr || !CFindWords::LoadDescription(m_owner->path.c_str())) {
        return false;
    }
    // False here still leaves a playable, freshly dealt board, whereas the failures above return
    // before any card is touched.
    if (!Deserialize(record->stateText4)) {
        DealAfresh();
        return false;
    }
    HideAllCards();
    return true;
}

// The word search's own frame (its line, its list) has nothing to do with cards: with no word
// list it would count the list as found every frame and end the game.
void CMemoryGame::Update(float dt) {
    AttachPendingResources();
    CBaseGame::Update(dt);
    HideSearchList();
    const hgeVector mouse = MousePosition();
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    CWorldObject* card = g_worldObjectManager.PickObjectAt(mouse, this);
    // Only the press edge counts, so holding the button does not keep turning a card. The search
    // in m_cards limits clicks to objects that are cards of the current board.
    if (down && !m_buttonWasDown && card != nullptr && std::ranges::find(m_cards, card) != m_cards.end()) {
        ClickCard(card);
    }
    // A deck that was never dealt is not a solved one.
    m_fieldSolved = !m_cards.empty() && std::ranges::all_of(m_cards, [](const CWorldObject* c) { return c == nullptr; });
    // Comes after the click, so a pair taken this frame is already off the count.
    ShowRemaining();
    m_buttonWasDown = down;
}

// m_openCard is the card waiting for a partner. Clicking it again only turns it over: it goes on
// waiting even when face down, and its partner still pairs with it.
void CMemoryGame::ClickCard(CWorldObject* card) {
    if (card == m_openCard) {
        SetFaceUp(card, !IsFaceUp(card));
        return;
    }
    SetFaceUp(card, true);
    if (m_openCard == nullptr) {
        m_openCard = card;
    } else if (SameKind(m_openCard, card)) {
        RemoveCard(m_openCard);
        RemoveCard(card);
        // Both objects have been handed back for removal, so the pointer must not survive them.
        m_openCard = nullptr;
        m_score += kPairPoints;
        g_scoreKeeper.AddPoints(kPairPoints, false);
    } else {
        // On a mismatch the earlier card turns down and the new one becomes the waiting card, so
        // one card at most stays face up.
        SetFaceUp(m_openCard, false);
        m_openCard = card;
    }
}

bool CMemoryGame::SameKind(const CWorldObject* a, const CWorldObject* b) {
    const THidingObjectDesc* first = a->GetDescriptor();
    const THidingObjectDesc* second = b->GetDescriptor();
    // Cards pair by type, not by name, so differently named descriptions can match. A card without
    // a descriptor matches nothing.
    return first != nullptr && second != nullptr && first->type == second->type;
}

void CMemoryGame::ShowRemaining() {
    const auto left = std::ranges::count_if(m_cards, [](const CWorldObject* c) { return c != nullptr; });
    if (auto* counter = dynamic_cast<CText*>(m_remainingCounter)) {
        // Counts pairs, not cards: 10 cards left show as 5.
        counter->SetText(FormatTextW(L"%d", static_cast<int>(left / 2)));
    }
}

void CMemoryGame::RenderBackground() {
    // Calls CFindObject directly, passing over any background drawing of CFindWords.
    CFindObject::RenderBackground();
}

std::string CMemoryGame::Serialize() {
    std::vector<TMemoryCellSave> records;
    for (size_t place = 0; place < m_cards.size(); ++place) {
        const THidingObjectDesc* desc = m_cards[place] != nullptr ? m_cards[place]->GetDescriptor() : nullptr;
        // Saved by the description name it is made from again.
        if (desc != nullptr) {
            records.push_back({desc->name, static_cast<int>(place)});
        }
    }
    return WriteSaveRecord(records);
}

bool CMemoryGame::Deserialize(const std::string& text) {
    std::vector<TMemoryCellSave> records;
    // BuildCards runs only when the text could be read, so unreadable text leaves the board
    // untouched.
    return ReadSaveRecord(text, &records) && BuildCards(&records);
}
