/*
 * Finds overlapping boxes by keeping the ends of their intervals sorted on each axis and comparing
 * 16-bit positions. Creating or destroying a proxy queries both axes, hands the hits to the pair
 * manager and commits at once, while moving one shifts its ends in place and leaves pair changes
 * buffered until Commit. Proxies store the indices of their bounds and bounds store their proxy,
 * and both directions must agree before a query or overlap test. Queries share m_queryResults and
 * the time stamp, so whoever runs the two axis queries must then empty the results and advance the
 * stamp.
 */
#include "physics/collision/broad_phase.h"

#include <cstring>
#include <utility>

namespace {

// On an exact match that index, else the index where the value would be inserted.
int32_t BinarySearch(const b2Bound* bounds, int32_t count, uint16_t value) {
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high) {
        const int32_t mid = (low + high) >> 1;
        if (bounds[mid].value > value) {
            high = mid - 1;
        } else if (bounds[mid].value < value) {
            low = mid + 1;
        } else {
            // Among equal values this may be any one of them, not the first. Query copes: equal
            // values are bounds of the same kind, and equal lower bounds before the index are
            // found by its backward walk.
            return mid;
        }
    }
    return low;
}

// Drops the fraction, so 7.9 becomes 7. ComputeBounds clamps to the world first, which keeps the
// scaled value between 0 and b2_invalid.
uint16_t Quantize(float value) {
    return static_cast<uint16_t>(static_cast<int32_t>(value));
}

}  // namespace

// Chains all proxies into the free list, the last one ending it with b2_nullProxy. The time stamp
// starts at 1 and the proxies' stamps at 0, so the first query sees each proxy as not yet counted.
b2BroadPhase::b2BroadPhase(const b2AABB& worldAABB, b2PairCallback* callback)
    : m_freeProxy(0), m_queryResultCount(0), m_worldAABB(worldAABB), m_proxyCount(0), m_timeStamp(1) {
    m_pairManager.Initialize(this, callback);
    const b2Vec2 d = worldAABB.max - worldAABB.min;
    m_quantizationFactor = {b2_invalid / d.x, b2_invalid / d.y};
    for (int32_t i = 0; i < b2_maxProxies; ++i) {
        b2Proxy& proxy = m_proxyPool[i];
        proxy.SetNext(static_cast<uint16_t>(i + 1 < b2_maxProxies ? i + 1 : b2_nullProxy));
        // lowerBounds[0] is left out because SetNext has just stored the free-list link there.
        proxy.lowerBounds[1] = proxy.upperBounds[0] = proxy.upperBounds[1] = b2_invalid;
        proxy.timeStamp = 0;
        // This value marks the slot as free for IsValid.
        proxy.overlapCount = b2_invalid;
        proxy.userData = nullptr;
    }
    std::memset(m_bounds, 0, sizeof(m_bounds));
}

bool b2BroadPhase::InRange(const b2AABB& aabb) const {
    if (!aabb.IsValid()) {
        return false;
    }
    // Each component is the larger of the two gaps on its axis, negative only where the boxes
    // overlap. Taking the maximum of both demands overlap on both axes.
    const b2Vec2 d = b2Max(m_worldAABB.min - aabb.max, aabb.min - m_worldAABB.max);
    return b2Max(d.x, d.y) < 0.0f;
}

// Turns a box into integer bounds, with parts outside the world pulled to its edge. The low bit is
// forced to even for lower and odd for upper values: 7 becomes 6 as a lower bound, 6 becomes 7 as
// an upper one. A box without width thus still has its lower bound before its upper, and a lower
// value never equals an upper one, so ties cannot make an overlap ambiguous.
void b2BroadPhase::ComputeBounds(b2BoundValues& values, const b2AABB& aabb) const {
    const b2Vec2 minVertex = b2Clamp(aabb.min, m_worldAABB.min, m_worldAABB.max);
    const b2Vec2 maxVertex = b2Clamp(aabb.max, m_worldAABB.min, m_worldAABB.max);
    const b2Vec2 low = minVertex - m_worldAABB.min;
    const b2Vec2 high = maxVertex - m_worldAABB.min;
    values.lowerValues[0] = Quantize(m_quantizationFactor.x * low.x) & (b2_invalid - 1);
    values.lowerValues[1] = Quantize(m_quantizationFactor.y * low.y) & (b2_invalid - 1);
    values.upperValues[0] = Quantize(m_quantizationFactor.x * high.x) | 1;
    values.upperValues[1] = Quantize(m_quantizationFactor.y * high.y) | 1;
}

