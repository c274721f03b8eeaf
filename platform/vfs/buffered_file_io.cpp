#include "vfs/buffered_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The archive's own stream reads the pack's directory through large blocks; the stream of
// each open entry reads its header through a small one, and its data, asked for in reads
// as large as its block or larger, straight into the reader's buffer. A block comes from
// the heap when first filled and is never cleared: a stream is made for every entry read,
// and clearing a large block each time cost a page fault for each of its pages.
constexpr size_t kDirectoryBlockSize = 64 * 1024;
constexpr size_t kEntryBlockSize = 4 * 1024;

// Streams duplicated for the archive's open files share the descriptor: they read with
// pread, so none moves another's position.
struct SharedFile {
    explicit SharedFile(int descriptor) : fd(descriptor) {}
    SharedFile(const SharedFile&) = delete;
    SharedFile& operator=(const SharedFile&) = delete;
    ~SharedFile() { close(fd); }
    int fd;
};

struct BufferedFile {
    std::shared_ptr<SharedFile> file;
    PHYSFS_uint64 length = 0;
    size_t blockSize = 0;
    PHYSFS_uint64 position = 0;
    PHYSFS_uint64 blockStart = 0;
    size_t blockFill = 0;
    std::unique_ptr<char[]> block;
};

BufferedFile& StateOf(PHYSFS_Io* io) {
    return *static_cast<BufferedFile*>(io->opaque);
}

bool InBlock(const BufferedFile& state) {
    return state.position >= state.blockStart && state.position < state.blockStart + state.blockFill;
}

// False on a read error; an empty block at the end of the file is no error.
bool FillBlock(BufferedFile& state) {
    if (!state.block) {
        state.block = std::make_unique_for_overwrite<char[]>(state.blockSize);
    }
    const ssize_t got =
        pread(state.file->fd, state.block.get(), state.blockSize, static_cast<off_t>(state.position));
    if (got < 0) {
        return false;
    }
    state.blockStart = state.position;
    state.blockFill = static_cast<size_t>(got);
    return true;
}

// Bytes copied from the block, or read past it into out when at least a block is asked for;
// 0 at the end of the file, -1 on a read error.
ssize_t ReadSome(BufferedFile& state, char* out, PHYSFS_uint64 wanted) {
    if (!InBlock(state)) {
        if (wanted >= state.blockSize) {
            return pread(state.file->fd, out, static_cast<size_t>(wanted),
                         static_cast<off_t>(state.position));
        }
        if (!FillBlock(state)) {
            return -1;
        }
        if (state.blockFill == 0) {
            return 0;
        }
    }
    const size_t offset = static_cast<size_t>(state.position - state.blockStart);
    const size_t count = static_cast<size_t>(std::min<PHYSFS_uint64>(wanted, state.blockFill - offset));
    std::memcpy(out, state.block.get() + offset, count);
    return static_cast<ssize_t>(count);
}

PHYSFS_sint64 ReadBuffered(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
    BufferedFile& state = StateOf(io);
    auto* out = static_cast<char*>(buffer);
    PHYSFS_uint64 done = 0;
    while (done < length && state.position < state.length) {
        const ssize_t got =
            ReadSome(state, out + done, std::min(length - done, state.length - state.position));
        if (got < 0) {
            PHYSFS_setErrorCode(PHYSFS_ERR_IO);
            return done > 0 ? static_cast<PHYSFS_sint64>(done) : -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<PHYSFS_uint64>(got);
        state.position += static_cast<PHYSFS_uint64>(got);
    }
    return static_cast<PHYSFS_sint64>(done);
}

PHYSFS_sint64 RefuseWrite(PHYSFS_Io*, const void*, PHYSFS_uint64) {
    PHYSFS_setErrorCode(PHYSFS_ERR_READ_ONLY);
    return -1;
}

int SeekBuffered(PHYSFS_Io* io, PHYSFS_uint64 offset) {
    BufferedFile& state = StateOf(io);
    if (offset > state.length) {
        PHYSFS_setErrorCode(PHYSFS_ERR_PAST_EOF);
        return 0;
    }
    state.position = offset;
    return 1;
}

PHYSFS_sint64 TellBuffered(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(StateOf(io).position);
}

PHYSFS_sint64 LengthBuffered(PHYSFS_Io* io) {
    return static_cast<PHYSFS_sint64>(StateOf(io).length);
}

int FlushNothing(PHYSFS_Io*) {
    return 1;
}

void DestroyBuffered(PHYSFS_Io* io) {
    delete static_cast<BufferedFile*>(io->opaque);
    delete io;
}

PHYSFS_Io* DuplicateBuffered(PHYSFS_Io* io);

PHYSFS_Io* MakeIo(std::shared_ptr<SharedFile> file, PHYSFS_uint64 length, size_t blockSize) {
    auto* state = new BufferedFile{std::move(file), length, blockSize, 0, 0, 0, nullptr};
    return new PHYSFS_Io{0,           state,          ReadBuffered,      RefuseWrite,  SeekBuffered,
                         TellBuffered, LengthBuffered, DuplicateBuffered, FlushNothing, DestroyBuffered};
}

PHYSFS_Io* DuplicateBuffered(PHYSFS_Io* io) {
    const BufferedFile& state = StateOf(io);
    PHYSFS_Io* copy = MakeIo(state.file, state.length, kEntryBlockSize);
    StateOf(copy).position = state.position;
    return copy;
}

}  // namespace

PHYSFS_Io* OpenBufferedFileIo(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    auto file = std::make_shared<SharedFile>(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return nullptr;
    }
    return MakeIo(std::move(file), static_cast<PHYSFS_uint64>(info.st_size), kDirectoryBlockSize);
}
