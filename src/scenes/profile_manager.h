// The player profiles: the store of every profile, the current one, the rank table and
// "options.cfg" with the last player and the two master volumes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/profile_settings.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/wide_text.h"

struct TRank {
    std::string Name;  // in the ANSI code page
    int32_t MinScores = 0;
};

// Start-up flags. First run: there was no "options.cfg".
extern bool g_firstRun;
// No profile was loaded at start-up on a later run; the main menu offers a new one.
extern bool g_profilesMissing;
// No profile was loaded at start-up and the default one was made.
extern bool g_defaultProfileCreated;
// Set by the main menu: ApplySettings resumes the music channels until a sound is loaded.
extern bool g_resumeMusicOnApply;

// The master volumes musicVolume and soundVolume come from ProfileSettings; the store puts
// itself in g_profileSettings, so the core's mouse, cursor and sound read the profiles.
class CProfileManager final : public ProfileSettings {
public:
    using ProfileMap = std::map<std::wstring, CProfile, Utf16Less>;

    CProfileManager();
    ~CProfileManager();

    // Start-up: folders, ranks, volumes, the stored profiles and the current one, or the
    // default profile when there is none.
    void Init();
    [[nodiscard]] bool HasOptionsFile() const;
    // Nothing without a current name.
    bool SaveOptions();
    // The last player's name (empty when the file is missing, of another version or
    // damaged); the volumes are read into this store.
    std::wstring LoadOptions();
    // The rank table from "Ranks"/"Rank" with "Name" and "MinScores", by MinScores.
    bool LoadRanks(const char* fileName);
    // Every collected ".prf" into the store; true when it holds a profile.
    bool LoadAllProfiles();

    // The current profile: the remembered one, else the one with the smallest name; null
    // while there is none.
    CProfile* GetCurrentProfile();
    [[nodiscard]] CProfile* FindProfile(const std::wstring& name);
    CProfile& GetOrAddProfile(const std::wstring& name);
    void CheckCurrentProfile();
    void SelectProfile(const std::wstring& name);
    // The stored profile, or null for an invalid name. Does not change the current name. A
    // profile whose file cannot be written is still stored, for this run; written tells.
    CProfile* CreateProfile(const std::wstring& name, const std::string& rankTitle, bool* written = nullptr);
    // Creates the profile and makes it current; only once its file is written are the
    // replaced profiles deleted (one of the same name is written over, its progress dropped),
    // so no moment is without a profile on disk. False, with every replaced profile kept, for
    // an invalid name or a file that cannot be written.
    bool ReplaceProfiles(const std::wstring& name, const std::string& rankTitle,
                         const std::vector<std::wstring>& replaced);
    void DeleteProfile(const std::wstring& name);
    // Moves the profile with its folder and progress; false when the new name is taken or
    // invalid, the old one is unknown, or the new files cannot be written.
    bool RenameProfile(const std::wstring& oldName, const std::wstring& newName);

    [[nodiscard]] ProfileOptions* CurrentOptions() override;

    std::vector<TRank> ranks;
    ProfileFileMap profileFiles;
    ProfileMap profiles;
    std::wstring currentName;
    CProfile* cachedProfile = nullptr;  // the answer of the last GetCurrentProfile

private:
    // Takes a stored profile out of the store.
    void EraseProfile(const std::wstring& name);
};

// Built before start-up; lives for the whole run.
extern CProfileManager g_profileManager;