// Reads the proxy's values through its stored indices, so these must be right whenever this runs,
// even halfway through the swaps of MoveBounds.
bool b2BroadPhase::TestOverlap(const b2BoundValues& values, const b2Proxy& proxy) const {
    for (int32_t axis = 0; axis < 2; ++axis) {
        const b2Bound* bounds = m_bounds[axis];
        if (values.lowerValues[axis] > bounds[proxy.upperBounds[axis]].value ||
            values.upperValues[axis] < bounds[proxy.lowerBounds[axis]].value) {
            return false;
        }
    }
    return true;
}

void b2BroadPhase::Query(int32_t* lowerQueryOut, int32_t* upperQueryOut, uint16_t lowerValue,
                         uint16_t upperValue, const b2Bound* bounds, int32_t boundCount, int32_t axis) {
    const int32_t lowerQuery = BinarySearch(bounds, boundCount, lowerValue);
    const int32_t upperQuery = BinarySearch(bounds, boundCount, upperValue);
    // These intervals start inside the query; the walk below takes those that start before it. The
    // two sets are disjoint, so a proxy is counted at most once per axis.
    for (int32_t j = lowerQuery; j < upperQuery; ++j) {
        if (bounds[j].IsLower()) {
            IncrementOverlapCount(bounds[j].proxyId);
        }
    }
    // Intervals that start before the query and reach into it: the stabbing count says how
    // many to look for.
    if (lowerQuery > 0) {
        int32_t i = lowerQuery - 1;
        // With one proxy at 10 and 21 and a query from 14 to 31, lowerQuery is 1 and s is 1. The
        // step at index 0 finds a lower bound whose upper index 1 is not before the query, so it
        // counts and the walk ends.
        int32_t s = bounds[i].stabbingCount;
        while (s > 0 && i >= 0) {
            if (bounds[i].IsLower()) {
                const b2Proxy& proxy = m_proxyPool[bounds[i].proxyId];
                if (lowerQuery <= proxy.upperBounds[axis]) {
                    IncrementOverlapCount(bounds[i].proxyId);
                    --s;
                }
            }
            --i;
        }
    }
    *lowerQueryOut = lowerQuery;
    *upperQueryOut = upperQuery;
}

// The first hit under the current time stamp only marks the proxy; the second means that it
// overlaps on both axes and makes it a result. This works only with one query per axis for each
// stamp, since a further hit would list the proxy again.
void b2BroadPhase::IncrementOverlapCount(int32_t proxyId) {
    b2Proxy& proxy = m_proxyPool[proxyId];
    if (proxy.timeStamp < m_timeStamp) {
        proxy.timeStamp = m_timeStamp;
        proxy.overlapCount = 1;
    } else {
        proxy.overlapCount = 2;
        m_queryResults[m_queryResultCount++] = static_cast<uint16_t>(proxyId);
    }
}

// Makes all earlier overlap counts stale without touching the proxies. When the stamp can grow no
// further, every proxy goes back to 0 and the stamp to 1, or old stamps would look newer than the
// current one.
void b2BroadPhase::IncrementTimeStamp() {
    if (m_timeStamp == b2_invalid) {
        for (b2Proxy& proxy : m_proxyPool) {
            proxy.timeStamp = 0;
        }
        m_timeStamp = 1;
    } else {
        ++m_timeStamp;
    }
}

// Restores the proxies' indices after bounds have shifted in the list. The range must cover every
// bound that moved.
void b2BroadPhase::RewriteBoundIndices(b2Bound* bounds, int32_t from, int32_t to, int32_t axis) {
    for (int32_t index = from; index < to; ++index) {
        b2Proxy& proxy = m_proxyPool[bounds[index].proxyId];
        if (bounds[index].IsLower()) {
            proxy.lowerBounds[axis] = static_cast<uint16_t>(index);
        } else {
            proxy.upperBounds[axis] = static_cast<uint16_t>(index);
        }
    }
}

