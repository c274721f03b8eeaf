#include "scenes/profile_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/text.h"
#include "data/records/globals.h"
#include "os/os.h"
#include "scenes/unsaved_notice.h"
#include "scenes/user_file.h"
#include "scenes/user_log.h"

std::wstring g_appDataFolderCache;

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kStudioFolder[] = L"Quorvane Games";

bool IsSkippedEntry(std::string_view name) {
    return name == "." || name == ".." || name == ".svn";
}

bool IsKeptFile(std::string_view name) {
    return name == "Thumbs.db" || name == "options.cfg";
}

// Only a name ending in ".prf": one holding it anywhere would take "<name>.prf.tmp", a write a
// killed game left unfinished, and read it in place of the whole profile beside it.
bool IsProfileFileName(std::string_view name) {
    constexpr std::string_view kExtension = ".prf";
    return name.size() > kExtension.size() && name.ends_with(kExtension);
}

// A single path component that cannot leave the folder it is put in.
bool IsPlainComponent(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Control characters, separators, and values that are no Unicode character (they would all
// encode alike as U+FFFD and so share a folder).
bool IsForbiddenNameCharacter(wchar_t c) {
    const auto code = static_cast<uint32_t>(c);
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
           code > 0x10FFFF || c == L'/' || c == L'\\' || c == L':';
}

bool DeleteEntry(int folder, const char* name);

// Empties the open folder; it is closed afterwards. Kept files and ".svn" stay.
void DeleteEntries(int folder) {
    DIR* listing = fdopendir(folder);
    if (listing == nullptr) {
        ::close(folder);
        return;
    }
    while (const dirent* entry = readdir(listing)) {
        if (!IsSkippedEntry(entry->d_name)) {
            DeleteEntry(dirfd(listing), entry->d_name);
        }
    }
    closedir(listing);
}

// Sub-folders are emptied and removed; files and symbolic links (whatever they point to)
// are unlinked. True when the entry is gone.
bool DeleteEntry(int folder, const char* name) {
    struct stat info {};
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        return !IsKeptFile(name) && unlinkat(folder, name, 0) == 0;
    }
    const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0) {
        return false;
    }
    DeleteEntries(inner);
    return unlinkat(folder, name, AT_REMOVEDIR) == 0;
}

int DeleteWalk(const std::string& folder) {
    const fs::path path = fs::path(folder).lexically_normal();
    const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
    const std::string leaf = path.filename().string();
    if (!IsPlainComponent(leaf)) {
        return 0;
    }
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        return 0;
    }
    struct stat info {};
    bool removed = false;
    if (fstatat(parentFd, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        removed = S_ISLNK(info.st_mode) ? unlinkat(parentFd, leaf.c_str(), 0) == 0
                                        : S_ISDIR(info.st_mode) && DeleteEntry(parentFd, leaf.c_str());
    }
    ::close(parentFd);
    return removed ? 1 : 0;
}

int CollectWalk(const std::string& folder, const std::wstring* sub, ProfileFileMap* found) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const fs::file_type type = entry.symlink_status(error).type();
        if (IsSkippedEntry(name) || error) {
            continue;
        }
        if (type == fs::file_type::directory && sub == nullptr) {
            const std::wstring inner = DecodeUtf8(name);
            CollectWalk(folder + "/" + name, &inner, found);
        } else if (type == fs::file_type::regular && !IsKeptFile(name) && IsProfileFileName(name) &&
                   found != nullptr) {
            (*found)[sub != nullptr ? *sub : std::wstring()] = folder + "/" + name;
        }
    }
    return 1;
}

// 0 when the folder was made or was there; else why not. With parents, the folder's own
// creation tells the reason.
int MakeFolderError(const std::string& folder, bool withParents) {
    if (withParents && os::CreateFolder(folder)) {
        return 0;
    }
    return ::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

std::wstring GetAppDataFolder(std::wstring* studioFolder) {
    if (!g_appDataFolderCache.empty()) {
        return g_appDataFolderCache;
    }
    const std::string& game =
        g_gameParams.game_tech_name.empty() ? g_gameParams.game_name : g_gameParams.game_tech_name;
    const std::wstring studio = DecodeUtf8(os::AppDataFolder()) + L"/" + kStudioFolder;
    const std::wstring path = studio + L"/" + DecodeUtf8(game);
    if (studioFolder != nullptr) {
        *studioFolder = studio;
        os::CreateFolder(EncodeUtf8(studio));
    }
    if (!os::CreateFolder(EncodeUtf8(path))) {
        LogUserFile("User data: the folder %s cannot be created; profiles and options are not kept",
                    EncodeUtf8(path).c_str());
    }
    g_appDataFolderCache = path;
    return path;
}

std::string ProfilesFolder() {
    return EncodeUtf8(GetAppDataFolder()) + "/Profiles";
}

bool IsValidProfileName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           std::none_of(name.begin(), name.end(), IsForbiddenNameCharacter);
}

