/*
 * Checks which overlapping pairs the broad phase reports, and when. Creating or destroying a proxy
 * reports its pairs at once, while moves are collected until Commit and then reported by their net
 * result. The callback records these reports under the small integers that serve as user data, so
 * tests compare plain number pairs. The last tests fill the tables for proxies and pairs to their
 * limits.
 */
#include "physics/collision/broad_phase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>;

// Proxy user data are ints; each report names the pair by those, smaller first.
class RecordingCallback : public b2PairCallback {
public:
    // The returned pointer becomes the pair's own data. Here it merely has to be something other
    // than null.
    void* PairAdded(void* a, void* b) override {
        added.push_back(Key(a, b));
        return &added;
    }
    void PairRemoved(void* a, void* b, void*) override { removed.push_back(Key(a, b)); }

    void Clear() {
        added.clear();
        removed.clear();
    }

    std::vector<Pair> added;
    std::vector<Pair> removed;

private:
    // The two proxies may be reported in either order, so sorting the numbers gives each pair one
    // form.
    static Pair Key(void* a, void* b) {
        const int x = *static_cast<int*>(a);
        const int y = *static_cast<int*>(b);
        return x < y ? Pair{x, y} : Pair{y, x};
    }
};

b2AABB Box(float x, float y, float half = 1.0f) {
    return {{x - half, y - half}, {x + half, y + half}};
}

// The callback is declared before the broad phase, which holds a pointer to it, so it is built
// first and destroyed last. The world reaches from -100 to 100 on both axes.
class BroadPhaseTest : public testing::Test {
protected:
    BroadPhaseTest()
        : broadPhase(std::make_unique<b2BroadPhase>(b2AABB{{-100, -100}, {100, 100}}, &callback)) {
        for (int i = 0; i < 8; ++i) {
            ids[i] = i;
        }
    }

    // The user data is the address of an element of ids, so id must be from 0 to 7.
    uint16_t Create(int id, const b2AABB& box) { return broadPhase->CreateProxy(box, &ids[id]); }

    RecordingCallback callback;
    std::unique_ptr<b2BroadPhase> broadPhase;
    int ids[8];
};

TEST_F(BroadPhaseTest, CreatingAProxyReportsItsPairsAtOnce) {
    Create(0, Box(0, 0));
    Create(1, Box(5, 0));
    EXPECT_TRUE(callback.added.empty());
    // This box spans 0.5 to 2.5 in x, which meets box 0 (-1 to 1) but not box 1 (4 to 6).
    Create(2, Box(1.5f, 0));
    EXPECT_EQ(callback.added, (std::vector<Pair>{{0, 2}}));
}

TEST_F(BroadPhaseTest, BoxesTouchingOnAnEdgeOverlap) {
    Create(0, {{0, 0}, {10, 10}});
    Create(1, {{10, 0}, {20, 10}});
    EXPECT_EQ(callback.added, (std::vector<Pair>{{0, 1}}));
}

TEST_F(BroadPhaseTest, MovesAreReportedOnlyAtCommit) {
    Create(0, Box(0, 0));
    const uint16_t mover = Create(1, Box(10, 0));
    broadPhase->MoveProxy(mover, Box(1, 0));
    EXPECT_TRUE(callback.added.empty());
    broadPhase->Commit();
    EXPECT_EQ(callback.added, (std::vector<Pair>{{0, 1}}));

    broadPhase->MoveProxy(mover, Box(-10, 0));
    EXPECT_TRUE(callback.removed.empty());
    broadPhase->Commit();
    EXPECT_EQ(callback.removed, (std::vector<Pair>{{0, 1}}));
}

TEST_F(BroadPhaseTest, MovingAcrossAndBackBeforeCommitReportsNothing) {
    Create(0, Box(0, 0));
    const uint16_t mover = Create(1, Box(10, 0));
    // The path crosses box 0 and ends where it began. Nothing is reported, because Commit compares
    // the state before the first move with the one after the last.
    broadPhase->MoveProxy(mover, Box(0.5f, 0));
    broadPhase->MoveProxy(mover, Box(-10, 0));
    broadPhase->MoveProxy(mover, Box(10, 0));
    broadPhase->Commit();
    EXPECT_TRUE(callback.added.empty());
    EXPECT_TRUE(callback.removed.empty());
    EXPECT_EQ(broadPhase->PairCount(), 0);
}

TEST_F(BroadPhaseTest, DestroyingAProxyReportsEachOfItsPairs) {
    const uint16_t middle = Create(0, Box(0, 0));
    Create(1, Box(1.5f, 0));
    Create(2, Box(-1.5f, 0));
    Create(3, Box(50, 50));
    callback.Clear();
    broadPhase->DestroyProxy(middle);
    // Compared as a set, since the order of the reports is not part of the contract. Boxes 1 and 2
    // end 1 unit apart, so no pair is left.
    EXPECT_EQ(std::set<Pair>(callback.removed.begin(), callback.removed.end()),
              (std::set<Pair>{{0, 1}, {0, 2}}));
    EXPECT_EQ(broadPhase->ProxyCount(), 3);
    EXPECT_EQ(broadPhase->PairCount(), 0);
}

