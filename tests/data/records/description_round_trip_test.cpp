/*
 * Puts each record type in Descriptions through two round trips, one with its members changed and
 * one with its initial values, using the helpers of description_fill.h. A type added to the list
 * gets both tests, provided FillRecord can handle each of its members.
 */
#include <gtest/gtest.h>

#include "data/records/dialog_desc.h"
#include "data/records/hint_behaviour_desc.h"
#include "data/records/minigame_desc.h"
#include "data/records/shop_desc.h"
#include "description_fill.h"

namespace {

template <class T>
class DescriptionRoundTrip : public ::testing::Test {};

using Descriptions =
    ::testing::Types<TConversation, TPersDialog, TPersDialogs, TDialogHintObjDesc, TDialogHintObj,
                     TGlobalObjectStr, TTutorial, TTutorialDesc, TCredits, TShopingObjectDesc, TGardenField,
                     TGardenDesc, TLabDesc, TLaboratoryDesc, TNotePadNode, TNotePadPage, TNodePad,
                     TPaletteElementXML, TPaletteDesc, THintDesc, TStepHint, TBlockHint, THintBehavior,
                     TSpriteStates, TMiniGameField, TPuzzleDesc, TClassicPuzzleDesc, TLettersDesc,
                     TReadWordsDesc, TMemoryDesc, TBonusDesc, TSpecialCounter, TCellCounterGui,
                     TSpecialObjectUp, TBonusesSpecArray, TWordsDesc>;
TYPED_TEST_SUITE(DescriptionRoundTrip, Descriptions);

// Besides comparing the records, the helper checks the written names against the number of element
// members, so a skipped member shows up there too.
TYPED_TEST(DescriptionRoundTrip, KeepsEveryMember) {
    ExpectEveryMemberKept<TypeParam>();
}

TYPED_TEST(DescriptionRoundTrip, InitialValuesReadBack) {
    ExpectInitialValuesReadBack<TypeParam>();
}

}  // namespace
