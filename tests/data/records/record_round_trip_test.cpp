#include <gtest/gtest.h>

#include "data/records/edge_field_mask.h"
#include "data/records/game_desc.h"
#include "data/records/global_map_desc.h"
#include "data/records/location_desc.h"
#include "data/records/media_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/sound_desc.h"
#include "data/records/world_object_desc.h"
#include "record_fill.h"

namespace {

template <class T>
class RecordRoundTrip : public ::testing::Test {};

using Records =
    ::testing::Types<TCursorDesc, TCursorsDesc, TWindStruct, TMovieDesc, TMovieDescStr, TAffineBehavior,
                     TLayerMovie, TTarvicMovie, TSoundDesc, TSoundArray, TMagicParticleDescStruct,
                     TSceneMagicParticles, TObjectParticles, TSceneAnimations, TWorldAnimBind, TParticleConst,
                     THOObject, TWorldField, THOScene, TGlobalObject, TBlockFindOpen, TEdgeFieldMask,
                     TRenderBlockDesc, TStateHidingObjDesc, THidingObjectDesc, TActivateObj, TEmotionDesc,
                     TInventoryFinish, TSubGameBlock, TSubGameDesc, TGame, TPromt, TPlayerBlockDesc,
                     TSubLocation, TLocation, TTask, TTaskStruct, TCirclesDesc, THistoryCommics, TButtonsPlay,
                     TStateGlobalSub, TTransitionGlobalMap, TGlobalMapSub, TGlobalMapDesc, TGlobalRoomDesc,
                     TElementGlobalMap, TGlobalMapAdvanced, TLevelSprite, TMapLevelSprites>;
TYPED_TEST_SUITE(RecordRoundTrip, Records);

TYPED_TEST(RecordRoundTrip, KeepsEveryMember) {
    TypeParam written;
    FillRecord(&written);
    ASSERT_TRUE(EveryMemberDiffers(written));

    TiXmlElement element("record");
    WriteXml(&element, written);
    EXPECT_EQ(ChildNames(element).size(), std::tuple_size_v<decltype(XmlMembers(&written))>);

    TypeParam read;
    EXPECT_TRUE(ReadText(PrintedText("record", written).c_str(), &read));
    EXPECT_TRUE(XmlEqual(read, written));
}

// Required members are written even at their initial values, so the record reads back.
TYPED_TEST(RecordRoundTrip, InitialValuesReadBack) {
    const TypeParam initial;
    TiXmlElement element("record");
    WriteXml(&element, initial);

    TypeParam read;
    EXPECT_TRUE(ReadXml(&element, &read));
    EXPECT_TRUE(XmlEqual(read, initial));
}

}  // namespace
