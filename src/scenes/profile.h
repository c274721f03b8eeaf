// One player: name, rank title, options and score, kept in "<name>/<name>.prf" in the folder
// "Profiles" of the user-data folder.
#pragma once

#include <cstdint>
#include <string>

#include "core/profile_settings.h"
#include "scenes/profile_progress.h"

class CPhysicsLevel;
struct TGame;
struct TLocation;
struct TSubLocation;

// The player's options. custom_cursor and wide_screen come from ProfileOptions, which the
// core reads through g_profileSettings.
struct TProfileSettings : ProfileOptions {
    uint8_t fullScreen = 0;
    uint8_t relaxMode = 0;
    uint8_t playBack = 0;
    int32_t puzzleSetting = 0;  // the jigsaw's piece-shape mode, 0..3
    uint8_t puzzleOptionA = 1;
    uint8_t puzzleOptionB = 1;
    uint8_t puzzleOptionC = 1;
    uint8_t extraFlag = 1;
    uint8_t gameMode = 0;  // match-3 mode, 0..2
    uint8_t inventoryOption = 0;
    int32_t playMode = 0;  // 0 casual, 1 expert, 2 no assistance
    uint8_t assistFlag1 = 1;
    uint8_t assistFlag2 = 1;
    uint8_t assistFlag3 = 1;
    uint8_t assistFlag4 = 1;
    uint8_t assistFlag5 = 1;
};

class CProfile {
public:
    // False for an invalid or over-long name, with nothing changed; else names the profile,
    // takes the game's default options and writes it, and is false when it cannot be written.
    bool Create(const std::wstring& newName, const std::string& newRankTitle);
    // Writes the ".prf", then "options.cfg". False when the ".prf" cannot be written.
    bool Save();
    // Reads a ".prf" of version "2.0.3"; on success the title follows the score and the file
    // is written again in the current form.
    bool LoadProfile(const std::string& path);
    // The title of the highest rank the total score reaches; kept when none is reached.
    void UpdateRankTitle();

    // fullScreen, customCursor and wideScreen from the game parameters.
    void SetDefaultOptions();
    // The master volumes to the playing channels, and the cursor kind.
    void ApplySettings();
    void SetSettings(const TProfileSettings& newSettings);
    void SetMusicVolume(int volume);
    void SetSoundVolume(int volume);

    // Writes the progress to "<name>.save" or reads it from there. Writing: nothing in free
    // play; the file is replaced whole or not at all; the rank title and the ".prf" follow
    // the score either way; true only when the file was replaced. Reading: false for a
    // missing file, another version, or a count or text the file cannot hold, and then the
    // progress is left as it was (a file that is there but cannot be read is kept as
    // "<name>.save.damaged" and the player told); a file that ends early reads the rest as zero.
    bool SerializeProgress(bool writing);
    bool SaveProgress();
    bool LoadProgress();

    // Captures the state of the sub-location whose game is left into the progress (the game
    // that owns the location's global objects first) and, unless noSave, writes the progress.
    void StoreLocationState(const TLocation& location, const TSubLocation* subLocation, const TGame* game,
                            bool withSceneState, bool noSave);
    // The key of the game's state texts in its sub-location's record: the game it returns to
    // when it is a view of that game's scene, else its own number, so that no game is handed
    // another game's state.
    [[nodiscard]] static int32_t StateTextKey(const TSubLocation& subLocation, const TGame& game);
    // One of the item in the current location's main list; true when none is left.
    bool RemoveLocationItem(const std::string& itemName);

    // Only in hidden-object play: the total score and, with a level name, the physics
    // world's scene text, in "<name>.level" (never over the progress file).
    bool SaveLevelState(const std::string* levelName);
    // No physics level is ever read back.
    [[nodiscard]] CPhysicsLevel* GetSavedPhysicsLevel() const;

    std::wstring name;
    std::string rankTitle;  // in the ANSI code page
    TProfileSettings settings;
    int32_t totalScore = 0;
    TProfileProgress progress;

private:
    bool WriteProgress();
    bool ReadProgress();
    void SetAsideDamagedProgress(const std::string& path, const char* reason) const;
};

// Out-of-range modes and indices of a damaged file are put back to their defaults.
void SanitizeSettings(TProfileSettings* settings);
