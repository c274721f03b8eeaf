/*
 * Keeps the players in memory by name and knows which one is current, beside a folder on disk per
 * player and one options file. Init fills the store from the profile files found, or makes a
 * default player when none loads. The current player is a name plus a cached pointer into the map;
 * creating, selecting, deleting and renaming drop the pointer, and GetCurrentProfile finds it
 * again. Replacing and renaming write the new profile file before old folders are deleted.
 */
#include "scenes/profile_manager.h"

#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/globals.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/globals.h"
#include "os/os.h"
#include "scenes/damaged_save_notice.h"
#include "scenes/user_file.h"
#include "scenes/user_log.h"

CProfileManager g_profileManager;
bool g_firstRun = false;
bool g_profilesMissing = false;
bool g_defaultProfileCreated = false;
bool g_resumeMusicOnApply = false;

namespace {

constexpr int kMaxVolume = 100;
constexpr char kRankFile[] = "Data/Scripts/Game/RankProfiles.xml";

std::string OptionsPath() {
    return ProfilesFolder() + "/options.cfg";
}

// Holds a volume between 0 and 100, whether it comes from the game's parameters or the options
// file: 130 becomes 100 and -5 becomes 0.
int ClampVolume(int32_t volume) {
    return std::clamp(volume, 0, kMaxVolume);
}

// Options that cannot be read would be written over by the next save of the options, and the
// player's volumes lost without a word: kept beside them (over an older damaged copy), and
// the player told.
void SetAsideDamagedOptions(const std::string& path, const char* fault) {
    const std::string kept = path + ".damaged";
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
        LogUserFile(
            "User data: the options %s cannot be read (%s) nor kept aside as %s (%s); the first player is "
            "chosen",
            path.c_str(), fault, kept.c_str(), std::strerror(errno));
    } else {
        LogUserFile(
            "User data: the options %s cannot be read (%s); they are kept as %s and the first player is "
            "chosen",
            path.c_str(), fault, kept.c_str());
    }
    NoteDamagedOptions();
}

// A volume field: kept when the file ends before it.
void ReadVolume(UserFileReader* file, int* volume) {
    int32_t value = *volume;
    file->ReadI32(&value);
    *volume = ClampVolume(value);
}

// LoadRanks skips a rank that lacks either element. An element without text still counts:
// MinScores is then 0 and Name is empty. strtol stops at the first character that is not part of
// the number, so "1500 points" gives 1500.
std::optional<TRank> ReadRank(const TiXmlElement& element) {
    const TiXmlElement* name = element.FirstChildElement("Name");
    const TiXmlElement* minScores = element.FirstChildElement("MinScores");
    if (name == nullptr || minScores == nullptr) {
        return std::nullopt;
    }
    TRank rank;
    const char* scores = minScores->GetText();
    rank.MinScores = scores != nullptr ? static_cast<int32_t>(std::strtol(scores, nullptr, 10)) : 0;
    Utf8ToAnsi(name->GetText() != nullptr ? name->GetText() : "", rank.Name);
    return rank;
}

