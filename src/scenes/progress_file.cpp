// The progress file "<name>.save": written whole through "<name>.save_rev"; a read that fails
// part-way keeps the fields read before the fault.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "os/os.h"
#include "scenes/damaged_save_notice.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/progress_io.h"
#include "scenes/user_file.h"
#include "scenes/user_log.h"

namespace {

// Fields 2 to 48, in file order.
template <class Io, class P>
void VisitFieldsBeforeScore(Io& io, P& p) {
    using enum ReadMode;
    io(p.currentLevelName);
    io(p.previousLevelName);
    io(p.gameMapEnabled);
    io(p.lockButtonChecked);
    io(p.money);
    io(p.player1Game);
    io(p.player2Game);
    io(p.currentPlayer);
    io(p.playTime);
    io(p.currentLocation);
    io(p.keptFlag2);
    io(p.tutorialEnabled);
    io(p.currentLevel);
    io(AsFlag32(p.endLevelFlag));
    io(AsFlag32(p.gameFinished));
    io(AsFlag32(p.freePlayUnlocked));
    io(p.progressFlagD);
    io(AsFlag32(p.inventoryFlag));
    io(AsFlag32(p.progressFlagB));
    io(AsFlag32(p.progressFlagC));
    io(p.progressValue);
    io(p.helpPagesInitialized);
    io(p.paletteEnabled);
    io(p.paletteItems, kReplace);
    io(p.paletteItems2, kReplace);
    io(p.notePadCurrentPage);
    io(p.notePadEntries, kReplace);
    io(p.notePadState.notePadPages, kReplace);
    io(p.taskActions, kReplace);
    io(p.counters, kMerge);
    io(p.helpPagesSeen, kReplace);
    io(p.activatedObjects, kReplace);
    io(p.iteratedObjects, kReplace);
    io(p.acceptedObjects, kReplace);
    io(p.hintSplashesShown, kReplace);
    io(p.tutorialsShown, kReplace);
    io(p.extraKeys, kMerge);
    io(p.purchases, kMerge);
    io(p.placedItems, kReplace);
    io(p.dialogsShown, kMerge);
    io(p.mapVisitKeys, kMerge);
    io.Records(p.itemStores, [&p](auto&& store) { p.itemStores[store.key] = std::move(store); });
    io(p.foundObjectNames, kMerge);
    io(p.objectFlags, kMergeKeep);
    io(p.score);
    io(p.achievements, kMerge);
    io(p.promptsShown, kMerge);
}

// Fields 49 to 51.
template <class Io, class P>
void VisitFieldsAfterScore(Io& io, P& p) {
    io(p.globalObjectsFound, ReadMode::kMerge);
    io(p.extraKeys2, ReadMode::kMerge);
    io.Records(p.locationStates, [&p](auto&& state) {
        BoundStateTexts(&state);
        PlaceLocationState(std::move(state), &p.locationStates);
    });
}

template <class File>
void WriteFields(File& file, const TProfileProgress& progress) {
    ProgressWriter io(file);
    file.WriteText(kUserFileVersion);
    VisitFieldsBeforeScore(io, progress);
    VisitFieldsAfterScore(io, progress);
}

// Scene texts make most of a finished game's file: counted first, it is gathered in one buffer.
size_t ProgressBytes(const TProfileProgress& progress) {
    UserFileSizer sizer;
    WriteFields(sizer, progress);
    return sizer.Bytes();
}

}  // namespace

// A file the reader cannot take would read as a new game, and the first save would replace it:
// it is kept beside the progress as "<name>.save.damaged" (over an older damaged copy) and the
// player is told on screen. The progress keeps what was read before the fault.
void CProfile::SetAsideDamagedProgress(const std::string& path, const char* reason) const {
    const std::string kept = *PlayerFile(name, kDamagedSaveExtension);
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
        LogUserFile("Progress: %s cannot be read (%s) nor kept aside as %s (%s); play goes on from what "
                    "was read before the fault",
                    path.c_str(), reason, kept.c_str(), std::strerror(errno));
    } else {
        LogUserFile("Progress: %s cannot be read (%s); it is kept as %s and play goes on from what was "
                    "read before the fault",
                    path.c_str(), reason, kept.c_str());
    }
    NoteDamagedSave(name);
}

// The score read or written becomes this profile's total only, never the current player's:
// the records dialog reads every player's progress in turn, and each read would otherwise
// hand the current player the score of whoever was read last.
bool CProfile::SerializeProgress(bool writing) {
    return writing ? WriteProgress() : ReadProgress();
}

bool CProfile::SaveProgress() {
    return !g_freePlay && SerializeProgress(true);
}

bool CProfile::LoadProgress() {
    return SerializeProgress(false);
}

bool CProfile::WriteProgress() {
    if (g_freePlay) {
        return false;
    }
    const std::optional<std::string> folder = MakePlayerFolder(name);
    totalScore = 0;
    // The game writes after every step of play: a finished game's file, megabytes of scene
    // texts, is gathered in memory the last write left mapped.
    thread_local std::string buffer;
    UserFileWriter file(std::move(buffer));
    file.Reserve(ProgressBytes(progress));
    WriteFields(file, progress);
    totalScore = progress.score;
    const bool written = folder && file.Commit(*PlayerFile(name, ".save"), *PlayerFile(name, ".save_rev"));
    buffer = file.TakeBuffer();
    UpdateRankTitle();
    Save();
    return written;
}

bool CProfile::ReadProgress() {
    MakePlayerFolderIfMissing(name);
    totalScore = 0;
    const std::optional<std::string> path = PlayerFile(name, ".save");
    UserFileReader file;
    if (!path || !os::FileExists(*path)) {
        return false;
    }
    if (!file.Open(*path)) {
        SetAsideDamagedProgress(*path, "it cannot be read whole");
        return false;
    }
    std::string version;
    if (!file.ReadText(&version) || version != kUserFileVersion) {
        SetAsideDamagedProgress(*path, "it is of another version or ends inside its version");
        return false;
    }
    ProgressReader io(file);
    VisitFieldsBeforeScore(io, progress);
    if (io.Ok()) {
        totalScore = progress.score;
    }
    VisitFieldsAfterScore(io, progress);
    if (!io.Ok()) {
        SetAsideDamagedProgress(*path, "it was cut short, or holds a count or text longer than the file, or a "
                                       "number no save writes");
        return false;
    }
    return true;
}