bool IsValidNewProfileName(const std::wstring& name) {
    return IsValidProfileName(name) && Utf16Length(name) <= kMaxProfileNameUnits;
}

std::optional<std::string> PlayerFolder(const std::wstring& name) {
    const std::string leaf = EncodeUtf8(name);
    if (!IsValidProfileName(name) || !IsPlainComponent(leaf)) {
        return std::nullopt;
    }
    return ProfilesFolder() + "/" + leaf;
}

void MakePlayerFolderIfMissing(const std::wstring& name) {
    if (const std::optional<std::string> folder = PlayerFolder(name)) {
        if (MakeFolderError(ProfilesFolder(), true) == 0) {
            MakeFolderError(*folder, false);
        }
    }
}

std::optional<std::string> MakePlayerFolder(const std::wstring& name) {
    std::optional<std::string> folder = PlayerFolder(name);
    if (!folder) {
        return std::nullopt;
    }
    int error = MakeFolderError(ProfilesFolder(), true);
    if (error == 0) {
        error = MakeFolderError(*folder, false);
    }
    struct stat info {};
    if (lstat(folder->c_str(), &info) != 0) {
        LogUserFile("User data: the folder %s cannot be made (%s); the profile is not saved", folder->c_str(),
                    std::strerror(error != 0 ? error : errno));
    } else if (!S_ISDIR(info.st_mode)) {
        LogUserFile("User data: %s is not a folder; the profile is not saved", folder->c_str());
    } else {
        NoteUserFileWritten(*folder, true);
        return folder;
    }
    NoteUserFileWritten(*folder, false);
    return std::nullopt;
}

std::optional<std::string> PlayerFile(const std::wstring& name, const char* extension) {
    const std::optional<std::string> folder = PlayerFolder(name);
    if (!folder) {
        return std::nullopt;
    }
    return (fs::path(*folder) / (EncodeUtf8(name) + extension)).string();
}

int WalkProfileFolder(const std::string& folder, const std::wstring* sub, int flags, ProfileFileMap* found) {
    if (folder.empty() || folder.size() >= PATH_MAX) {
        return 0;
    }
    if (flags & kWalkDelete) {
        return DeleteWalk(folder);
    }
    return (flags & kWalkCollect) ? CollectWalk(folder, sub, found) : 0;
}

int DeleteFolderTree(const std::string& folder) {
    return WalkProfileFolder(folder, nullptr, kWalkDelete);
}

void RemovePlayerFile(const std::wstring& name, const char* extension) {
    const std::optional<std::string> folder = PlayerFolder(name);
    if (!folder) {
        return;
    }
    const int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        unlinkat(fd, (EncodeUtf8(name) + extension).c_str(), 0);
        ::close(fd);
    }
}

void DeleteProfileFolder(const std::wstring& name) {
    if (const std::optional<std::string> folder = PlayerFolder(name)) {
        RemovePlayerFile(name, ".prf");
        DeleteFolderTree(*folder);
    }
}

void RemoveUnfinishedWrites() {
    const std::string profiles = ProfilesFolder();
    ::unlink((profiles + "/options.cfg" + kTemporaryFileSuffix).c_str());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(profiles, error)) {
        if (entry.symlink_status(error).type() != fs::file_type::directory || error) {
            continue;
        }
        const std::wstring player = DecodeUtf8(entry.path().filename().string());
        for (const char* file : {".prf", ".level"}) {
            RemovePlayerFile(player, (std::string(file) + kTemporaryFileSuffix).c_str());
        }
        // The progress goes through its own temporary file; a write whose bytes the .save
        // already holds is skipped, and would leave a killed write's one behind for good.
        RemovePlayerFile(player, ".save_rev");
        // A game killed between making a new player's folder and writing its .prf leaves the
        // folder empty; rmdir takes only an empty folder, so nothing of a player goes with it.
        ::rmdir(entry.path().c_str());
    }
}
