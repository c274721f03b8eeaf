#include "dialogs/records_table.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/engine/number_format.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"

namespace {

// A failed read leaves the progress alone but clears the total; the last known one stays.
// A player who has never saved has no file, which is no fault.
void ReloadProgress(CProfile& profile) {
    const int32_t known = profile.totalScore;
    if (profile.LoadProgress()) {
        return;
    }
    profile.totalScore = known;
    // A damaged file has just been moved aside as its damaged copy: that is the fault to name.
    const std::optional<std::string> path = PlayerFile(profile.name, kDamagedSaveExtension);
    if (path && std::filesystem::exists(*path)) {
        g_hge->System_Log("Records: %s could not be read; the last known score is shown", path->c_str());
    }
}

}  // namespace

std::vector<RecordRow> BuildRecordRows(CProfileManager& profiles) {
    std::vector<RecordRow> rows;
    for (auto& [name, profile] : profiles.profiles) {
        ReloadProgress(profile);
        rows.push_back(
            {&profile, FormatThousands(profile.totalScore), {}, static_cast<int>(profile.progress.playTime)});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const RecordRow& a, const RecordRow& b) {
        return a.profile->totalScore > b.profile->totalScore;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].place = FormatTwoDigits(static_cast<int>(i) + 1);
    }
    return rows;
}

int FirstDrawnRecordRow(int rowCount) {
    return std::max(0, rowCount - kDrawnRecordRows);
}
