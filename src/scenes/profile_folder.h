// The user-data folder of the game and the folder "Profiles" in it: one folder per player,
// named like the player, with the player's ".prf" and ".save" (and a ".save.damaged" the game
// could not read).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "scenes/wide_text.h"

// The game folder once built; empty until then. Never changes once set.
extern std::wstring g_appDataFolderCache;

// The per-user game folder: $XDG_DATA_HOME (else ~/.local/share), the studio folder
// "Quorvane Games" and the game's folder (game_tech_name, else game_name). Built and created
// once; the studio folder is given out (and created) when asked for.
std::wstring GetAppDataFolder(std::wstring* studioFolder = nullptr);

// The folder "Profiles" of the game folder, as a file-system path.
[[nodiscard]] std::string ProfilesFolder();

// Player names become folder and file names: none may be empty, "." or "..", or hold a path
// separator, ":", NUL or a control character.
[[nodiscard]] bool IsValidProfileName(const std::wstring& name);
// New names (create, rename) are also at most this many UTF-16 units long.
inline constexpr size_t kMaxProfileNameUnits = 64;
[[nodiscard]] bool IsValidNewProfileName(const std::wstring& name);

// The player's folder inside "Profiles"; none for a name that is not valid.
[[nodiscard]] std::optional<std::string> PlayerFolder(const std::wstring& name);
// Creates "Profiles" and the player's folder; none for a name that is not valid or when the
// folder is anything but a real folder (nothing is written through a symbolic link).
[[nodiscard]] std::optional<std::string> MakePlayerFolder(const std::wstring& name);
// The same folders for a reader, which has nothing to lose: made when missing, without a word
// when they cannot be.
void MakePlayerFolderIfMissing(const std::wstring& name);
// A progress file the game could not read, kept beside the player's ".save" so that no save
// replaces it.
inline constexpr char kDamagedSaveExtension[] = ".save.damaged";

// A file of the player's folder named after the player: "<folder>/<name><extension>".
[[nodiscard]] std::optional<std::string> PlayerFile(const std::wstring& name, const char* extension);

inline constexpr int kWalkDelete = 2;
inline constexpr int kWalkCollect = 4;
// Folder name under "Profiles" -> path of the ".prf" found in it.
using ProfileFileMap = std::map<std::wstring, std::string, Utf16Less>;

// Collect (kWalkCollect): every "<folder>/<entry>/<file>.prf" one level down goes into
// found under the entry's name ("" for a ".prf" in the folder itself). Delete (kWalkDelete):
// the folder and everything in it is removed; symbolic links are removed, never followed.
// ".", ".." and ".svn" are skipped, and "Thumbs.db" and "options.cfg" are left alone.
// 1 when the walk (or in delete mode the removal of the folder) succeeded, else 0.
int WalkProfileFolder(const std::string& folder, const std::wstring* sub, int flags,
                      ProfileFileMap* found = nullptr);
int DeleteFolderTree(const std::string& folder);
// Removes "<folder>/<name><extension>" of the player's folder, never through a symbolic link;
// nothing for a name that is not valid.
void RemovePlayerFile(const std::wstring& name, const char* extension);
// Removes the player's folder in "Profiles" with everything in it; nothing for a name that
// is not valid. The ".prf" goes first, in one step: a deletion cut short leaves no profile
// behind without the rest of its files.
void DeleteProfileFolder(const std::wstring& name);
// A game killed between a user file's temporary write and its rename leaves the temporary
// file behind, never read again. Removes those of the files the game writes so: the options'
// "options.cfg.tmp" and each player folder's "<name>.prf.tmp", "<name>.level.tmp" and
// "<name>.save_rev"; nothing else, and never through a symbolic link.
void RemoveUnfinishedWrites();
