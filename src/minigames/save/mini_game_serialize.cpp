/*
 * Decides which record a game type saves and checks save texts before and after they are read. A
 * text passes the size, character and parse checks first, then the check of its root. Once a
 * reader has filled its record, SaveReadFits decides whether the values may be used.
 */
#include "minigames/save/mini_game_serialize.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "core/globals.h"
#include "core/text.h"
#include "engine/hge.h"

namespace {

// The template games whose record is not the word search's, by game type in ascending
// order. Games with a writer and reader of their own are not listed.
constexpr std::pair<int, SaveRecord> kSaveRecords[] = {
    {17, SaveRecord::kCellStates},  // COpenSafeGame
    {22, SaveRecord::kNoneKept},    // CAddsCorrect
    {26, SaveRecord::kCellStates},  // COpenDoorGame
    {31, SaveRecord::kNoneFresh},   // CEnergyChain
    {65, SaveRecord::kNoneFresh},   // CLockCodeGame
    {66, SaveRecord::kNoneFresh},   // CLampLockGame
    {67, SaveRecord::kNoneFresh},   // CSensorsGame
    {73, SaveRecord::kCellStates},  // CJapanseCrosswordGame
};

// The lookup is a binary search, so an entry out of order could be missed; here it stops the build
// instead.
static_assert(std::ranges::is_sorted(kSaveRecords, {}, &std::pair<int, SaveRecord>::first));

}  // namespace

SaveRecord SaveRecordOf(int gameType) {
    // The search gives the first entry not below the type. Type 22 finds its own entry, 23 lands
    // on 26 and falls back to kWords, and 80 reaches the end, which must be tested before the
    // entry is read.
    const auto* entry = std::ranges::lower_bound(kSaveRecords, gameType, {}, &std::pair<int, SaveRecord>::first);
    return entry != std::end(kSaveRecords) && entry->first == gameType ? entry->second : SaveRecord::kWords;
}

void LogRefusedSave(const char* why, const char* value) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Mini-game: a save text is refused (%s: \"%s\"); the game starts afresh", why, value);
    }
}

void LogSkippedSaveEntry(const char* why, const char* value) {
    if (g_hge != nullptr) {
        g_hge->System_Log("Mini-game: a save entry is left out (%s: \"%s\"); the rest is restored", why, value);
    }
}

bool SaveTextParses(const std::string& text, TiXmlDocument* document) {
    if (text.empty()) {
        return false;
    }
    // The cheap size test comes before the character scan and the parser, so neither works through
    // an oversized text. A text of exactly 262144 bytes still passes.
    if (text.size() > kMaxSaveTextBytes) {
        LogRefusedSave("longer than the longest save", std::to_string(text.size()).c_str());
        return false;
    }
    if (const size_t offset = FirstNonUtf8(text); offset != std::string::npos) {
        LogRefusedSave("no UTF-8 character at byte", std::to_string(offset).c_str());
        return false;
    }
    return ParseXmlText(document, text.c_str());
}

const TiXmlElement* ParseSaveText(const std::string& text, TiXmlDocument* document) {
    // Both log what is wrong with the text.
    if (!SaveTextParses(text, document)) {
        return nullptr;
    }
    // The root belongs to the caller's document, which must outlive every use of the returned
    // pointer.
    return FindXmlRoot(*document, kSaveRoot, "mini-game save text");
}

bool SaveReadFits(bool read, const TiXmlElement& root) {
    if (!read) {
        LogRefusedSave("a member is missing or unreadable", root.Value());
        return false;
    }
    // The query names no element, so SaveReadFits has to follow directly on the read it judges.
    if (XmlTextLeftUnconverted()) {
        LogRefusedSave("a number field holds no number", root.Value());
        return false;
    }
    return true;
}
