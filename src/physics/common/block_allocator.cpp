/*
 * Requests are rounded up to a size class through a lookup table and served from that class's free
 * list. When the list is empty, a new chunk is cut into blocks of that class, and the chunk table
 * remembers it for the destructor. Freed blocks return to the list their size selects, never to
 * the heap.
 */
#include "physics/common/block_allocator.h"

#include <cstring>

#include "physics/common/settings.h"

struct b2Chunk {
    int32_t blockSize;
    b2Block* blocks;
};

// Overlays the first bytes of a free block, so the list needs no memory of its own; the smallest
// class has room for the pointer.
struct b2Block {
    b2Block* next;
};

namespace {

constexpr int32_t kBlockSizes[b2_blockSizes] = {16,  32,  64,  96,  128, 160,  192,  224,  256,
                                                320, 384, 448, 512, 640, 1024, 2048, 3072, 4096};

// Size - 1 to the index of the smallest class that holds it; built by the first allocator.
uint8_t s_blockSizeLookup[b2_maxBlockSize];
bool s_blockSizeLookupInitialized = false;

// Sizes rise by one, so a single step of the index is enough: 16 stays in class 0, while 17
// exceeds 16 and moves to class 1, the 32-byte blocks.
void BuildLookup() {
    int32_t index = 0;
    for (int32_t size = 1; size <= b2_maxBlockSize; ++size) {
        if (size > kBlockSizes[index]) {
            ++index;
        }
        s_blockSizeLookup[size - 1] = static_cast<uint8_t>(index);
    }
    s_blockSizeLookupInitialized = true;
}

}  // namespace

b2BlockAllocator::b2BlockAllocator() : m_chunkCount(0), m_chunkSpace(b2_chunkArrayIncrement), m_freeLists() {
    const int32_t bytes = m_chunkSpace * static_cast<int32_t>(sizeof(b2Chunk));
    m_chunks = static_cast<b2Chunk*>(b2Alloc(bytes));
    std::memset(m_chunks, 0, static_cast<size_t>(bytes));
    if (!s_blockSizeLookupInitialized) {
        BuildLookup();
    }
}

// Releases whole chunks without running destructors, so objects still in blocks must be destroyed
// beforehand.
b2BlockAllocator::~b2BlockAllocator() {
    for (int32_t i = 0; i < m_chunkCount; ++i) {
        b2Free(m_chunks[i].blocks);
    }
    b2Free(m_chunks);
}

int32_t b2BlockAllocator::ClassSize(int32_t size) {
    if (!s_blockSizeLookupInitialized) {
        BuildLookup();
    }
    return kBlockSizes[s_blockSizeLookup[size - 1]];
}

// Only the table of chunk records moves; the blocks stay where they are, so pointers handed out
// remain valid.
void b2BlockAllocator::GrowChunkTable() {
    b2Chunk* old = m_chunks;
    m_chunkSpace += b2_chunkArrayIncrement;
    const int32_t bytes = m_chunkSpace * static_cast<int32_t>(sizeof(b2Chunk));
    m_chunks = static_cast<b2Chunk*>(b2Alloc(bytes));
    std::memcpy(m_chunks, old, static_cast<size_t>(m_chunkCount) * sizeof(b2Chunk));
    std::memset(m_chunks + m_chunkCount, 0, b2_chunkArrayIncrement * sizeof(b2Chunk));
    b2Free(old);
}

void* b2BlockAllocator::Allocate(int32_t size) {
    if (size <= 0 || size > b2_maxBlockSize) {
        return nullptr;
    }
    const int32_t index = s_blockSizeLookup[size - 1];
    if (b2Block* block = m_freeLists[index]) {
        m_freeLists[index] = block->next;
        return block;
    }
    if (m_chunkCount == m_chunkSpace) {
        GrowChunkTable();
    }
    b2Chunk& chunk = m_chunks[m_chunkCount++];
    chunk.blocks = static_cast<b2Block*>(b2Alloc(b2_chunkSize));
    chunk.blockSize = kBlockSizes[index];
    // Rounds down: the 96-byte class gets 42 blocks, and the last 64 bytes of the chunk stay
    // unused.
    const int32_t blockCount = b2_chunkSize / chunk.blockSize;
    auto* bytes = reinterpret_cast<unsigned char*>(chunk.blocks);
    for (int32_t i = 0; i < blockCount; ++i) {
        auto* block = reinterpret_cast<b2Block*>(bytes + i * chunk.blockSize);
        block->next =
            i + 1 < blockCount ? reinterpret_cast<b2Block*>(bytes + (i + 1) * chunk.blockSize) : nullptr;
    }
    // The first block goes to the caller and the rest become the list, which was empty here.
    m_freeLists[index] = chunk.blocks->next;
    return chunk.blocks;
}

// The size alone picks the list, so one from another class would later hand this block out as the
// wrong size.
void b2BlockAllocator::Free(void* p, int32_t size) {
    if (size <= 0 || size > b2_maxBlockSize || p == nullptr) {
        return;
    }
    const int32_t index = s_blockSizeLookup[size - 1];
    auto* block = static_cast<b2Block*>(p);
    block->next = m_freeLists[index];
    m_freeLists[index] = block;
}
