#include "scenes/user_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "scenes/unsaved_notice.h"
#include "scenes/user_log.h"
#include "scenes/wide_text.h"

namespace {

constexpr size_t kTextChunk = 4096;
// Counts from 2^31 on are no text of ours; a user file is never near this size either.
constexpr uint32_t kMaxCount = 0x7FFFFFFF;
constexpr std::streamoff kMaxFileSize = 256 << 20;
constexpr size_t kComparePiece = 64 << 10;

bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t step = g_userFileWrite(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return false;
        }
        written += static_cast<size_t>(step);
    }
    return true;
}

// The folder entry of a rename is made durable too; a folder that cannot be synced is no
// failure of the save.
void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + (slash == 0));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the bytes to the temporary file, flushes it and renames it over the path.
bool WriteAndReplace(const std::string& bytes, const std::string& path, const std::string& temporary) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        LogUserFile("User data: %s cannot be written (%s); %s is not saved", temporary.c_str(), std::strerror(errno),
                    path.c_str());
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        LogUserFile("%s could not be written in full (%s); %s is kept as it was", temporary.c_str(),
                    std::strerror(errno), path.c_str());
    } else if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        LogUserFile("%s cannot be replaced (%s); it is kept as it was", path.c_str(), std::strerror(errno));
    } else {
        SyncFolderOf(path);
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

// Whether the file already holds exactly these bytes.
bool FileHolds(const std::string& path, const std::string& bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) != bytes.size()) {
        return false;
    }
    // Compared a piece at a time: a large file is not read into a second buffer of its size.
    std::ifstream file(path, std::ios::binary);
    std::string piece(std::min(bytes.size(), kComparePiece), '\0');
    for (size_t at = 0; at < bytes.size(); at += piece.size()) {
        const size_t size = std::min(piece.size(), bytes.size() - at);
        if (!file.read(piece.data(), static_cast<std::streamsize>(size)) ||
            bytes.compare(at, size, piece.data(), size) != 0) {
            return false;
        }
    }
    return true;
}

// Puts the bytes in the file's place unless it holds them already, and notes the result.
bool WriteUserFile(const std::string& bytes, const std::string& path, const std::string& temporary) {
    const bool written = FileHolds(path, bytes) || WriteAndReplace(bytes, path, temporary);
    NoteUserFileWritten(path, written);
    return written;
}

struct HeldFile {
    std::string path;
    std::string temporary;
    std::string bytes;
};

// The files held while a HeldUserFiles lives (start-up's, on the main thread before any
// other starts); the outermost of nested ones writes them.
std::vector<HeldFile> g_heldFiles;
int g_holders = 0;

void Hold(const std::string& bytes, const std::string& path, const std::string& temporary) {
    const auto held = std::find_if(g_heldFiles.begin(), g_heldFiles.end(),
                                   [&](const HeldFile& file) { return file.path == path; });
    if (held == g_heldFiles.end()) {
        g_heldFiles.push_back({path, temporary, bytes});
    } else {
        held->temporary = temporary;
        held->bytes = bytes;
    }
}

}  // namespace

FileWriteCall g_userFileWrite = ::write;

HeldUserFiles::HeldUserFiles() {
    ++g_holders;
}

HeldUserFiles::~HeldUserFiles() {
    if (--g_holders > 0) {
        return;
    }
    const std::vector<HeldFile> held = std::exchange(g_heldFiles, {});
    for (const HeldFile& file : held) {
        WriteUserFile(file.bytes, file.path, file.temporary);
    }
}

bool UserFileReader::Open(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return false;
    }
    const std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxFileSize) {
        LogUserFile("%s is not a file of the game's size; ignored", path.c_str());
        return false;
    }
    file.seekg(0);
    bytes_.resize(static_cast<size_t>(size));
    position_ = 0;
    return static_cast<bool>(file.read(bytes_.data(), size));
}

bool UserFileReader::ReadText(std::string* text) {
    uint32_t count = 0;
    if (AtEnd()) {
        return true;
    }
    Take(&count, sizeof(count));
    if (count > kMaxCount || count > BytesLeft()) {
        return false;
    }
    for (size_t done = 0; done < count; done += kTextChunk) {
        const size_t size = std::min<size_t>(kTextChunk, count - done);
        const char* chunk = bytes_.data() + position_ + done;
        text->append(chunk, strnlen(chunk, size));
    }
    position_ += count;
    return true;
}

bool UserFileReader::ReadWideText(std::wstring* text) {
    std::string utf8;
    if (!ReadText(&utf8)) {
        return false;
    }
    *text += DecodeUtf8(utf8);
    return true;
}

void UserFileReader::Take(void* target, size_t size) {
    if (bytes_.size() - position_ < size) {
        position_ = bytes_.size();
        return;
    }
    std::memcpy(target, bytes_.data() + position_, size);
    position_ += size;
}

bool UserFileReader::ReadU32(uint32_t* value) {
    Take(value, sizeof(*value));
    return true;
}

bool UserFileReader::ReadI32(int32_t* value) {
    Take(value, sizeof(*value));
    return true;
}

bool UserFileReader::ReadByte(uint8_t* value) {
    Take(value, sizeof(*value));
    return true;
}

bool UserFileReader::ReadCount(uint32_t* count, size_t minElementSize) {
    *count = 0;
    Take(count, sizeof(*count));
    return *count <= kMaxCount && *count <= BytesLeft() / std::max<size_t>(minElementSize, 1);
}

void UserFileWriter::Append(const void* data, size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
}

void UserFileWriter::WriteText(const std::string& text) {
    WriteU32(static_cast<uint32_t>(text.size()));
    bytes_ += text;
}

void UserFileWriter::WriteWideText(const std::wstring& text) {
    WriteText(EncodeUtf8(text));
}

void UserFileWriter::WriteU32(uint32_t value) {
    Append(&value, sizeof(value));
}

void UserFileWriter::WriteI32(int32_t value) {
    Append(&value, sizeof(value));
}

void UserFileWriter::WriteByte(uint8_t value) {
    Append(&value, sizeof(value));
}

// A file that already holds the bytes is left alone: start-up saves the profile it has just
// read or made again, and every durable write waits for the disk twice.
bool UserFileWriter::Commit(const std::string& path, const std::string& temporaryPath) const {
    const std::string temporary = temporaryPath.empty() ? path + kTemporaryFileSuffix : temporaryPath;
    if (g_holders > 0) {
        Hold(bytes_, path, temporary);
        return true;
    }
    return WriteUserFile(bytes_, path, temporary);
}
