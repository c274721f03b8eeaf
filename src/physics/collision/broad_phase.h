// Sort-and-sweep broad phase: one box (proxy) per shape inside the world bounds, its bounds
// kept sorted on both axes as 16-bit values, with stabbing counts that bound the backward walk
// of a query. Overlaps that start or stop while proxies move are buffered until Commit.
#pragma once

#include <cstdint>

#include "physics/collision/pair_manager.h"
#include "physics/common/settings.h"
#include "physics/types/math.h"

struct b2Bound {
    bool IsLower() const { return (value & 1) == 0; }
    bool IsUpper() const { return (value & 1) == 1; }

    uint16_t value;  // lower bounds even, upper bounds odd
    uint16_t proxyId;
    uint16_t stabbingCount;  // intervals that contain this bound's position
};

struct b2Proxy {
    // A free proxy keeps the next free one in lowerBounds[0].
    uint16_t GetNext() const { return lowerBounds[0]; }
    void SetNext(uint16_t next) { lowerBounds[0] = next; }
    bool IsValid() const { return overlapCount != b2_invalid; }

    uint16_t lowerBounds[2];
    uint16_t upperBounds[2];
    uint16_t overlapCount;
    uint16_t timeStamp;
    void* userData;
};

struct b2BoundValues {
    uint16_t lowerValues[2];
    uint16_t upperValues[2];
};

class b2BroadPhase {
public:
    b2BroadPhase(const b2AABB& worldAABB, b2PairCallback* callback);
    b2BroadPhase(const b2BroadPhase&) = delete;
    b2BroadPhase& operator=(const b2BroadPhase&) = delete;

    // False when the box only touches the world bounds, lies outside them or is not a box.
    bool InRange(const b2AABB& aabb) const;

    // Reports the new proxy's pairs at once; b2_nullProxy when every proxy is in use.
    uint16_t CreateProxy(const b2AABB& aabb, void* userData);
    // Reports the proxy's vanished pairs at once.
    void DestroyProxy(int32_t proxyId);
    // Buffers the pairs that start or stop; Commit reports them.
    void MoveProxy(int32_t proxyId, const b2AABB& aabb);
    void Commit();

    // The user data of at most maxCount proxies that overlap the box.
    int32_t Query(const b2AABB& aabb, void** userData, int32_t maxCount);

    void* ProxyUserData(int32_t proxyId) const { return m_proxyPool[proxyId].userData; }
    const b2Proxy& GetProxy(int32_t proxyId) const { return m_proxyPool[proxyId]; }
    int32_t ProxyCount() const { return m_proxyCount; }
    int32_t PairCount() const { return m_pairManager.PairCount(); }
    uint16_t TimeStamp() const { return m_timeStamp; }
    const b2AABB& WorldAABB() const { return m_worldAABB; }

private:
    void ComputeBounds(b2BoundValues& values, const b2AABB& aabb) const;
    bool TestOverlap(const b2BoundValues& values, const b2Proxy& proxy) const;
    // Counts the proxies whose interval on this axis overlaps [lowerValue, upperValue]; the
    // query indices are where those values sort.
    void Query(int32_t* lowerQueryOut, int32_t* upperQueryOut, uint16_t lowerValue, uint16_t upperValue,
               const b2Bound* bounds, int32_t boundCount, int32_t axis);
    void IncrementOverlapCount(int32_t proxyId);
    void IncrementTimeStamp();
    void InsertBounds(int32_t proxyId, const b2BoundValues& values, int32_t axis);
    void RemoveBounds(const b2Proxy& proxy, int32_t axis);
    void MoveBounds(int32_t proxyId, const b2BoundValues& newValues, const b2BoundValues& oldValues,
                    int32_t axis);
    void RewriteBoundIndices(b2Bound* bounds, int32_t from, int32_t to, int32_t axis);

    b2PairManager m_pairManager;
    b2Proxy m_proxyPool[b2_maxProxies];
    uint16_t m_freeProxy;
    b2Bound m_bounds[2][2 * b2_maxProxies];
    uint16_t m_queryResults[b2_maxProxies];
    int32_t m_queryResultCount;
    b2AABB m_worldAABB;
    b2Vec2 m_quantizationFactor;
    int32_t m_proxyCount;
    uint16_t m_timeStamp;
};
