#include "vfs/pack_archive.h"

#include <physfs.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "vfs/buffered_file_io.h"
#include "vfs/file_name.h"
#include "vfs/vfs_log.h"
#include "vfs/zip_directory.h"

namespace {

std::mutex g_physfsLock;
unsigned g_nextMount = 0;

const char* LastError() {
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// Only zip archives count as packs: the other formats PhysicsFS knows are more ways in for
// a hostile file and nothing the game uses.
void KeepOnlyZip() {
    std::vector<std::string> others;
    for (const PHYSFS_ArchiveInfo** info = PHYSFS_supportedArchiveTypes(); info && *info; ++info) {
        if (std::strcmp((*info)->extension, "ZIP") != 0) {
            others.emplace_back((*info)->extension);
        }
    }
    for (const std::string& extension : others) {
        PHYSFS_deregisterArchiver(extension.c_str());
    }
}

// PhysicsFS converts every entry's DOS time with mktime while it mounts a pack, and mktime
// looks the zone file up on the disk again at every call unless TZ names the zone: some
// thousand look-ups a pack. TZ is set to the system's own zone file once, on the first
// mount (at start-up, before the game starts a thread that reads the environment).
void NameTheTimeZone() {
    if (std::getenv("TZ") == nullptr) {
        setenv("TZ", ":/etc/localtime", 0);
    }
}

// PhysicsFS is set up once per process and stays up: another user of it in the program may
// have started it already, and it must not be torn down under that user either.
bool StartPhysfs() {
    if (PHYSFS_isInit()) {
        return true;
    }
    if (!PHYSFS_init(nullptr)) {
        VfsLog("cannot start PhysicsFS: %s", LastError());
        return false;
    }
    KeepOnlyZip();
    NameTheTimeZone();
    return true;
}

// A fresh mount point per archive, so that several archives never see each other's files.
std::optional<std::string> NewMountPoint() {
    std::lock_guard lock(g_physfsLock);
    if (!StartPhysfs()) {
        return std::nullopt;
    }
    return "kelmora_pack_" + std::to_string(g_nextMount++);
}

// Each lookup walks PhysicsFS's own tables, so a pack claiming a huge number of entries
// would take minutes to index; the game's pack holds a few thousand at most.
constexpr size_t kMaxEntries = 20000;

bool IsFolderEntry(const std::string& name) {
    return !name.empty() && name.back() == '/';
}

// Only names already in the form reads are looked up in: relative, "/" between plain
// components, no drive, no "..", no "\\" or ":" that another system would read as a path.
bool IsHonestEntryName(const std::string& name) {
    const auto normalised = NormaliseFileName(name);
    return normalised && *normalised == name && name.find(':') == std::string::npos;
}

}  // namespace

PackArchive::PackArchive(std::string source, std::string mountPoint)
    : source_(std::move(source)), mountPoint_(std::move(mountPoint)) {}

PackArchive::~PackArchive() {
    PHYSFS_unmount(source_.c_str());
}

std::unique_ptr<PackArchive> PackArchive::Open(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    // Read and checked before PhysicsFS sees the pack: it takes the counts and sizes the pack
    // claims as they are, and allocates what they say (4 GB for an entry of a damaged 4 KB pack).
    const auto directory = ReadZipDirectory(path);
    if (!directory) {
        VfsLog(
            "the pack %s is damaged or not a zip archive (its directory cannot be read); reading the disk "
            "instead",
            path.c_str());
        return nullptr;
    }
    const auto mountPoint = NewMountPoint();
    if (!mountPoint) {
        return nullptr;
    }
    // PhysicsFS keeps one mount per file: a second one would share, and later lose, it.
    if (PHYSFS_getMountPoint(path.c_str())) {
        VfsLog("the pack %s is open already", path.c_str());
        return nullptr;
    }
    PHYSFS_Io* io = OpenBufferedFileIo(path);
    if (!io) {
        VfsLog("the pack %s cannot be opened; reading the disk instead", path.c_str());
        return nullptr;
    }
    if (!PHYSFS_mountIo(io, path.c_str(), mountPoint->c_str(), 1)) {
        VfsLog("the pack %s is damaged or not a zip archive (%s); reading the disk instead", path.c_str(),
               LastError());
        io->destroy(io);
        return nullptr;
    }
    std::unique_ptr<PackArchive> pack(new PackArchive(path, *mountPoint));
    pack->BuildIndex(*directory);
    return pack;
}

// Entry by entry from the archive's own directory: PhysicsFS cannot list a folder that holds
// one hostile name, which would hide every honest entry beside it.
void PackArchive::BuildIndex(const ZipDirectory& directory) {
    size_t visited = 0;
    for (const ZipEntry& entry : directory.entries) {
        const std::string& name = entry.name;
        if (++visited > kMaxEntries) {
            VfsLog("the pack holds more than %zu entries; the rest are ignored", kMaxEntries);
            break;
        }
        if (IsFolderEntry(name)) {
            continue;
        }
        if (!IsHonestEntryName(name)) {
            VfsLog("ignored the pack entry \"%s\"", name.c_str());
            continue;
        }
        if (!EntryFitsTheArchive(entry, directory)) {
            VfsLog("ignored the damaged pack entry %s: its sizes do not fit the pack, or it is a link",
                   name.c_str());
            continue;
        }
        PHYSFS_Stat info;
        if (!PHYSFS_stat((mountPoint_ + "/" + name).c_str(), &info) || info.filetype != PHYSFS_FILETYPE_REGULAR) {
            VfsLog("ignored the damaged pack entry %s: %s", name.c_str(), LastError());
            continue;
        }
        index_.emplace(FoldCase(name), name);
    }
}

std::optional<FileData> PackArchive::Read(const std::string& normalised) const {
    const auto entry = index_.find(FoldCase(normalised));
    if (entry == index_.end()) {
        return std::nullopt;
    }
    PHYSFS_File* file = PHYSFS_openRead((mountPoint_ + "/" + entry->second).c_str());
    if (!file) {
        VfsLog("cannot open %s in the pack: %s", entry->second.c_str(), LastError());
        return std::nullopt;
    }
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    std::optional<FileData> data;
    if (length < 0 || static_cast<uint64_t>(length) > kMaxFileSize) {
        VfsLog("%s in the pack has an unusable size", entry->second.c_str());
    } else {
        data.emplace(static_cast<size_t>(length) + 1, 0);
        if (PHYSFS_readBytes(file, data->data(), static_cast<PHYSFS_uint64>(length)) != length) {
            VfsLog("%s in the pack is damaged: %s", entry->second.c_str(), LastError());
            data.reset();
        }
    }
    PHYSFS_close(file);
    return data;
}

std::vector<std::string> PackArchive::Names() const {
    std::vector<std::string> names;
    names.reserve(index_.size());
    for (const auto& [folded, name] : index_) {
        names.push_back(name);
    }
    return names;
}
