// The table of records of every player on this computer, ordered by score, apart from its
// drawing.
#pragma once

#include <string>
#include <vector>

class CProfile;
class CProfileManager;

struct RecordRow {
    CProfile* profile = nullptr;
    std::wstring score;  // with "," between every three digits
    std::wstring place;  // two digits, from "01"
    int time = 0;        // seconds of play
};

// Reloads every profile's progress from its file, then one row per profile, highest score
// first; equal scores keep the name order. A progress file that cannot be read is logged
// and the profile keeps the score and time it had.
[[nodiscard]] std::vector<RecordRow> BuildRecordRows(CProfileManager& profiles);

// At most this many rows are drawn: the last ones of the table.
inline constexpr int kDrawnRecordRows = 10;
[[nodiscard]] int FirstDrawnRecordRow(int rowCount);
