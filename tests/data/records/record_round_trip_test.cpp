/*
 * Runs two typed tests over the media, sound and scene record types, instantiated by gtest once
 * per type in Records, with the checks themselves left to shared template helpers.
 */
#include <gtest/gtest.h>

#include "data/records/edge_field_mask.h"
#include "data/records/media_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/sound_desc.h"
#include "description_fill.h"

// Every record of these files, written with every member changed and at its initial values.
namespace {

// Holds no state; it exists so that gtest can pass the record type to both tests as TypeParam, and
// a type gets covered by being in Records.
template <class T>
class MediaAndSceneRoundTrip : public ::testing::Test {};

using Records =
    ::testing::Types<TCursorDesc, TCursorsDesc, TWindStruct, TMovieDesc, TMovieDescStr, TAffineBehavior,
                     TLayerMovie, TTarvicMovie, TSoundDesc, TSoundArray, TMagicParticleDescStruct,
                     TSceneMagicParticles, TObjectParticles, TSceneAnimations, TWorldAnimBind, TParticleConst,
                     THOObject, TWorldField, THOScene, TGlobalObject, TBlockFindOpen, TEdgeFieldMask>;
TYPED_TEST_SUITE(MediaAndSceneRoundTrip, Records);

TYPED_TEST(MediaAndSceneRoundTrip, KeepsEveryMember) {
    ExpectEveryMemberKept<TypeParam>();
}

TYPED_TEST(MediaAndSceneRoundTrip, InitialValuesReadBack) {
    ExpectInitialValuesReadBack<TypeParam>();
}

}  // namespace
