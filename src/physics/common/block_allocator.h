// Small-object allocator of a world: every body, shape, contact and joint lives in blocks of
// 18 size classes cut from 4096-byte chunks, reused through free lists and returned to the
// heap only when the allocator goes.
#pragma once

#include <cstdint>

inline constexpr int32_t b2_chunkSize = 4096;
inline constexpr int32_t b2_maxBlockSize = 4096;
inline constexpr int32_t b2_blockSizes = 18;
inline constexpr int32_t b2_chunkArrayIncrement = 128;

struct b2Chunk;
struct b2Block;

class b2BlockAllocator {
public:
    b2BlockAllocator();
    ~b2BlockAllocator();
    b2BlockAllocator(const b2BlockAllocator&) = delete;
    b2BlockAllocator& operator=(const b2BlockAllocator&) = delete;

    // Null for size 0; sizes above b2_maxBlockSize are not served.
    void* Allocate(int32_t size);
    // Size is the one given to Allocate.
    void Free(void* p, int32_t size);

    // The size of the class that serves a request of this many bytes (1 to b2_maxBlockSize).
    static int32_t ClassSize(int32_t size);
    int32_t ChunkCount() const { return m_chunkCount; }
    int32_t ChunkSpace() const { return m_chunkSpace; }

private:
    void GrowChunkTable();

    b2Chunk* m_chunks;
    int32_t m_chunkCount;
    int32_t m_chunkSpace;
    b2Block* m_freeLists[b2_blockSizes];
};