// Adds both ends of a proxy to one axis. With bounds 10 and 21 (stabbing counts 1 and 0),
// inserting 14 and 31 gives 10, 14, 21, 31 with counts 1, 2, 1, 0.
void b2BroadPhase::InsertBounds(int32_t proxyId, const b2BoundValues& values, int32_t axis) {
    b2Bound* bounds = m_bounds[axis];
    const int32_t boundCount = 2 * m_proxyCount;
    int32_t lowerIndex = 0;
    int32_t upperIndex = 0;
    // Querying before the insertion keeps the new proxy out of its own results, and the stored
    // indices still match the list.
    Query(&lowerIndex, &upperIndex, values.lowerValues[axis], values.upperValues[axis], bounds, boundCount,
          axis);
    // The tail moves by two places before the middle moves by one; the other way round the middle
    // would overwrite the first bound of the tail.
    std::memmove(bounds + upperIndex + 2, bounds + upperIndex,
                 static_cast<size_t>(boundCount - upperIndex) * sizeof(b2Bound));
    std::memmove(bounds + lowerIndex + 1, bounds + lowerIndex,
                 static_cast<size_t>(upperIndex - lowerIndex) * sizeof(b2Bound));
    ++upperIndex;  // past the lower bound just made room for

    const auto id = static_cast<uint16_t>(proxyId);
    // A new bound first inherits the count of its left neighbour. The loop below then adds the new
    // interval to each bound from its lower end up to, but not including, its upper end.
    bounds[lowerIndex] = {values.lowerValues[axis], id,
                          static_cast<uint16_t>(lowerIndex == 0 ? 0 : bounds[lowerIndex - 1].stabbingCount)};
    bounds[upperIndex] = {values.upperValues[axis], id, bounds[upperIndex - 1].stabbingCount};
    for (int32_t j = lowerIndex; j < upperIndex; ++j) {
        ++bounds[j].stabbingCount;
    }
    RewriteBoundIndices(bounds, lowerIndex, boundCount + 2, axis);
}

// Takes a slot from the free list, inserts its bounds on both axes and reports every proxy that
// both queries hit.
uint16_t b2BroadPhase::CreateProxy(const b2AABB& aabb, void* userData) {
    if (m_freeProxy == b2_nullProxy) {
        b2Log("all %d proxies in use: a shape gets none and its body freezes", b2_maxProxies);
        return b2_nullProxy;
    }
    const uint16_t proxyId = m_freeProxy;
    b2Proxy& proxy = m_proxyPool[proxyId];
    m_freeProxy = proxy.GetNext();
    proxy.overlapCount = 0;
    proxy.userData = userData;

    b2BoundValues values;
    ComputeBounds(values, aabb);
    for (int32_t axis = 0; axis < 2; ++axis) {
        InsertBounds(proxyId, values, axis);
    }
    // Raised only after both insertions, because InsertBounds derives the old length of each axis
    // list from it.
    ++m_proxyCount;
    for (int32_t i = 0; i < m_queryResultCount; ++i) {
        m_pairManager.AddBufferedPair(proxyId, m_queryResults[i]);
    }
    m_pairManager.Commit();
    m_queryResultCount = 0;
    IncrementTimeStamp();
    return proxyId;
}

// Takes both ends of a proxy out of one axis, then queries its old interval so that DestroyProxy
// learns which pairs vanish. The indices and values are copied first because the moves overwrite
// those bounds.
void b2BroadPhase::RemoveBounds(const b2Proxy& proxy, int32_t axis) {
    b2Bound* bounds = m_bounds[axis];
    const int32_t boundCount = 2 * m_proxyCount;
    const int32_t lowerIndex = proxy.lowerBounds[axis];
    const int32_t upperIndex = proxy.upperBounds[axis];
    const uint16_t lowerValue = bounds[lowerIndex].value;
    const uint16_t upperValue = bounds[upperIndex].value;
    std::memmove(bounds + lowerIndex, bounds + lowerIndex + 1,
                 static_cast<size_t>(upperIndex - lowerIndex - 1) * sizeof(b2Bound));
    std::memmove(bounds + upperIndex - 1, bounds + upperIndex + 1,
                 static_cast<size_t>(boundCount - upperIndex - 1) * sizeof(b2Bound));
    RewriteBoundIndices(bounds, lowerIndex, boundCount - 2, axis);
    // The bounds that lay between the two ends have moved down one place and lose the interval
    // that covered them.
    for (int32_t index = lowerIndex; index < upperIndex - 1; ++index) {
        --bounds[index].stabbingCount;
    }
    int32_t ignored = 0;
    // Runs last, since the backward walk needs the indices and stabbing counts already repaired.
    Query(&ignored, &ignored, lowerValue, upperValue, bounds, boundCount - 2, axis);
}

