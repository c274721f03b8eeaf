/*
 * Loads the word game's description and letter pictures, builds the shuffled rows, and turns the
 * found words into save text and back. LoadDescription fills m_desc first, LoadLetters then fills
 * the letter map named there, and BuildRows comes last because its rows point into that map. The
 * found words are kept apart from the rows: Deserialize only refills m_foundWords, and the
 * matching rows leave the board when BuildSearchList runs.
 */
#include "minigames/words/read_words.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <utility>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/binding/document_loader.h"
#include "data/records/game_desc.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "scenes/wide_text.h"

namespace {

constexpr char kReadWordsDescriptionRoot[] = "TReadWordsDesc";
constexpr char kLettersRoot[] = "Letters_Desc";

// Empty fields are kept so that each part stays at its position: "a|n||h" gives "a", "n", "" and
// "h". Text without a bar comes back as one part, so the result has at least one entry and
// parts[0] can be read without a check.
std::vector<std::string> SplitAtBars(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::wstring Lower(const std::wstring& text) {
    std::wstring lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return lower;
}

void LogBadValue(const char* what, const std::string& value) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Word unscrambling: %s \"%s\"", what, value.c_str());
    }
}

}  // namespace

CReadWords::CReadWords() = default;

CReadWords::~CReadWords() = default;

bool CReadWords::LoadSceneFromGame(TGame* record) {
    // The base class's result is dropped on purpose of the return value: the record and its
    // description alone decide it.
    static_cast<void>(CFieldMiniGame::LoadSceneFromGame(record));
    return record != nullptr && LoadDescription(record->path.c_str());
}

bool CReadWords::LoadDescription(const char* path) {
    TReadWordsDesc desc;
    if (path == nullptr || !LoadXmlWithPackFallback(path, kReadWordsDescriptionRoot, &desc)) {
        LogBadValue("no description with the root \"TReadWordsDesc\" in", path != nullptr ? path : "");
        return false;
    }
    m_desc = std::move(desc);
    if (LoadLetters()) {
        BuildRows();
    }
    return true;
}

bool CReadWords::LoadLetters() {
    TLettersDesc letters;
    if (!LoadXmlWithPackFallback(m_desc.Letters.c_str(), kLettersRoot, &letters)) {
        LogBadValue("no letters with the root \"Letters_Desc\" in", m_desc.Letters);
        return false;
    }
    m_letters.clear();
    m_letterResources = std::make_unique<hgeResourceManager>(letters.Resources.c_str());
    for (const std::string& entry : letters.Letters) {
        const std::vector<std::string> parts = SplitAtBars(entry);
        const std::wstring character = DecodeUtf8(parts[0]);
        // An entry needs a character and at least one picture field. Only the first wide character
        // of the first part is used as the letter.
        if (parts.size() < 2 || character.empty()) {
            continue;
        }
        Letter letter;
        letter.character = character[0];
        // The fields after the character fill these three pictures in order, so "a|n|s|h" sets all
        // of them. A shorter entry such as "a|n|s" leaves highlighted null and is dropped by the
        // check below.
        hgeSprite** pictures[] = {&letter.normal, &letter.second, &letter.highlighted};
        for (size_t i = 0; i < 3 && i + 1 < parts.size(); ++i) {
            *pictures[i] = m_letterResources->GetSprite(parts[i + 1].c_str());
        }
        // Every letter needs its normal and highlighted looks, and the highlighted one gives
        // the cell size: an entry without them is left out.
        if (letter.normal == nullptr || letter.highlighted == nullptr) {
            LogBadValue("a letter lacks its pictures and is left out:", entry);
            continue;
        }
        // There is one cell size for the whole board, and the last accepted letter sets it.
        // HitLetter and LetterPosition both lay out with it.
        m_letterWidth = letter.highlighted->GetWidth();
        m_letterHeight = letter.highlighted->GetHeight();
        // The key is lower-case while the Letter keeps its character as written. Lookups must
        // lower-case too, and of two entries "A" and "a" the later one replaces the earlier.
        m_letters[static_cast<wchar_t>(std::towlower(letter.character))] = letter;
    }
    return true;
}

// Draws one remaining character at a time and removes it, so each character of the text is used
// exactly once. Empty text skips the loop, and the upper bound is therefore never -1.
std::wstring CReadWords::ShuffleWord(const std::wstring& text) {
    std::wstring rest = text;
    std::wstring shuffled;
    while (!rest.empty()) {
        const int pick = g_hge->Random_Int(0, static_cast<int>(rest.size()) - 1);
        shuffled += rest[static_cast<size_t>(pick)];
        rest.erase(static_cast<size_t>(pick), 1);
    }
    // "cat" drawn as "cat" becomes "act". When the first two drawn characters are equal the
    // exchange changes nothing, so a word like "aab" can still come out spelled, as a one-letter
    // word does.
    if (shuffled.size() > 1 && shuffled[0] == text[0]) {
        std::swap(shuffled[0], shuffled[1]);
    }
    return shuffled;
}

