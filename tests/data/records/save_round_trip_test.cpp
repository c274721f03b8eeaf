/*
 * Takes each save record through its complete text form, from a filled record to a string and back
 * into a fresh record, and then compares the two; a second typed test starts from the empty state.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/binding/document_loader.h"
#include "data/records/minigame_save.h"
#include "description_fill.h"

namespace {

template <class T>
class SaveRoundTrip : public ::testing::Test {};

using SaveRecords =
    ::testing::Types<TSerializeIntArray, TSerializeFloatArray, TSerializeHgeVectorArray,
                     TSerializeOnlyHgeVectorArray, TPulseSerialize, TSerializePaletteFlower,
                     TSerializeMedicalGame, TSerializeBeerGame, TSerializeCircleFlowerGame,
                     TSerializeImPrints, TSVecStringSerialize, TMatch3Serialize, TMiniGameFieldSerialize,
                     TIndiciesWords, TMiniGameWordsSerialize, TMemoryCellSave>;
TYPED_TEST_SUITE(SaveRoundTrip, SaveRecords);

// Saves go through the whole text: declaration, root "Serialize" and the document printer.
TYPED_TEST(SaveRoundTrip, TextKeepsEveryMember) {
    TypeParam written;
    FillRecord(&written);
    // A member still at its initial value could get lost in the text unnoticed, because the fresh
    // record below would hold the same value anyway.
    ASSERT_TRUE(EveryMemberDiffers(written));
    const char* text = nullptr;
    ASSERT_TRUE(WriteXmlText("Serialize", written, &text));
    // The copy keeps the load independent of how long the pointer set by WriteXmlText stays valid.
    const std::string copy = text;

    TypeParam read;
    EXPECT_TRUE(LoadXmlText(copy.c_str(), "Serialize", &read));
    EXPECT_TRUE(XmlEqual(read, written));
}

TYPED_TEST(SaveRoundTrip, EmptyStateReadsBack) {
    ExpectInitialValuesReadBack<TypeParam>();
}

}  // namespace
