/*
 * Pairs live in a fixed array and are linked by index, either into a hash chain or into the free
 * list. AddBufferedPair and RemoveBufferedPair set status flags and queue the pair; Commit then
 * reads the removed and final flags to choose the callback, if any, and releases the removed
 * pairs. Initialize must come before a Commit that has pairs to report, as it supplies the broad
 * phase and the callback used there.
 */
#include "physics/collision/pair_manager.h"

#include <utility>

#include "physics/collision/broad_phase.h"

namespace {

// The ids fill separate 16-bit halves of the key, so 3 and 5 start as 0x00050003 and different
// ordered pairs start different. The mixing carries the high half into the low bits, the part the
// table mask keeps.
uint32_t PairHash(uint32_t proxyId1, uint32_t proxyId2) {
    uint32_t key = (proxyId2 << 16) | proxyId1;
    key = ~key + (key << 15);
    key = key ^ (key >> 12);
    key = key + (key << 2);
    key = key ^ (key >> 4);
    key = key * 2057;
    key = key ^ (key >> 16);
    return key;
}

// A pair is stored and hashed with the smaller id first, so (5, 3) and (3, 5) reach the same
// entry.
void OrderIds(int32_t& proxyId1, int32_t& proxyId2) {
    if (proxyId1 > proxyId2) {
        std::swap(proxyId1, proxyId2);
    }
}

}  // namespace

b2PairManager::b2PairManager() {
    for (int32_t i = 0; i < b2_tableCapacity; ++i) {
        m_hashTable[i] = b2_nullPair;
    }
    for (int32_t i = 0; i < b2_maxPairs; ++i) {
        b2Pair& pair = m_pairs[i];
        pair.userData = nullptr;
        pair.proxyId1 = b2_nullProxy;
        pair.proxyId2 = b2_nullProxy;
        pair.status = 0;
        // Chains entry 0 to 1, 1 to 2 and so on to the last, matching m_freePair, which starts at
        // 0.
        pair.next = static_cast<uint16_t>(i + 1 < b2_maxPairs ? i + 1 : b2_nullPair);
    }
}

void b2PairManager::Initialize(b2BroadPhase* broadPhase, b2PairCallback* callback) {
    m_broadPhase = broadPhase;
    m_callback = callback;
}

// The ids must already be ordered and the hash masked. Different pairs can share a bucket, so both
// ids are compared along the chain.
b2Pair* b2PairManager::Find(int32_t proxyId1, int32_t proxyId2, uint32_t hash) {
    uint16_t index = m_hashTable[hash];
    while (index != b2_nullPair &&
           (m_pairs[index].proxyId1 != proxyId1 || m_pairs[index].proxyId2 != proxyId2)) {
        index = m_pairs[index].next;
    }
    return index == b2_nullPair ? nullptr : &m_pairs[index];
}

b2Pair* b2PairManager::Find(int32_t proxyId1, int32_t proxyId2) {
    OrderIds(proxyId1, proxyId2);
    const uint32_t hash = PairHash(proxyId1, proxyId2) & b2_tableMask;
    return Find(proxyId1, proxyId2, hash);
}

// Adding a pair that exists returns it with its status and user data untouched.
b2Pair* b2PairManager::AddPair(int32_t proxyId1, int32_t proxyId2) {
    OrderIds(proxyId1, proxyId2);
    const uint32_t hash = PairHash(proxyId1, proxyId2) & b2_tableMask;
    if (b2Pair* pair = Find(proxyId1, proxyId2, hash)) {
        return pair;
    }
    if (m_freePair == b2_nullPair) {
        if (!m_reportedFull) {
            b2Log("all %d pairs in use: overlaps are not reported until pairs are freed", b2_maxPairs);
            m_reportedFull = true;
        }
        return nullptr;
    }
    const uint16_t index = m_freePair;
    b2Pair& pair = m_pairs[index];
    m_freePair = pair.next;
    pair.proxyId1 = static_cast<uint16_t>(proxyId1);
    pair.proxyId2 = static_cast<uint16_t>(proxyId2);
    pair.status = 0;
    pair.userData = nullptr;
    pair.next = m_hashTable[hash];
    m_hashTable[hash] = index;
    ++m_pairCount;
    return &pair;
}

void* b2PairManager::RemovePair(int32_t proxyId1, int32_t proxyId2) {
    OrderIds(proxyId1, proxyId2);
    const uint32_t hash = PairHash(proxyId1, proxyId2) & b2_tableMask;
    // link points at the index that leads to the current entry, either the bucket head or the
    // previous entry's next, so unlinking the first entry needs no special case.
    uint16_t* link = &m_hashTable[hash];
    while (*link != b2_nullPair) {
        const uint16_t index = *link;
        b2Pair& pair = m_pairs[index];
        if (pair.proxyId1 == proxyId1 && pair.proxyId2 == proxyId2) {
            *link = pair.next;
            void* userData = pair.userData;
            pair.next = m_freePair;
            pair.proxyId1 = b2_nullProxy;
            pair.proxyId2 = b2_nullProxy;
            pair.userData = nullptr;
            pair.status = 0;
            m_freePair = index;
            --m_pairCount;
            // Rearms the message for the next time the pool runs out.
            m_reportedFull = false;
            return userData;
        }
        link = &pair.next;
    }
    return nullptr;
}

void b2PairManager::AddBufferedPair(int32_t proxyId1, int32_t proxyId2) {
    b2Pair* pair = AddPair(proxyId1, proxyId2);
    if (pair == nullptr) {
        return;
    }
    if (!pair->IsBuffered()) {
        // The flag lets a pair into the buffer once, and entries are released only in Commit, so
        // b2_maxPairs slots are enough.
        pair->SetBuffered();
        m_pairBuffer[m_pairBufferCount++] = {pair->proxyId1, pair->proxyId2};
    }
    // Cancels a removal queued since the last Commit; a final pair then gets no callback and keeps
    // its user data.
    pair->ClearRemoved();
}

void b2PairManager::RemoveBufferedPair(int32_t proxyId1, int32_t proxyId2) {
    b2Pair* pair = Find(proxyId1, proxyId2);
    if (pair == nullptr) {
        return;
    }
    if (!pair->IsBuffered()) {
        pair->SetBuffered();
        m_pairBuffer[m_pairBufferCount++] = {pair->proxyId1, pair->proxyId2};
    }
    pair->SetRemoved();
}

void b2PairManager::Commit() {
    int32_t removeCount = 0;
    for (int32_t i = 0; i < m_pairBufferCount; ++i) {
        const b2BufferedPair buffered = m_pairBuffer[i];
        b2Pair* pair = Find(buffered.proxyId1, buffered.proxyId2);
        if (pair == nullptr) {
            continue;
        }
        pair->ClearBuffered();
        void* userData1 = m_broadPhase->ProxyUserData(pair->proxyId1);
        void* userData2 = m_broadPhase->ProxyUserData(pair->proxyId2);
        if (pair->IsRemoved()) {
            if (pair->IsFinal()) {
                m_callback->PairRemoved(userData1, userData2, pair->userData);
            }
            // The front of the buffer, already read, holds the pairs to drop.
            m_pairBuffer[removeCount++] = buffered;
        } else if (!pair->IsFinal()) {
            pair->userData = m_callback->PairAdded(userData1, userData2);
            pair->SetFinal();
        }
    }
    // Released only now, because the loop above still reads the pair's flags and user data.
    for (int32_t i = 0; i < removeCount; ++i) {
        RemovePair(m_pairBuffer[i].proxyId1, m_pairBuffer[i].proxyId2);
    }
    m_pairBufferCount = 0;
}