// A player without the file has nothing to move.
bool MovePlayerFile(const std::wstring& oldName, const std::wstring& newName, const char* extension) {
    const std::optional<std::string> from = PlayerFile(oldName, extension);
    const std::optional<std::string> to = PlayerFile(newName, extension);
    // rename replaces a file already at the target. A name that is not valid and ENOENT count as
    // success, so false means the rename failed for another reason.
    if (!from || !to || std::rename(from->c_str(), to->c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    LogUserFile("User data: %s cannot be moved to %s (%s); the profile keeps its name", from->c_str(),
                to->c_str(), std::strerror(errno));
    return false;
}

bool PlayerFileExists(const std::wstring& player, const char* extension) {
    const std::optional<std::string> path = PlayerFile(player, extension);
    return path && os::FileExists(*path);
}

// The progress file goes with its player, and so does the damaged one kept beside it (the old
// folder is deleted next); when either cannot move, both stay where they were.
bool MoveProgressFiles(const std::wstring& oldName, const std::wstring& newName) {
    if (!MovePlayerFile(oldName, newName, kDamagedSaveExtension)) {
        return false;
    }
    if (MovePlayerFile(oldName, newName, ".save")) {
        return true;
    }
    // The damaged copy moved first, so it goes back to the old name. A failure here is only
    // logged, as the result is false either way.
    static_cast<void>(MovePlayerFile(newName, oldName, kDamagedSaveExtension));
    return false;
}

}  // namespace

CProfileManager::CProfileManager() {
    g_profileSettings = this;
}

CProfileManager::~CProfileManager() {
    if (g_profileSettings == this) {
        g_profileSettings = nullptr;
    }
}

void CProfileManager::Init() {
    std::wstring studio;
    GetAppDataFolder(&studio);
    os::CreateFolder(ProfilesFolder());
    RemoveUnfinishedWrites();
    LoadRanks(kRankFile);
    // The defaults go in before LoadOptions, because a volume the options file lacks keeps the
    // value set here.
    musicVolume = ClampVolume(g_gameParams.default_settings.music_volume);
    soundVolume = ClampVolume(g_gameParams.default_settings.sound_volume);
    // Asked before anything below saves the options, which would create the file and hide a first
    // run.
    g_firstRun = !HasOptionsFile();
    WalkProfileFolder(ProfilesFolder(), nullptr, kWalkCollect, &profileFiles);
    if (LoadAllProfiles()) {
        // LoadOptions runs first, as the argument, and sets the volumes; SelectProfile then saves
        // them when the remembered player is still stored.
        SelectProfile(LoadOptions());
        // With no remembered player this makes the first stored one current, which gives
        // SaveOptions the name it needs to write at all.
        GetCurrentProfile();
        SaveOptions();
        return;
    }
    const std::wstring player = DecodeUtf8(g_gameParams.default_player_name);
    if (g_switches.newProfile) {
        for (const char* extension : {".prf", ".save"}) {
            RemovePlayerFile(player, extension);
        }
    }
    // A default player whose .prf could not be read takes its saved game back under the
    // profile made here; offered to the name dialog for replacing, its folder went, game and all.
    const bool savedGame = PlayerFileExists(player, ".save") || PlayerFileExists(player, kDamagedSaveExtension);
    // On a later run without a saved game both flags are set; on a first run without one only
    // g_defaultProfileCreated is; with a saved game neither is.
    g_profilesMissing = !g_firstRun && !savedGame;
    g_defaultProfileCreated = !savedGame;
    CreateProfile(player, ranks.empty() ? std::string() : ranks.front().Name);
    currentName = player;
    SaveOptions();
}

bool CProfileManager::HasOptionsFile() const {
    return os::FileExists(OptionsPath());
}

bool CProfileManager::SaveOptions() {
    if (currentName.empty()) {
        return false;
    }
    os::CreateFolder(ProfilesFolder());
    UserFileWriter file;
    file.WriteText(kUserFileVersion);
    file.WriteWideText(currentName);
    file.WriteI32(musicVolume);
    file.WriteI32(soundVolume);
    return file.Commit(OptionsPath());
}

// A missing file is a first run; one that is there but cannot be read is set aside.
std::wstring CProfileManager::LoadOptions() {
    const std::string path = OptionsPath();
    if (!os::FileExists(path)) {
        return {};
    }
    UserFileReader file;
    std::string version;
    std::wstring name;
    const char* fault = nullptr;
    // Each test runs only when those before it passed, so fault names the first thing wrong. The
    // volumes are read after the last test, so a file set aside leaves the store's volumes as they
    // were.
    if (!file.Open(path)) {
        fault = "it cannot be read whole";
    } else if (file.AtEnd()) {
        fault = "the file is empty";
    } else if (!file.ReadText(&version)) {
        fault = kTextPastTheEnd;
    } else if (version != kUserFileVersion) {
        fault = "it is of another version";
    } else if (!file.ReadWideText(&name)) {
        fault = kTextPastTheEnd;
    }
    if (fault != nullptr) {
        SetAsideDamagedOptions(path, fault);
        return {};
    }
    ReadVolume(&file, &musicVolume);
    ReadVolume(&file, &soundVolume);
    return name;
}

bool CProfileManager::LoadRanks(const char* fileName) {
    if (fileName == nullptr) {
        return false;
    }
    // Cleared before the load, so a file that cannot be read leaves an empty table; Init then
    // creates its default player with an empty rank title.
    ranks.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlRoot(&document, fileName, "Ranks", XmlSource::kVfsOnly);
    if (root == nullptr) {
        return false;
    }
    for (const TiXmlElement* element = root->FirstChildElement("Rank"); element != nullptr;
         element = element->NextSiblingElement("Rank")) {
        if (std::optional<TRank> rank = ReadRank(*element)) {
            ranks.push_back(std::move(*rank));
        }
    }
    // A stable sort, so ranks with equal MinScores keep their order from the file.
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const TRank& a, const TRank& b) { return a.MinScores < b.MinScores; });
    return true;
}

bool CProfileManager::LoadAllProfiles() {
    // With newProfile set no profile file is read, so an empty store sends Init on to make the
    // default player.
    if (g_switches.newProfile) {
        return !profiles.empty();
    }
    for (const auto& [folder, path] : profileFiles) {
        CProfile profile;
        if (profile.LoadProfile(path)) {
            // The key is the loaded profile's own name, not the folder's: when two files carry the
            // same name, the one later in folder order stays.
            GetOrAddProfile(profile.name) = profile;
        } else if (!folder.empty()) {
            // Left out of Players, the player would meet the first-run name dialog as new.
            NoteDamagedProfile(folder);
        }
    }
    return !profiles.empty();
}

