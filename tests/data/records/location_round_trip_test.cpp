/*
 * Runs the same two round-trip checks for each record type in one list, using a typed test suite
 * whose bodies call a helper with the type under test. A new record gets both checks by being
 * added to Records.
 */
#include <gtest/gtest.h>

#include "data/records/game_desc.h"
#include "data/records/global_map_desc.h"
#include "data/records/location_desc.h"
#include "data/records/world_object_desc.h"
#include "description_fill.h"

// Every record of these files, written with every member changed and at its initial values.
namespace {

// The fixture has no state of its own; typed tests need a class template to instantiate per type.
template <class T>
class ObjectAndLocationRoundTrip : public ::testing::Test {};

using Records =
    ::testing::Types<TRenderBlockDesc, TStateHidingObjDesc, THidingObjectDesc, TActivateObj, TEmotionDesc,
                     TInventoryFinish, TSubGameBlock, TSubGameDesc, TGame, TPromt, TPlayerBlockDesc,
                     TSubLocation, TLocation, TTask, TTaskStruct, TCirclesDesc, THistoryCommics, TButtonsPlay,
                     TStateGlobalSub, TTransitionGlobalMap, TGlobalMapSub, TGlobalMapDesc, TGlobalRoomDesc,
                     TElementGlobalMap, TGlobalMapAdvanced, TLevelSprite, TMapLevelSprites>;
TYPED_TEST_SUITE(ObjectAndLocationRoundTrip, Records);

TYPED_TEST(ObjectAndLocationRoundTrip, KeepsEveryMember) {
    ExpectEveryMemberKept<TypeParam>();
}

TYPED_TEST(ObjectAndLocationRoundTrip, InitialValuesReadBack) {
    ExpectInitialValuesReadBack<TypeParam>();
}

}  // namespace
