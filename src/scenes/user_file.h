// The player's binary files ("options.cfg", ".prf", ".save"): little-endian numbers without
// tags, and texts as a uint32 byte count followed by the bytes without a terminator.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// Reads a whole file, then its fields in order. A field at the end of the file reads as
// nothing and leaves its target as it was; only a failed read reports false: a file that
// cannot be read, or a text count the rest of the file cannot hold.
class UserFileReader {
public:
    UserFileReader() = default;
    explicit UserFileReader(std::string bytes) : bytes_(std::move(bytes)) {}

    // False when the file cannot be opened or read, or is too large for a user file.
    bool Open(const std::string& path);

    // Texts are appended to the target. The bytes are taken in chunks of 4096, each up to
    // its first zero byte, and decoded only once gathered.
    bool ReadText(std::string* text);
    bool ReadWideText(std::wstring* text);
    bool ReadU32(uint32_t* value);
    bool ReadI32(int32_t* value);
    bool ReadByte(uint8_t* value);
    // A list's element count: 0 at the end of the file. A count the rest of the file cannot
    // hold, each element taking at least minElementSize bytes, is a failed read, so nothing
    // is allocated for it.
    bool ReadCount(uint32_t* count, size_t minElementSize);

    [[nodiscard]] bool AtEnd() const { return position_ >= bytes_.size(); }
    [[nodiscard]] size_t BytesLeft() const { return bytes_.size() - position_; }

private:
    // Copies size bytes when they are all there; otherwise the rest is skipped.
    void Take(void* target, size_t size);

    std::string bytes_;
    size_t position_ = 0;
};

// What Commit adds to a file's path for its temporary file when given none.
inline constexpr char kTemporaryFileSuffix[] = ".tmp";

// Counts the bytes the same writes would give, without keeping them.
class UserFileSizer {
public:
    void WriteText(const std::string& text) { bytes_ += sizeof(uint32_t) + text.size(); }
    void WriteU32(uint32_t) { bytes_ += sizeof(uint32_t); }
    void WriteI32(int32_t) { bytes_ += sizeof(int32_t); }
    void WriteByte(uint8_t) { bytes_ += 1; }

    [[nodiscard]] size_t Bytes() const { return bytes_; }

private:
    size_t bytes_ = 0;
};

// Gathers the fields in memory; Commit puts them in the file's place in one step.
class UserFileWriter {
public:
    UserFileWriter() = default;
    // Gathers into the given buffer's memory (emptied first); TakeBuffer hands it back, so a
    // caller that writes a large file often faults its pages in once.
    explicit UserFileWriter(std::string&& buffer) : bytes_(std::move(buffer)) { bytes_.clear(); }
    [[nodiscard]] std::string TakeBuffer() { return std::move(bytes_); }

    void WriteText(const std::string& text);
    void WriteWideText(const std::wstring& text);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value);
    void WriteByte(uint8_t value);

    [[nodiscard]] const std::string& Bytes() const { return bytes_; }
    // Room for a file of this size, so that a large file is gathered without copying it again
    // each time the buffer grows.
    void Reserve(size_t bytes) { bytes_.reserve(bytes); }

    // Writes the temporary file (default: the path with ".tmp"), flushes it to the disk and
    // renames it over the path, so the old file stays whole until the new one is complete.
    // False, with a log line and the temporary file removed, when any step fails.
    bool Commit(const std::string& path, const std::string& temporaryPath = {}) const;

private:
    void Append(const void* data, size_t size);

    std::string bytes_;
};

// While one lives, Commit keeps each file's last bytes instead of writing them, and they are
// written, each file once, when it ends, in the order the files were first committed. Start-up
// holds one from the profile store's start to the choice of the window mode: a first launch
// makes the profile and changes it again before the first frame, and every durable write
// waits for the disk twice. A write that fails then is logged and noted as Commit's would be.
class HeldUserFiles {
public:
    HeldUserFiles();
    ~HeldUserFiles();
    HeldUserFiles(const HeldUserFiles&) = delete;
    HeldUserFiles& operator=(const HeldUserFiles&) = delete;
};

// The system call Commit writes the bytes with; a test puts in one that fails part-way.
using FileWriteCall = ssize_t (*)(int fd, const void* data, size_t size);
extern FileWriteCall g_userFileWrite;

// Why a user file is refused when a text count runs beyond its bytes, for the log.
inline constexpr char kTextPastTheEnd[] = "a text runs past the end of the file";

// The version text every user file starts with; a file with another is ignored.
inline constexpr char kUserFileVersion[] = "2.0.3";
