// Per-step scratch memory of a world: strictly last-in first-out blocks from a fixed
// 102,400-byte stack, from the heap once the stack is full.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int32_t b2_stackSize = 100 * 1024;
inline constexpr int32_t b2_maxStackEntries = 32;

struct b2StackEntry {
    char* data;
    int32_t size;
    bool usedMalloc;
};

class b2StackAllocator {
public:
    b2StackAllocator() = default;
    b2StackAllocator(const b2StackAllocator&) = delete;
    b2StackAllocator& operator=(const b2StackAllocator&) = delete;

    void* Allocate(int32_t size);
    // Frees the last block handed out; p is that block.
    void Free(void* p);

    int32_t Index() const { return m_index; }
    int32_t Allocation() const { return m_allocation; }
    int32_t MaxAllocation() const { return m_maxAllocation; }
    int32_t EntryCount() const { return m_entryCount; }

private:
    alignas(std::max_align_t) char m_data[b2_stackSize];
    int32_t m_index = 0;
    int32_t m_allocation = 0;
    int32_t m_maxAllocation = 0;
    b2StackEntry m_entries[b2_maxStackEntries];
    int32_t m_entryCount = 0;
};
