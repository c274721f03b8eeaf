#include "minigames/words/find_words.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "core/engine/number_format.h"
#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "gui/list_box.h"
#include "minigames/framework/globals.h"
#include "minigames/save/mini_game_serialize.h"

namespace {

constexpr const char* kWordsDescriptionRoot = "TWordsDesc";

hgeSprite* WordSprite(const std::string& name) {
    return name.empty() ? nullptr : g_worldObjectManager.GetObjectSprite(name.c_str());
}

// The letters of a text in one order, to compare a word with cells a slanted line took in
// any order.
std::wstring SortedLetters(const std::wstring& text) {
    std::wstring sorted = ToLowerWide(text);
    std::ranges::sort(sorted);
    return sorted;
}

// A word on a cell off the field was not written by the game; the letters may run past the
// field, so such cells could still spell it.
bool OnField(const std::vector<int>& cells, int cellCount) {
    return std::ranges::all_of(cells, [cellCount](int cell) { return cell >= 0 && cell < cellCount; });
}

// A found word counts only on cells of its own that hold its letters: a word the grid does
// not spell would count in the progress text and be saved again.
bool SpelledByItsCells(const std::string& found, const std::vector<int>& cells, const std::wstring& letters) {
    std::wstring word;
    ToWide(found, word);
    const std::wstring spelled = LettersOfCells(letters, cells);
    return !word.empty() && std::set<int>(cells.begin(), cells.end()).size() == cells.size() &&
           spelled.size() == cells.size() && SortedLetters(word) == SortedLetters(spelled);
}

}  // namespace

bool CFindWords::ReadWordsDescription(const char* path) {
    std::lock_guard lock(g_descriptionLock);
    TWordsDesc desc;
    if (path == nullptr || !LoadXmlWithPackFallback(path, kWordsDescriptionRoot, &desc)) {
        if (path != nullptr && g_hge != nullptr) {
            g_hge->System_Log("Mini-game: no description \"%s\" with the root \"%s\"", path, kWordsDescriptionRoot);
        }
        return false;
    }
    desc.Puzzle.field_data.position += m_windowPos;
    m_wordsDesc = std::move(desc);
    m_puzzleDesc = m_wordsDesc.Puzzle;
    return true;
}

bool CFindWords::LoadDescription(const char* path) {
    if (!ReadWordsDescription(path)) {
        return false;
    }
    RequestResources();
    return true;
}

void CFindWords::RequestResources() {
    m_resourcesPending = true;
    AttachPendingResources();
}

void CFindWords::AttachResources() {
    m_wordsDesc.mask_sprite = WordSprite(m_wordsDesc.mask_spt);
}

void CFindWords::AttachPendingResources() {
    if (m_resourcesPending && OnMainThread()) {
        m_resourcesPending = false;
        AttachResources();
    }
}

bool CFindWords::Init() {
    AttachPendingResources();
    CPuzzleGame::Init();
    ParseFindList(GetGameParam("finds"));
    m_searchList = m_findListStarred;
    m_searchList.insert(m_searchList.end(), m_findListPlain.begin(), m_findListPlain.end());
    m_letterScore = std::atoi(GetGameParam("char_score").c_str());
    m_lineSprite = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_word_line") : nullptr;
    m_lineColour = static_cast<uint32_t>(m_wordsDesc.color_cast);
    m_foundColour = static_cast<uint32_t>(m_wordsDesc.color_stat);
    BuildSearchList();
    return true;
}

std::string CFindWords::GetProgressText() {
    return FormatText("(%d/%d)", static_cast<int>(m_foundWords.size()), m_findCount);
}

void CFindWords::BuildHitShapes() {
    m_letterShapes.clear();
    const FieldGeometry grid = FieldGeometry::Of(m_puzzleDesc.field_data);
    const hgeVector origin = m_puzzleDesc.field_data.position;
    for (const auto& [key, cell] : m_cells) {
        const hgeVector topLeft = origin + hgeVector(static_cast<float>(key.first * grid.side),
                                                     static_cast<float>(key.second * grid.side));
        m_letterShapes.push_back(MakeLetterShape(grid.IndexOf(key.first, key.second), topLeft, grid.side));
    }
}

bool CFindWords::IsFound(const std::wstring& word) const {
    for (const auto& [found, cells] : m_foundWords) {
        std::wstring wide;
        ToWide(found, wide);
        if (IsWordSpelled(word, wide)) {
            return true;
        }
    }
    return false;
}

void CFindWords::BuildSearchList() {
    if (m_listBox == nullptr) {
        return;
    }
    m_listBox->ClearItems();
    const int limit = std::min(m_findCount, GetListCapacity());
    for (const SearchEntry& entry : m_searchList) {
        if (m_listBox->ItemCount() >= limit) {
            break;
        }
        std::wstring word;
        ToWide(entry.type, word);
        if (!IsFound(word)) {
            m_listBox->AddItem(word, 0, nullptr);
        }
    }
}

std::string CFindWords::Serialize() {
    TMiniGameWordsSerialize record;
    for (const auto& [key, cell] : m_cells) {
        record.fields.push_back({key.first, key.second, cell.pieceId});
    }
    for (const auto& [word, cells] : m_foundWords) {
        record.findings.push_back(word);
        record.indicies.push_back({std::vector<int>(cells.begin(), cells.end())});
    }
    return WriteSaveRecordWith(record, WriteMiniGameWordsSerialize);
}

// The field's layout is checked against the field by the activation; the found words here.
// Only the words that have their cells are read (a "findings" list longer than "indicies"
// adds no more); a word on a cell off the field, or one its cells do not spell, is left out.
bool CFindWords::Deserialize(const std::string& text) {
    TMiniGameWordsSerialize record;
    if (!ReadSaveRecordWith(text, &record, ReadMiniGameWordsSerialize)) {
        return false;
    }
    std::wstring letters;
    ToWide(m_wordsDesc.words, letters);
    const int cellCount = FieldGeometry::Of(m_puzzleDesc.field_data).CellCount();
    for (const TMiniGameFieldSerialize& field : record.fields) {
        m_savedLayout[{field.x, field.y}] = field.i;
    }
    for (size_t j = 0; j < record.findings.size(); ++j) {
        if (j >= record.indicies.size()) {
            LogSkippedSaveEntry("a found word has no cells", record.findings[j].c_str());
            continue;
        }
        const std::vector<int>& cells = record.indicies[j].indicies;
        if (!OnField(cells, cellCount)) {
            LogSkippedSaveEntry("a found word's cell is off the field", record.findings[j].c_str());
            continue;
        }
        if (!SpelledByItsCells(record.findings[j], cells, letters)) {
            LogSkippedSaveEntry("a found word is not spelled by its cells", record.findings[j].c_str());
            continue;
        }
        m_foundWords[record.findings[j]] = std::set<int>(cells.begin(), cells.end());
    }
    return true;
}