// Ignores ids out of range and slots already free, so destroying a proxy twice has no effect.
void b2BroadPhase::DestroyProxy(int32_t proxyId) {
    if (proxyId < 0 || proxyId >= b2_maxProxies || !m_proxyPool[proxyId].IsValid()) {
        return;
    }
    b2Proxy& proxy = m_proxyPool[proxyId];
    for (int32_t axis = 0; axis < 2; ++axis) {
        RemoveBounds(proxy, axis);
    }
    for (int32_t i = 0; i < m_queryResultCount; ++i) {
        m_pairManager.RemoveBufferedPair(proxyId, m_queryResults[i]);
    }
    // Commits while the proxy is still valid and has its user data; the slot is cleared only
    // afterwards.
    m_pairManager.Commit();
    m_queryResultCount = 0;
    IncrementTimeStamp();

    proxy.userData = nullptr;
    proxy.overlapCount = b2_invalid;
    proxy.lowerBounds[0] = proxy.lowerBounds[1] = proxy.upperBounds[0] = proxy.upperBounds[1] = b2_invalid;
    // Must follow the reset above, which would otherwise erase the link kept in lowerBounds[0].
    proxy.SetNext(m_freeProxy);
    m_freeProxy = static_cast<uint16_t>(proxyId);
    --m_proxyCount;
}

// Leaves the proxy where it was when the id or the box is invalid.
void b2BroadPhase::MoveProxy(int32_t proxyId, const b2AABB& aabb) {
    if (proxyId < 0 || proxyId >= b2_maxProxies || !aabb.IsValid() || !m_proxyPool[proxyId].IsValid()) {
        return;
    }
    const b2Proxy& proxy = m_proxyPool[proxyId];
    b2BoundValues newValues;
    ComputeBounds(newValues, aabb);
    b2BoundValues oldValues;
    // The old values of both axes are saved before either axis moves, because a vanished pair is
    // tested against the whole old box.
    for (int32_t axis = 0; axis < 2; ++axis) {
        oldValues.lowerValues[axis] = m_bounds[axis][proxy.lowerBounds[axis]].value;
        oldValues.upperValues[axis] = m_bounds[axis][proxy.upperBounds[axis]].value;
    }
    for (int32_t axis = 0; axis < 2; ++axis) {
        MoveBounds(proxyId, newValues, oldValues, axis);
    }
}

