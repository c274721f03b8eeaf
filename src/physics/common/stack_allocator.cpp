/*
 * Hands out blocks by advancing an index through a fixed buffer and records each in an entry
 * stack, which Free pops to undo the latest Allocate. Blocks that do not fit come from the heap
 * but still take an entry, so the order of frees covers both kinds.
 */
#include "physics/common/stack_allocator.h"

#include "physics/common/settings.h"

namespace {

// Every block starts aligned for any engine record.
int32_t Aligned(int32_t size) {
    // Rounds up: with an alignment of 16, 20 bytes take 32 and 32 stay 32.
    constexpr int32_t alignment = alignof(std::max_align_t);
    return (size + alignment - 1) / alignment * alignment;
}

}  // namespace

void* b2StackAllocator::Allocate(int32_t size) {
    if (m_entryCount == b2_maxStackEntries) {
        b2Log("stack allocator: more than %d blocks at once", b2_maxStackEntries);
        return nullptr;
    }
    b2StackEntry& entry = m_entries[m_entryCount];
    entry.size = size;
    const int32_t stacked = Aligned(size);
    // A heap block leaves m_index alone, so a smaller request after it can still fit the buffer.
    if (m_index + stacked > b2_stackSize) {
        entry.data = static_cast<char*>(b2Alloc(size));
        entry.usedMalloc = true;
    } else {
        entry.data = m_data + m_index;
        entry.usedMalloc = false;
        m_index += stacked;
    }
    m_allocation += size;
    if (m_allocation > m_maxAllocation) {
        m_maxAllocation = m_allocation;
    }
    ++m_entryCount;
    return entry.data;
}

void b2StackAllocator::Free(void* p) {
    if (m_entryCount == 0) {
        return;
    }
    // The newest entry decides how to free; p itself is used only for heap blocks.
    const b2StackEntry& entry = m_entries[m_entryCount - 1];
    if (entry.usedMalloc) {
        b2Free(p);
    } else {
        m_index -= Aligned(entry.size);
    }
    m_allocation -= entry.size;
    --m_entryCount;
}