CProfile* CProfileManager::GetCurrentProfile() {
    // The cached pointer stays good as long as its entry does, since a std::map does not move
    // entries when others are added or erased.
    if (cachedProfile != nullptr || profiles.empty()) {
        return cachedProfile;
    }
    // A name no longer in the store, such as a deleted player's, gives way to the first entry, and
    // currentName follows it.
    auto found = currentName.empty() ? profiles.end() : profiles.find(currentName);
    if (found == profiles.end()) {
        found = profiles.begin();
        currentName = found->first;
    }
    cachedProfile = &found->second;
    return cachedProfile;
}

CProfile* CProfileManager::FindProfile(const std::wstring& name) {
    const auto found = profiles.find(name);
    return found != profiles.end() ? &found->second : nullptr;
}

CProfile& CProfileManager::GetOrAddProfile(const std::wstring& name) {
    return profiles[name];
}

void CProfileManager::CheckCurrentProfile() {
    if (FindProfile(currentName) == nullptr) {
        currentName.clear();
    }
    cachedProfile = nullptr;
}

void CProfileManager::SelectProfile(const std::wstring& name) {
    // An unknown or empty name leaves nobody current and writes nothing; the next
    // GetCurrentProfile falls back to the first profile.
    currentName.clear();
    cachedProfile = nullptr;
    if (!name.empty() && FindProfile(name) != nullptr) {
        currentName = name;
        SaveOptions();
    }
}

CProfile* CProfileManager::CreateProfile(const std::wstring& name, const std::string& rankTitle, bool* written) {
    cachedProfile = nullptr;
    if (!IsValidNewProfileName(name)) {
        LogUserFile("User data: \"%s\" cannot be a player's name; no profile is made", EncodeUtf8(name).c_str());
        return nullptr;
    }
    CProfile profile;
    const bool saved = profile.Create(name, rankTitle);
    if (written != nullptr) {
        *written = saved;
    }
    CProfile& stored = GetOrAddProfile(name);
    stored = profile;
    return &stored;
}

bool CProfileManager::ReplaceProfiles(const std::wstring& name, const std::string& rankTitle,
                                      const std::vector<std::wstring>& replaced) {
    bool written = false;
    if (CreateProfile(name, rankTitle, &written) == nullptr) {
        return false;
    }
    SelectProfile(name);
    if (!written) {
        LogUserFile("User data: the new profile \"%s\" is not saved; the profiles it was to replace are kept",
                    EncodeUtf8(name).c_str());
        return false;
    }
    // With the new name "Ann" and "Ann" and "Bob" in replaced, Bob's folder and entry go, while
    // Ann keeps the .prf just written and loses the old .save.
    for (const std::wstring& old : replaced) {
        if (old != name) {
            DeleteProfile(old);
        } else {
            RemovePlayerFile(name, ".save");
        }
    }
    return true;
}

void CProfileManager::DeleteProfile(const std::wstring& name) {
    cachedProfile = nullptr;
    // EraseProfile needs a stored name, so the look-up comes first. currentName may go on naming
    // the deleted player until GetCurrentProfile replaces it.
    if (FindProfile(name) != nullptr) {
        DeleteProfileFolder(name);
        EraseProfile(name);
    }
}

bool CProfileManager::RenameProfile(const std::wstring& oldName, const std::wstring& newName) {
    cachedProfile = nullptr;
    const CProfile* old = FindProfile(oldName);
    if (old == nullptr || FindProfile(newName) != nullptr || !IsValidNewProfileName(newName)) {
        return false;
    }
    CProfile renamed = *old;
    renamed.name = newName;
    // The new .prf comes first: a failure here or in the progress move returns with the old .prf
    // and the old entry still in place.
    if (!renamed.Save()) {
        return false;
    }
    // The progress must have moved before DeleteProfileFolder runs, as that removes everything in
    // the old folder.
    if (!MoveProgressFiles(oldName, newName)) {
        ::unlink(PlayerFile(newName, ".prf")->c_str());
        return false;
    }
    // The current player stays the current one under the new name: left naming the old one,
    // the next look-up made the first player current, so renaming oneself changed players.
    const bool wasCurrent = currentName == oldName;
    DeleteProfileFolder(oldName);
    EraseProfile(oldName);
    GetOrAddProfile(newName) = renamed;
    if (wasCurrent) {
        currentName = newName;
        SaveOptions();
    }
    return true;
}

// The name must be in the store, since found is used without a test. DeleteProfile and
// RenameProfile look it up first and clear cachedProfile, which could point at this entry.
void CProfileManager::EraseProfile(const std::wstring& name) {
    const auto found = profiles.find(name);
    // The frame callback's view of the current player would point into the freed entry.
    if (g_frameProfile == &found->second.settings) {
        g_frameProfile = nullptr;
    }
    profiles.erase(found);
}

ProfileOptions* CProfileManager::CurrentOptions() {
    CProfile* profile = GetCurrentProfile();
    return profile != nullptr ? &profile->settings : nullptr;
}