// Each bound of the proxy swaps past the bounds it crosses, keeping stabbing counts and bound
// indices right and buffering the pairs that start (when growing) or stop (when shrinking).
void b2BroadPhase::MoveBounds(int32_t proxyId, const b2BoundValues& newValues, const b2BoundValues& oldValues,
                              int32_t axis) {
    b2Bound* bounds = m_bounds[axis];
    const int32_t boundCount = 2 * m_proxyCount;
    b2Proxy& proxy = m_proxyPool[proxyId];
    const int32_t lowerIndex = proxy.lowerBounds[axis];
    const int32_t upperIndex = proxy.upperBounds[axis];
    const uint16_t lowerValue = newValues.lowerValues[axis];
    const uint16_t upperValue = newValues.upperValues[axis];
    const int32_t deltaLower = lowerValue - bounds[lowerIndex].value;
    const int32_t deltaUpper = upperValue - bounds[upperIndex].value;
    // Both new values are written before any swap, so the list is out of order until the loops
    // below finish. Growing comes before shrinking: in a long move to the right, the lower bound
    // would otherwise stop at its own upper bound, which already holds the new value but not its
    // new place.
    bounds[lowerIndex].value = lowerValue;
    bounds[upperIndex].value = upperValue;

    if (deltaLower < 0) {
        for (int32_t index = lowerIndex; index > 0 && lowerValue < bounds[index - 1].value; --index) {
            b2Bound& bound = bounds[index];
            b2Bound& prevBound = bounds[index - 1];
            const int32_t prevProxyId = prevBound.proxyId;
            b2Proxy& prevProxy = m_proxyPool[prevProxyId];
            ++prevBound.stabbingCount;
            if (prevBound.IsUpper()) {
                // Passing an upper bound starts overlap on this axis only, so the whole new box is
                // tested. A pair that starts on both axes can be buffered from each of them.
                if (TestOverlap(newValues, prevProxy)) {
                    m_pairManager.AddBufferedPair(proxyId, prevProxyId);
                }
                ++prevProxy.upperBounds[axis];
                // Both bounds now lie inside one more interval. With 10, 21, 24, 31 and counts 1,
                // 0, 1, 0, moving 24 to 14 gives 10, 14, 21, 31 with counts 1, 2, 1, 0.
                ++bound.stabbingCount;
            } else {
                ++prevProxy.lowerBounds[axis];
                --bound.stabbingCount;
            }
            --proxy.lowerBounds[axis];
            std::swap(bound, prevBound);
        }
    }
    if (deltaUpper > 0) {
        for (int32_t index = upperIndex; index < boundCount - 1 && bounds[index + 1].value <= upperValue;
             ++index) {
            b2Bound& bound = bounds[index];
            b2Bound& nextBound = bounds[index + 1];
            const int32_t nextProxyId = nextBound.proxyId;
            b2Proxy& nextProxy = m_proxyPool[nextProxyId];
            ++nextBound.stabbingCount;
            if (nextBound.IsLower()) {
                // A proxy that the box jumps over completely fails this test against the new box,
                // so no pair is added for it.
                if (TestOverlap(newValues, nextProxy)) {
                    m_pairManager.AddBufferedPair(proxyId, nextProxyId);
                }
                --nextProxy.lowerBounds[axis];
                ++bound.stabbingCount;
            } else {
                --nextProxy.upperBounds[axis];
                --bound.stabbingCount;
            }
            ++proxy.upperBounds[axis];
            std::swap(bound, nextBound);
        }
    }
    if (deltaLower > 0) {
        for (int32_t index = lowerIndex; index < boundCount - 1 && bounds[index + 1].value <= lowerValue;
             ++index) {
            b2Bound& bound = bounds[index];
            b2Bound& nextBound = bounds[index + 1];
            const int32_t nextProxyId = nextBound.proxyId;
            b2Proxy& nextProxy = m_proxyPool[nextProxyId];
            --nextBound.stabbingCount;
            if (nextBound.IsUpper()) {
                // Only a pair that overlapped on both axes before the move can stop, hence the old
                // box here.
                if (TestOverlap(oldValues, nextProxy)) {
                    m_pairManager.RemoveBufferedPair(proxyId, nextProxyId);
                }
                --nextProxy.upperBounds[axis];
                --bound.stabbingCount;
            } else {
                --nextProxy.lowerBounds[axis];
                ++bound.stabbingCount;
            }
            ++proxy.lowerBounds[axis];
            std::swap(bound, nextBound);
        }
    }
    if (deltaUpper < 0) {
        for (int32_t index = upperIndex; index > 0 && upperValue < bounds[index - 1].value; --index) {
            b2Bound& bound = bounds[index];
            b2Bound& prevBound = bounds[index - 1];
            const int32_t prevProxyId = prevBound.proxyId;
            b2Proxy& prevProxy = m_proxyPool[prevProxyId];
            --prevBound.stabbingCount;
            if (prevBound.IsLower()) {
                if (TestOverlap(oldValues, prevProxy)) {
                    m_pairManager.RemoveBufferedPair(proxyId, prevProxyId);
                }
                ++prevProxy.lowerBounds[axis];
                --bound.stabbingCount;
            } else {
                ++prevProxy.upperBounds[axis];
                ++bound.stabbingCount;
            }
            --proxy.upperBounds[axis];
            std::swap(bound, prevBound);
        }
    }
}

void b2BroadPhase::Commit() {
    m_pairManager.Commit();
}

// Writes the hits to userData from index 0 and returns how many. Hits beyond maxCount are dropped,
// and the shared results are emptied either way.
int32_t b2BroadPhase::Query(const b2AABB& aabb, void** userData, int32_t maxCount) {
    b2BoundValues values;
    ComputeBounds(values, aabb);
    int32_t lowerIndex = 0;
    int32_t upperIndex = 0;
    for (int32_t axis = 0; axis < 2; ++axis) {
        Query(&lowerIndex, &upperIndex, values.lowerValues[axis], values.upperValues[axis], m_bounds[axis],
              2 * m_proxyCount, axis);
    }
    int32_t count = 0;
    for (int32_t i = 0; i < m_queryResultCount && count < maxCount; ++i, ++count) {
        userData[i] = m_proxyPool[m_queryResults[i]].userData;
    }
    m_queryResultCount = 0;
    IncrementTimeStamp();
    return count;
}
