/*
 * Exercises the physics memory helpers and a few edge cases of the vector math. The block
 * allocator rounds a request up to a size class and cuts blocks from chunks, while the stack
 * allocator serves nested requests and turns to the heap when its own space is used up. Counters
 * such as ChunkCount and b2_byteCount show which path a request took.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "physics/common/block_allocator.h"
#include "physics/common/settings.h"
#include "physics/common/stack_allocator.h"
#include "physics/types/math.h"

namespace {

TEST(BlockAllocatorTest, RequestsGoToTheSmallestClassThatHoldsThem) {
    const struct {
        int32_t size;
        int32_t classSize;
    } cases[] = {{1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 64}, {641, 1024}, {3180, 4096}, {4096, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(b2BlockAllocator::ClassSize(c.size), c.classSize);
    }
}

TEST(BlockAllocatorTest, BlocksOfOneClassShareAChunkAndComeBackThroughTheFreeList) {
    b2BlockAllocator allocator;
    // A request for zero bytes yields null, and the matching Free of null must be accepted.
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    allocator.Free(nullptr, 0);

    // Both 17 and 32 round up to the 32-byte class, hence the distance of 32 below.
    auto* a = static_cast<char*>(allocator.Allocate(17));
    auto* b = static_cast<char*>(allocator.Allocate(32));
    EXPECT_EQ(b - a, 32);  // neighbours in the chunk, in address order
    EXPECT_EQ(allocator.ChunkCount(), 1);
    // The size passed to Free leads to the same class, so the request for 20 bytes gets this block
    // back.
    allocator.Free(a, 17);
    EXPECT_EQ(allocator.Allocate(20), a);
    EXPECT_EQ(allocator.ChunkCount(), 1);
}

TEST(BlockAllocatorTest, TheLargestClassGivesOneBlockPerChunk) {
    b2BlockAllocator allocator;
    void* first = allocator.Allocate(3180);
    void* second = allocator.Allocate(3180);
    EXPECT_NE(first, second);
    EXPECT_EQ(allocator.ChunkCount(), 2);
}

TEST(BlockAllocatorTest, TheChunkTableGrowsWithoutLosingChunks) {
    b2BlockAllocator allocator;
    std::vector<int*> blocks;
    // With one 4096-byte block per chunk, 129 requests need 129 chunks, one more than 128, and the
    // table has to grow. The number written into each block shows that its memory survived this.
    for (int i = 0; i < 129; ++i) {
        auto* block = static_cast<int*>(allocator.Allocate(4096));
        *block = i;
        blocks.push_back(block);
    }
    EXPECT_EQ(allocator.ChunkCount(), 129);
    EXPECT_EQ(allocator.ChunkSpace(), 256);
    for (int i = 0; i < 129; ++i) {
        EXPECT_EQ(*blocks[i], i);
    }
}

TEST(StackAllocatorTest, PastItsSizeTheStackTakesTheHeapAndGivesItBack) {
    auto stack = std::make_unique<b2StackAllocator>();
    void* small = stack->Allocate(100000);
    const int32_t index = stack->Index();
    // Taken after the first request, so the later difference belongs to the large block alone.
    const int64_t heapBefore = b2_byteCount;
    void* large = stack->Allocate(5000);
    EXPECT_EQ(stack->Index(), index);
    EXPECT_GT(b2_byteCount, heapBefore);
    EXPECT_EQ(stack->Allocation(), 105000);
    // Blocks go back in the reverse order of their allocation. The peak stays at 100000 + 5000
    // after both are gone.
    stack->Free(large);
    EXPECT_EQ(b2_byteCount, heapBefore);
    EXPECT_EQ(stack->Index(), index);
    stack->Free(small);
    EXPECT_EQ(stack->Index(), 0);
    EXPECT_EQ(stack->Allocation(), 0);
    EXPECT_EQ(stack->MaxAllocation(), 105000);
    EXPECT_EQ(stack->EntryCount(), 0);
}

TEST(VectorMathTest, EdgeValues) {
    b2Vec2 zero;
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero, (b2Vec2{0, 0}));
    b2Vec2 v{3, 4};
    EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(b2Clamp(5.0f, 0.0f, 4.0f), 4.0f);
    EXPECT_EQ(b2Clamp(-1.0f, 0.0f, 4.0f), 0.0f);
    EXPECT_FALSE((b2Vec2{NAN, 0}).IsValid());
    EXPECT_FALSE((b2AABB{{1, 0}, {0, 1}}).IsValid());

    // The system is 2x + y = 3 and x + 3y = 4. Its determinant is 5, which gives x = (9 - 4) / 5 =
    // 1 and y = (8 - 3) / 5 = 1.
    b2Mat22 m{{2, 1}, {1, 3}};
    const b2Vec2 x = m.Solve({3, 4});
    EXPECT_FLOAT_EQ(2 * x.x + 1 * x.y, 3.0f);
    EXPECT_FLOAT_EQ(1 * x.x + 3 * x.y, 4.0f);
    const b2Mat22 identity = b2Mul(m, m.Invert());
    EXPECT_NEAR(identity.clmn1.x, 1.0f, 1e-6f);
    EXPECT_NEAR(identity.clmn2.x, 0.0f, 1e-6f);
}

}  // namespace
