// The saved state of a mini-game: an XML text with the root "Serialize" that the profile
// keeps in the game's host record. The text comes from the player's files, so every reader
// goes through one frame (a bounded size and nesting, the exact root, every member of the
// record present) and each game checks the values against its cells before it applies any:
// a refused text is logged and the game starts as its description builds it.
// Which record a template game keeps is looked up by its game type in one table
// (mini_game_serialize.cpp); a game with a writer or reader of its own overrides Serialize
// or Deserialize and needs no entry for that half.
#pragma once

#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "data/binding/document_loader.h"

inline constexpr char kSaveRoot[] = "Serialize";
// Far above what the largest board writes; a longer text is refused unread.
inline constexpr size_t kMaxSaveTextBytes = 256 * 1024;
// Saved places and travels lie within this many pixels of the field: beyond it a float
// turned into a pixel index would overflow.
inline constexpr float kMaxSavedCoordinate = 100000.0f;

// What a template game keeps in its save text.
enum class SaveRecord {
    kWords,          // the word search's record: field cells and found words
    kCellPositions,  // `TSerializeHgeVectorArray`: the position of every cell
    kCellStates,     // `TSerializeIntArray`: the state index of every cell
    kNoneKept,       // no text (the host record keeps its earlier one); restoring succeeds
    kNoneFresh,      // no text; restoring fails, so the game is built afresh every time
};

// The record of the game type; a type the table does not list keeps kWords.
[[nodiscard]] SaveRecord SaveRecordOf(int gameType);

// Logs why a save text was refused; the game then starts from its description.
void LogRefusedSave(const char* why, const char* value);
// Logs a save entry that matches nothing of the game: it is left out and the entries that
// match are restored.
void LogSkippedSaveEntry(const char* why, const char* value);

// A save text that is not empty, not longer than kMaxSaveTextBytes, whole UTF-8 characters and a
// well-formed document, whatever its root; false with a log line otherwise (none for an empty
// text).
[[nodiscard]] bool SaveTextParses(const std::string& text, TiXmlDocument* document);

// The first steps of every reader: a text (not empty, not longer than kMaxSaveTextBytes)
// that parses, whose root is exactly "Serialize". The root, or null with a log line
// (none for an empty text: a game never stored has none).
[[nodiscard]] const TiXmlElement* ParseSaveText(const std::string& text, TiXmlDocument* document);

// Whether a read of the save text may be applied: every member was read, and every number
// field held a number (the binding leaves a field whose text does not convert as it was, a
// value the save never gave). False with a log line.
[[nodiscard]] bool SaveReadFits(bool read, const TiXmlElement& root);

// A whole save text read into the record through its binding; false, with a log line, for
// a refused text, a missing or unreadable member or a number field that holds no number
// (the record then partly read).
template <class T>
[[nodiscard]] bool ReadSaveRecord(const std::string& text, T* record) {
    TiXmlDocument document;
    const TiXmlElement* root = ParseSaveText(text, &document);
    return root != nullptr && SaveReadFits(ReadXml(root, record), *root);
}

// The record printed under the root "Serialize"; empty when printing failed.
template <class T>
[[nodiscard]] std::string WriteSaveRecord(const T& record) {
    const char* text = nullptr;
    return WriteXmlText(kSaveRoot, record, &text) && text != nullptr ? std::string(text) : std::string();
}

// The same two for a record with a writer and reader of its own (data/records/minigame_save.h).
template <class T>
[[nodiscard]] bool ReadSaveRecordWith(const std::string& text, T* record,
                                      bool (*reader)(const TiXmlElement*, T*)) {
    TiXmlDocument document;
    const TiXmlElement* root = ParseSaveText(text, &document);
    return root != nullptr && SaveReadFits(reader(root, record), *root);
}

template <class T>
[[nodiscard]] std::string WriteSaveRecordWith(const T& record, bool (*writer)(TiXmlElement*, const T&)) {
    TiXmlDocument document;
    const char* text = nullptr;
    return writer(StartXmlDocument(&document, kSaveRoot), record) && DocumentToString(document, &text) &&
                   text != nullptr
               ? std::string(text)
               : std::string();
}

// A saved float is usable: finite and within bound of 0.
[[nodiscard]] inline bool SavedFloatFits(float value, float bound) {
    return std::isfinite(value) && std::fabs(value) <= bound;
}
