/*
 * Runs two threads that write, read and compare the same record types at the same time. The types
 * are local to these tests, so their bindings cannot have been built earlier and both threads meet
 * them at first use. Each thread has its own elements and records; what they share is the binding
 * machinery.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "data/binding/document_loader.h"

namespace {

struct TPoint {
    float x = 0.0f;
    float y = 0.0f;
};

constexpr auto XmlMembers(const TPoint*) {
    return XmlMemberList{XmlRequired("x", &TPoint::x), XmlRequired("y", &TPoint::y)};
}
constexpr const char* XmlItemName(const TPoint*) {
    return "point";
}

struct TTrack {
    std::string name;
    std::vector<TPoint> points;
    XmlId id{};
};

constexpr auto XmlMembers(const TTrack*) {
    return XmlMemberList{XmlRequired("name", &TTrack::name), XmlOptional("points", &TTrack::points),
                         XmlRequired("id", &TTrack::id)};
}

// The location loader binds and writes records while the main thread does the same: the
// first use of a binding and every conversion must be safe from two threads at once.
TEST(BindingThreads, TwoThreadsBindTheSameTypesFromTheirFirstUse) {
    auto work = [](int seed, bool* same) {
        TTrack track{"track " + std::to_string(seed), {}, XmlId(seed)};
        for (int i = 0; i < 50; ++i) {
            // Quarter steps up to 24.5 and whole numbers down to -49 survive being written as
            // short decimal text, so the comparison can be exact.
            track.points.push_back({float(seed * i) * 0.25f, -float(i)});
        }
        *same = true;
        for (int round = 0; round < 20; ++round) {
            TiXmlElement element("Track");
            WriteXml(&element, track);
            TTrack back;
            *same = *same && ReadXml(&element, &back) && XmlEqual(back, track);
            // An element without children lacks the required "name", so the thread must find its
            // own failure noted.
            TiXmlElement broken("Track");
            ReadXml(&broken, &back);
            *same = *same && LastXmlReadFailure().member != nullptr;
        }
    };
    bool same[2] = {false, false};
    std::thread first(work, 1, &same[0]);
    std::thread second(work, 2, &same[1]);
    // Each worker writes its own flag; joining first makes reading them here free of a race.
    first.join();
    second.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

}  // namespace
