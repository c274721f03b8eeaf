/*
 * Finds and reads files below one root folder, ignoring the case of ASCII letters. Read passes a
 * normalised name to Find, which walks it component by component, resolves symbolic links and
 * checks that the result is still under the root. ReadWhole then loads that resolved path.
 * Failures come back as an empty optional, and filesystem calls report through error codes.
 */
#include "vfs/disk_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "vfs/file_name.h"
#include "vfs/vfs_log.h"

namespace fs = std::filesystem;

namespace {

// The entry of folder named like component: the exact name when it exists, else the first
// (in name order) that differs only in case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& component) {
    std::error_code error;
    if (fs::exists(folder / component, error)) {
        return folder / component;
    }
    // Only reached without an exact match. Taking the smallest name makes the choice independent
    // of directory order: for "a.txt", "A.TXT" wins over "A.txt". A folder that cannot be listed
    // yields no match.
    const std::string wanted = FoldCase(component);
    std::optional<std::string> match;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (FoldCase(name) == wanted && (!match || name < *match)) {
            match = name;
        }
    }
    if (!match) {
        return std::nullopt;
    }
    return folder / *match;
}

bool IsInside(const fs::path& path, const fs::path& root) {
    // Compares whole components, so "/game2/x" is not inside "/game" as a plain text prefix would
    // suggest. The root itself does not count as inside.
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end() && pathAt != path.end();
}

// Closes a descriptor when the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
};

std::optional<FileData> ReadWhole(const fs::path& path) {
    const Descriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    // The checks use the open descriptor, so they describe the very file that is read below.
    if (file.fd < 0 || fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    if (static_cast<uint64_t>(info.st_size) > kMaxFileSize) {
        VfsLog("%s is too large to read", path.c_str());
        return std::nullopt;
    }
    FileData data(static_cast<size_t>(info.st_size) + 1, 0);
    size_t done = 0;
    // A read may return fewer bytes than asked, hence the loop. For a 5-byte file data holds 6,
    // and the loop stops at 5 to keep the last zero. An empty file skips it and gives just that
    // zero; a file that shrinks meanwhile counts as a failure.
    while (done + 1 < data.size()) {
        const ssize_t got = read(file.fd, data.data() + done, data.size() - 1 - done);
        if (got <= 0) {
            VfsLog("cannot read %s", path.c_str());
            return std::nullopt;
        }
        done += static_cast<size_t>(got);
    }
    return data;
}

}  // namespace

DiskFolder::DiskFolder(const fs::path& root) {
    std::error_code error;
    // Links in the root are resolved here because Find compares it with a fully resolved path;
    // otherwise a root reached through a link would contain nothing.
    root_ = fs::weakly_canonical(fs::absolute(root, error), error);
}

std::optional<fs::path> DiskFolder::Find(const std::string& normalised) const {
    fs::path path = root_;
    for (const std::string& component : SplitFileName(normalised)) {
        auto entry = FindEntry(path, component);
        if (!entry) {
            return std::nullopt;
        }
        path = std::move(*entry);
    }
    std::error_code error;
    // Must come before the inside check, since a link under the root can point anywhere.
    const fs::path real = fs::canonical(path, error);
    if (error) {
        return std::nullopt;
    }
    if (!IsInside(real, root_)) {
        VfsLog("refused %s: it leads outside the game folder", normalised.c_str());
        return std::nullopt;
    }
    if (!fs::is_regular_file(real, error)) {
        return std::nullopt;
    }
    return real;
}

std::optional<FileData> DiskFolder::Read(const std::string& normalised) const {
    const auto path = Find(normalised);
    if (!path) {
        return std::nullopt;
    }
    return ReadWhole(*path);
}