TEST_F(BroadPhaseTest, RangeExcludesBoxesThatOnlyTouchTheWorldFromOutside) {
    EXPECT_FALSE(broadPhase->InRange({{-110, 0}, {-100, 1}}));
    EXPECT_TRUE(broadPhase->InRange({{-110, 0}, {-99, 1}}));
    EXPECT_FALSE(broadPhase->InRange({{NAN, 0}, {1, 1}}));
    // Partly outside: in range, its bounds clamped to the world.
    Create(0, {{-150, -1}, {-99, 1}});
    // The box before this one is cut to -100 to -99 in x, which still overlaps -100 to -98.
    Create(1, {{-100, -1}, {-98, 1}});
    EXPECT_EQ(callback.added, (std::vector<Pair>{{0, 1}}));
}

TEST_F(BroadPhaseTest, QueryHonoursItsMaximum) {
    for (int i = 0; i < 5; ++i) {
        Create(i, Box(static_cast<float>(i), 0, 0.2f));
    }
    void* results[5] = {};
    EXPECT_EQ(broadPhase->Query({{-1, -1}, {10, 1}}, results, 5), 5);
    EXPECT_EQ(broadPhase->Query({{-1, -1}, {10, 1}}, results, 3), 3);
    // Box 2 spans 1.8 to 2.2 and is the one inside this range; its neighbours end at 1.2 and start
    // at 2.8.
    EXPECT_EQ(broadPhase->Query({{1.5f, -1}, {2.5f, 1}}, results, 5), 1);
    EXPECT_EQ(results[0], &ids[2]);
}

TEST_F(BroadPhaseTest, QueriesStayRightAfterTheTimeStampWraps) {
    Create(0, Box(0, 0));
    Create(1, Box(1, 0));
    void* results[2] = {};
    // The stamp wraps after 65535, so 70000 queries pass that point once and leave it below 4475.
    // Both boxes must still be found, each one time.
    for (int i = 0; i < 70000; ++i) {
        broadPhase->Query({{50, 50}, {51, 51}}, results, 2);
    }
    EXPECT_LT(broadPhase->TimeStamp(), 70000 - 65535 + 10);
    EXPECT_EQ(broadPhase->Query({{-0.5f, -0.5f}, {1.5f, 0.5f}}, results, 2), 2);
    EXPECT_NE(results[0], results[1]);
}

TEST_F(BroadPhaseTest, RunningOutOfProxiesRefusesTheNextOne) {
    std::vector<int> many(b2_maxProxies + 1);
    // Rows of 45 boxes, 4 units apart and 1 unit wide, never touch, so the proxy limit is reached
    // without making pairs.
    for (int i = 0; i < b2_maxProxies; ++i) {
        const float x = -90.0f + static_cast<float>(i % 45) * 4.0f;
        const float y = -90.0f + static_cast<float>(i / 45) * 4.0f;
        ASSERT_NE(broadPhase->CreateProxy(Box(x, y, 0.5f), &many[i]), b2_nullProxy);
    }
    EXPECT_EQ(broadPhase->CreateProxy(Box(0, 0, 0.5f), &many[b2_maxProxies]), b2_nullProxy);
    EXPECT_EQ(broadPhase->ProxyCount(), b2_maxProxies);
    // With the table full, id 0 is sure to be in use, and its slot serves the next proxy.
    broadPhase->DestroyProxy(0);
    EXPECT_NE(broadPhase->CreateProxy(Box(0, 0, 0.5f), &many[b2_maxProxies]), b2_nullProxy);
}

TEST_F(BroadPhaseTest, RunningOutOfPairsDropsTheExtraOverlapsOnly) {
    std::vector<int> many(200);
    std::vector<uint16_t> proxies;
    // With 200 equal boxes there are 200 * 199 / 2 overlaps, more than the table holds. A dropped
    // pair was never reported as added, so it must not be reported as removed either.
    for (int i = 0; i < 200; ++i) {
        proxies.push_back(broadPhase->CreateProxy(Box(0, 0), &many[i]));  // 19,900 overlaps
    }
    EXPECT_EQ(broadPhase->PairCount(), b2_maxPairs);
    EXPECT_EQ(callback.added.size(), static_cast<size_t>(b2_maxPairs));
    for (uint16_t proxy : proxies) {
        broadPhase->DestroyProxy(proxy);
    }
    EXPECT_EQ(broadPhase->PairCount(), 0);
    EXPECT_EQ(callback.removed.size(), static_cast<size_t>(b2_maxPairs));
}

}  // namespace
