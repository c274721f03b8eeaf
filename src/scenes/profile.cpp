/*
 * Keeps a player's name, rank title and options in the ".prf" and puts the options into effect on
 * sound and cursor. Save and LoadProfile walk the settings through the same field visitor, so both
 * follow one order. Loading checks version, fields and name in turn, repairs modes out of range,
 * refreshes the title and writes the file again. The master volumes are not part of a profile
 * here: they live in g_profileManager and are shared by all players.
 */
#include "scenes/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "data/records/globals.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/user_file.h"
#include "scenes/user_log.h"
#include "services/cursor_manager.h"
#include "services/media/sound_manager.h"

namespace {

// The highest accepted values; the lowest is 0 for each.
constexpr int32_t kLastPlayMode = 2;
constexpr uint8_t kLastGameMode = 2;
constexpr int32_t kLastPuzzleSetting = 3;

// Fields 4 to 21 of the ".prf", in file order.
template <class Settings, class Visit>
void VisitFileFields(Settings& s, Visit visit) {
    // Order and type are both part of the file format: a field of size 1 is stored as a byte, any
    // other as 32 bits. Moving or retyping one makes existing files read wrongly unless the
    // version changes too.
    visit(s.puzzleSetting);
    visit(s.fullScreen);
    visit(s.custom_cursor);
    visit(s.relaxMode);
    visit(s.playBack);
    visit(s.puzzleOptionA);
    visit(s.puzzleOptionB);
    visit(s.puzzleOptionC);
    visit(s.extraFlag);
    visit(s.gameMode);
    visit(s.inventoryOption);
    visit(s.wide_screen);
    visit(s.playMode);
    visit(s.assistFlag1);
    visit(s.assistFlag2);
    visit(s.assistFlag3);
    visit(s.assistFlag4);
    visit(s.assistFlag5);
}

template <class T>
void KeepWithin(T* value, T last, T fallback) {
    // Widened so that bytes and signed numbers share one test. A value outside goes to the
    // fallback, not to the nearest bound: a playMode of 7 becomes 0, not 2.
    const auto number = static_cast<int64_t>(*value);
    if (number < 0 || number > static_cast<int64_t>(last)) {
        *value = fallback;
    }
}

// The volume of a music channel: the audible one of the two gets it, the other silence.
void SetMusicChannelVolumes(int volume, bool skipChannel(int), bool resume) {
    const bool defaultActive = g_soundManager.defaultMusicActive;
    const std::pair<int, int> channels[] = {{g_soundManager.GetDefaultMusicChannel(), defaultActive ? volume : 0},
                                            {g_soundManager.GetMusicChannel(), defaultActive ? 0 : volume}};
    for (const auto& [channel, channelVolume] : channels) {
        if (skipChannel(channel)) {
            continue;
        }
        // The volume goes first, so that a resumed channel does not sound at its old level.
        g_soundManager.SetChannelVolume(channel, channelVolume);
        if (resume) {
            g_soundManager.ResumeChannel(channel);
        }
    }
}

// A player left out of Players is named in the log with the reason, never dropped without a word.
void LogUnreadProfile(const std::string& path, const char* reason) {
    LogUserFile("User data: the profile %s cannot be read (%s); the player is left out of Players", path.c_str(),
                reason);
}

bool AnyNamedSoundLoaded() {
    return std::any_of(g_soundManager.effects.begin(), g_soundManager.effects.end(),
                       [](const auto& effect) { return effect.second != 0; });
}

}  // namespace

void SanitizeSettings(TProfileSettings* settings) {
    const TProfileSettings defaults;
    KeepWithin(&settings->playMode, kLastPlayMode, defaults.playMode);
    KeepWithin(&settings->gameMode, kLastGameMode, defaults.gameMode);
    KeepWithin(&settings->puzzleSetting, kLastPuzzleSetting, defaults.puzzleSetting);
}

bool CProfile::Create(const std::wstring& newName, const std::string& newRankTitle) {
    if (!IsValidNewProfileName(newName)) {
        return false;
    }
    // Must be set before Save, which derives the folder and the file name from it.
    name = newName;
    rankTitle = newRankTitle;
    SetDefaultOptions();
    return Save();
}

