// A PNG file's chunk list checked before libpng reads it: libpng allocates a chunk's buffer of
// the length the chunk claims and only then finds the data missing (2 GB for a damaged file of
// 133 bytes), and its own limit on chunk sizes only warns while it reads.
#pragma once

#include <cstddef>

// Whether every chunk from the signature on, to IEND or to the end of the data, claims no more
// bytes than the data holds after its header; when not, *why says so for the log. Fewer bytes
// than a chunk's length and type at the end are left to the decoder, which reports them.
[[nodiscard]] bool PngChunksFit(const void* data, size_t size, const char** why);
