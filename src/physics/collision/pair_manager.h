// The pairs of overlapping broad-phase proxies: a fixed pool chained in a hash table, and a
// buffer of pairs that appeared or vanished since the last Commit, which reports them to the
// pair callback in one batch.
#pragma once

#include <cstdint>

#include "physics/common/settings.h"

inline constexpr uint16_t b2_nullPair = 0xFFFF;
inline constexpr uint16_t b2_nullProxy = 0xFFFF;
inline constexpr uint16_t b2_invalid = 0xFFFF;
inline constexpr int32_t b2_tableCapacity = b2_maxPairs;
inline constexpr uint32_t b2_tableMask = b2_tableCapacity - 1;

class b2BroadPhase;

// Told of pairs that start or stop overlapping; the user data are those of the two proxies.
class b2PairCallback {
public:
    virtual ~b2PairCallback() = default;
    // Returns the pair's own user data (the contact).
    virtual void* PairAdded(void* proxyUserData1, void* proxyUserData2) = 0;
    virtual void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) = 0;
};

struct b2Pair {
    enum : uint16_t {
        e_pairBuffered = 0x0001,
        e_pairRemoved = 0x0002,
        e_pairFinal = 0x0004,
    };

    void SetBuffered() { status |= e_pairBuffered; }
    void ClearBuffered() { status &= static_cast<uint16_t>(~e_pairBuffered); }
    bool IsBuffered() const { return (status & e_pairBuffered) != 0; }
    void SetRemoved() { status |= e_pairRemoved; }
    void ClearRemoved() { status &= static_cast<uint16_t>(~e_pairRemoved); }
    bool IsRemoved() const { return (status & e_pairRemoved) != 0; }
    void SetFinal() { status |= e_pairFinal; }
    bool IsFinal() const { return (status & e_pairFinal) != 0; }

    void* userData;
    uint16_t proxyId1;  // the smaller id
    uint16_t proxyId2;
    uint16_t next;  // in the hash chain or the free list
    uint16_t status;
};

struct b2BufferedPair {
    uint16_t proxyId1;
    uint16_t proxyId2;
};

class b2PairManager {
public:
    b2PairManager();
    b2PairManager(const b2PairManager&) = delete;
    b2PairManager& operator=(const b2PairManager&) = delete;

    void Initialize(b2BroadPhase* broadPhase, b2PairCallback* callback);

    void AddBufferedPair(int32_t proxyId1, int32_t proxyId2);
    void RemoveBufferedPair(int32_t proxyId1, int32_t proxyId2);
    // Reports the buffered changes: PairAdded for new pairs, PairRemoved for vanished final
    // ones. A pair that came and went between two commits is never reported.
    void Commit();

    b2Pair* Find(int32_t proxyId1, int32_t proxyId2);
    int32_t PairCount() const { return m_pairCount; }

private:
    // Null when the pool is exhausted.
    b2Pair* AddPair(int32_t proxyId1, int32_t proxyId2);
    // The removed pair's user data; null when there was none.
    void* RemovePair(int32_t proxyId1, int32_t proxyId2);
    b2Pair* Find(int32_t proxyId1, int32_t proxyId2, uint32_t hash);

    b2BroadPhase* m_broadPhase = nullptr;
    b2PairCallback* m_callback = nullptr;
    b2Pair m_pairs[b2_maxPairs];
    uint16_t m_freePair = 0;
    int32_t m_pairCount = 0;
    b2BufferedPair m_pairBuffer[b2_maxPairs];
    int32_t m_pairBufferCount = 0;
    uint16_t m_hashTable[b2_tableCapacity];
    bool m_reportedFull = false;
};
