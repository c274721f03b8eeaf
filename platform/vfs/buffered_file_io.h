// A PhysicsFS stream over a file on the disk that reads it a block at a time: the zip
// archiver reads a pack's directory and each entry's header a few bytes at a time, which
// unbuffered costs a system call each.
#pragma once

#include <physfs.h>

#include <string>

// Null when the file cannot be opened. PhysicsFS destroys the stream (closing the file) when
// it unmounts the archive; a caller whose mount failed destroys it itself.
[[nodiscard]] PHYSFS_Io* OpenBufferedFileIo(const std::string& path);