bool CProfile::Save() {
    const std::optional<std::string> folder = MakePlayerFolder(name);
    if (!folder) {
        return false;
    }
    UserFileWriter file;
    file.WriteText(kUserFileVersion);
    file.WriteWideText(name);
    file.WriteText(rankTitle);
    VisitFileFields(settings, [&](auto value) {
        if constexpr (sizeof(value) == 1) {
            file.WriteByte(value);
        } else {
            file.WriteI32(value);
        }
    });
    // PlayerFile refuses the same names as MakePlayerFolder, which has succeeded by now, so there
    // is a path to dereference.
    if (!file.Commit(*PlayerFile(name, ".prf"))) {
        return false;
    }
    g_profileManager.SaveOptions();
    return true;
}

bool CProfile::LoadProfile(const std::string& path) {
    SetDefaultOptions();
    if (path.empty()) {
        return false;
    }
    UserFileReader file;
    // Cleared so that an error left by some earlier call is not logged as the reason; if it is
    // still 0 after the failure, the general wording is used.
    errno = 0;
    if (!file.Open(path)) {
        LogUnreadProfile(path, errno != 0 ? std::strerror(errno) : "it cannot be read whole");
        return false;
    }
    if (file.AtEnd()) {
        LogUnreadProfile(path, "the file is empty");
        return false;
    }
    std::string version;
    const bool versionRead = file.ReadText(&version);
    if (!versionRead || version != kUserFileVersion) {
        LogUnreadProfile(path, versionRead ? "it is of another version" : kTextPastTheEnd);
        return false;
    }
    // Once one read fails, the later ones are skipped and the flag stays false. Name, title and
    // settings are filled in directly, so a failed load can leave this object partly overwritten.
    bool read = file.ReadWideText(&name) && file.ReadText(&rankTitle);
    VisitFileFields(settings, [&](auto& value) {
        if constexpr (sizeof(value) == 1) {
            read = read && file.ReadByte(&value);
        } else {
            read = read && file.ReadI32(&value);
        }
    });
    if (!read) {
        LogUnreadProfile(path, kTextPastTheEnd);
        return false;
    }
    // The name will form a path in Save, so it is checked first. The length limit for new names is
    // not applied, and a longer existing name still loads.
    if (!IsValidProfileName(name)) {
        LogUnreadProfile(path, "it names no valid player");
        return false;
    }
    SanitizeSettings(&settings);
    UpdateRankTitle();
    // Goes to the folder of the name found in the file, whatever path was read. A failed write
    // does not fail the load.
    Save();
    return true;
}

void CProfile::UpdateRankTitle() {
    const std::vector<TRank>& ranks = g_profileManager.ranks;
    // Searches from the back, which relies on ranks being listed by rising MinScores: with 0, 100
    // and 500, a score of 250 finds 100.
    const auto reached = std::find_if(ranks.rbegin(), ranks.rend(),
                                      [&](const TRank& rank) { return rank.MinScores <= totalScore; });
    if (reached != ranks.rend()) {
        rankTitle = reached->Name;
    }
}

void CProfile::SetDefaultOptions() {
    // Just these three options are touched; the others keep the values they had.
    const TDefSettings& defaults = g_gameParams.default_settings;
    settings.fullScreen = defaults.full_screen;
    settings.custom_cursor = defaults.custom_cursor;
    settings.wide_screen = defaults.wide_screen;
}

void CProfile::ApplySettings() {
    SetMusicChannelVolumes(g_profileManager.musicVolume, [](int channel) { return channel <= 0; },
                           g_resumeMusicOnApply);
    // Until some effect is loaded the flag stays as it is, so a later call can still resume the
    // music.
    if (AnyNamedSoundLoaded()) {
        g_resumeMusicOnApply = false;
    }
    g_soundManager.SetEffectsVolume(g_profileManager.soundVolume);
    g_cursorManager.SetCursorKind(settings.custom_cursor ? 1 : 0);
}

void CProfile::SetSettings(const TProfileSettings& newSettings) {
    settings = newSettings;
    ApplySettings();
}

void CProfile::SetMusicVolume(int volume) {
    // Passes no resume, so a paused channel stays paused while its volume changes.
    SetMusicChannelVolumes(volume, [](int channel) { return channel == -1; }, false);
    g_profileManager.musicVolume = volume;
}

void CProfile::SetSoundVolume(int volume) {
    g_soundManager.SetEffectsVolume(volume);
}
