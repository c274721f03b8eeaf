/*
 * Runs two shared round-trip checks on the physics records: gtest builds both typed tests once per
 * type in PhysicsRecords and hands that type to the helpers as their template argument.
 */
#include <gtest/gtest.h>

#include "data/records/physics_desc.h"
#include "description_fill.h"

namespace {

template <class T>
class PhysicsRoundTrip : public ::testing::Test {};

using PhysicsRecords =
    ::testing::Types<TAbility, TBodyEvent, TBodyEntityDesc, TJointEntityDesc, TBaseEntityDesc,
                     TCircleShapeDesc, TPolyShapeDesc, TShapeDesc, TRevoluteJointDesc, TDistanceJointDesc,
                     TPrismaticJointDesc, TJointDesc, TBodyDesc, TWorldDesc, TB2Description, TSpaceDesc,
                     TInstrumentDef2, TB2Scene>;
// The fixture is empty, so adding a type to PhysicsRecords is enough to run both tests on it.
TYPED_TEST_SUITE(PhysicsRoundTrip, PhysicsRecords);

TYPED_TEST(PhysicsRoundTrip, KeepsEveryMember) {
    ExpectEveryMemberKept<TypeParam>();
}

TYPED_TEST(PhysicsRoundTrip, InitialValuesReadBack) {
    ExpectInitialValuesReadBack<TypeParam>();
}

}  // namespace