// The rows hold pointers to values inside m_letters. Inserting into a std::map leaves them valid,
// but clearing it does not, so the rows must be rebuilt after the letters are reloaded.
void CReadWords::BuildRows() {
    m_rows.clear();
    for (const std::string& narrow : m_desc.words) {
        Row row;
        row.word = DecodeUtf8(narrow);
        bool spelled = true;
        for (wchar_t c : ShuffleWord(row.word)) {
            const auto letter = m_letters.find(static_cast<wchar_t>(std::towlower(c)));
            if (letter == m_letters.end()) {
                LogBadValue("a word has a character without a letter picture and is left out:", narrow);
                spelled = false;
                break;
            }
            row.letters.push_back(&letter->second);
        }
        if (spelled) {
            m_rows.push_back(std::move(row));
        }
    }
}

std::wstring CReadWords::RowText(const Row& row) {
    std::wstring text;
    for (const Letter* letter : row.letters) {
        text += letter->character;
    }
    return text;
}

// Records rows that the shuffle left reading as their word, which no swap would ever report. The
// comparison ignores case because RowText gives the characters as the letters file writes them.
void CReadWords::CollectSolvedRows() {
    for (const Row& row : m_rows) {
        if (Lower(RowText(row)) == Lower(row.word)) {
            m_foundWords.insert(EncodeUtf8(row.word));
        }
    }
}

// Compares lower-cased text entry by entry, since a lookup in the set would tell "Cat" from "cat".
bool CReadWords::IsWordFound(const std::wstring& word) const {
    const std::wstring lower = Lower(word);
    return std::any_of(m_foundWords.begin(), m_foundWords.end(),
                       [&lower](const std::string& found) { return Lower(DecodeUtf8(found)) == lower; });
}

bool CReadWords::StoreState(TLocationState* record) {
    const std::string text = Serialize();
    if (record == nullptr || text.empty()) {
        return false;
    }
    // The same text goes into both fields; Activate reads it back from stateText4.
    record->stateText1 = record->stateText4 = text;
    return true;
}

// The description must be loaded before the save text, because Deserialize checks the saved words
// against m_desc.words. The order of the letters is not saved, so the rows are shuffled anew.
bool CReadWords::Activate(TLocationState* record, bool /*flag*/) {
    if (record == nullptr || m_owner == nullptr || !LoadDescription(m_owner->path.c_str())) {
        return false;
    }
    return Deserialize(record->stateText4);
}

std::string CReadWords::Serialize() {
    TSVecStringSerialize record;
    record.serialize_string.assign(m_foundWords.begin(), m_foundWords.end());
    return WriteSaveRecord(record);
}

// Each found word is a word of the description, none twice: another would count in the
// progress text and be saved again without a row to take, so it is left out.
std::vector<std::string> CReadWords::SavedWordsOfTheGame(const std::vector<std::string>& words) const {
    // Marks the description's words that a saved word has already claimed. With "cat" and "dog" in
    // the description, a save of "Cat", "cat", "sun" keeps only "Cat": "cat" finds its word taken
    // and "sun" matches none.
    std::vector<bool> taken(m_desc.words.size(), false);
    std::vector<std::string> kept;
    for (const std::string& word : words) {
        const std::wstring lower = Lower(DecodeUtf8(word));
        size_t i = 0;
        while (i < taken.size() && (taken[i] || Lower(DecodeUtf8(m_desc.words[i])) != lower)) {
            ++i;
        }
        if (i == taken.size()) {
            LogSkippedSaveEntry("a found word is not one of the game's", word.c_str());
            continue;
        }
        taken[i] = true;
        kept.push_back(word);
    }
    return kept;
}

bool CReadWords::Deserialize(const std::string& text) {
    TiXmlDocument document;
    // Text that does not parse leaves the current found words untouched.
    if (!SaveTextParses(text, &document)) {
        return false;
    }
    // A text that parses replaces the found words, even one refused for its root or members.
    m_foundWords.clear();
    TSVecStringSerialize record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    for (const std::string& word : SavedWordsOfTheGame(record.serialize_string)) {
        m_foundWords.insert(EncodeUtf8(DecodeUtf8(word)));
    }
    return true;
}
