/*
 * Pins down the XML form of the shared records in both directions. Written turns a value into one
 * line of text so the expected XML can be compared whole, while the reading tests feed literals to
 * ReadText or LoadXmlText and look at what the members end up holding. The typed suite at the end
 * fills each listed record, writes it to an element and reads it back, which catches a member that
 * the bindings lose.
 */
#include "data/records/common_records.h"

#include <gtest/gtest.h>

#include <string>

#include "data/binding/document_loader.h"
#include "data/records/game_params.h"
#include "data/records/image_desc.h"
#include "record_fill.h"

namespace {

// Stream printing makes TinyXML leave out indentation and line breaks, so the result can be
// matched against a single literal.
std::string Written(const char* root, const auto& value) {
    TiXmlElement element(root);
    WriteXml(&element, value);
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

TEST(CommonRecords, PhysicsVectorsAreAttributes) {
    EXPECT_EQ(Written("pos", b2Vec2{1.5f, -2.0f}), "<pos x=\"1.5\" y=\"-2\" />");
    EXPECT_EQ(Written("R", b2Mat22{{1, 0}, {0, 1}}),
              "<R><clmn1 x=\"1\" y=\"0\" /><clmn2 x=\"0\" y=\"1\" /></R>");

    // The preset 3 and 4 must survive: x and y given as child elements are passed over without
    // failing the read.
    b2Vec2 vector{3.0f, 4.0f};
    EXPECT_TRUE(ReadText("<pos><x>1</x><y>2</y></pos>", &vector));
    EXPECT_EQ(vector.x, 3.0f);
    EXPECT_EQ(vector.y, 4.0f);

    // Element names match regardless of case, so MIN fills min. The y missing from max is no error
    // and comes out as 0.
    b2AABB box;
    EXPECT_TRUE(ReadText("<worldAABB><MIN x='-1' y='-2'/><max x='3'/></worldAABB>", &box));
    EXPECT_EQ(box.min.y, -2.0f);
    EXPECT_EQ(box.max.x, 3.0f);
    EXPECT_EQ(box.max.y, 0.0f);
}

TEST(CommonRecords, DefaultValueBagIsAnEmptyElement) {
    EXPECT_EQ(Written("value", TUniVec{}), "<value />");
    TUniVec bag;
    // One changed edge is enough to bring out the whole rectangle, its three zero edges included.
    bag.rect1.right = 5;
    EXPECT_EQ(Written("value", bag),
              "<value><rect1><left>0</left><top>0</top><right>5</right><bottom>0</bottom></rect1></value>");
}

TEST(CommonRecords, RectangleNeedsAllFourEdges) {
    TRECT rect;
    EXPECT_FALSE(ReadText("<rect><left>1</left><top>2</top><right>3</right></rect>", &rect));
    // Edges read before the missing bottom stay in the record even though the read fails.
    EXPECT_EQ(rect.right, 3);
    std::vector<TRECT> rects;
    EXPECT_FALSE(ReadText("<rects><rect><left>1</left><top>2</top><right>3</right></rect></rects>", &rects));
    // Inside a TUniVec the rectangle is optional: an incomplete one does not fail the bag, and its
    // left of 1 is not carried over.
    TUniVec bag;
    EXPECT_TRUE(ReadText("<value><rect1><left>1</left></rect1></value>", &bag));
    EXPECT_EQ(bag.rect1.left, 0);
}

TEST(CommonRecords, JigsawStateRoundTripsAsText) {
    const TPairStrExVec state{2, {{0, 5}, {1, -3}}};
    const char* text = nullptr;
    ASSERT_TRUE(WriteXmlText("Serialize", state, &text));
    EXPECT_NE(std::string(text).find("<vector size=\"2\">"), std::string::npos) << text;
    TPairStrExVec back;
    ASSERT_TRUE(LoadXmlText(std::string(text).c_str(), "Serialize", &back));
    EXPECT_TRUE(XmlEqual(back, state));
}

TEST(CommonRecords, WindDeclarationsRead) {
    TDeclarations declarations;
    EXPECT_TRUE(ReadText(R"(<Declarations><declaration_array size="2">
        <declaration><Name>leaves</Name><Dir>Data/Scripts/Wind/leaves.xml</Dir></declaration>
        <declaration><name>snow</name><dir>Data/Scripts/Wind/snow.xml</dir></declaration>
        </declaration_array></Declarations>)",
                         &declarations));
    ASSERT_EQ(declarations.declaration_array.size(), 2u);
    EXPECT_EQ(declarations.declaration_array[1].Dir, "Data/Scripts/Wind/snow.xml");
}

TEST(CommonRecords, ImageWithSoundRoundTrips) {
    TImage image;
    image.sprite = "face";
    image.pos = {10.0f, 20.0f};
    image.life_time = 2.5f;
    image.sound.name = "speech";
    image.sound.loop = true;
    image.video_loop_pos = {-1.0f, 0.0f};
    TiXmlElement element("image");
    WriteXml(&element, image);
    TImage back;
    ASSERT_TRUE(ReadXml(&element, &back));
    EXPECT_TRUE(XmlEqual(back, image));
    EXPECT_EQ(back.animation, -1);
}

template <class T>
class CommonRecordRoundTrip : public testing::Test {};

using CommonRecords =
    testing::Types<hgeVector, b2Vec2, b2Mat22, b2AABB, TRECT, TUniVec, TImage, TPairStr, TPairStrExVec,
                   TDeclaration, TDeclarations, TDefSettings, TThunderStormAuthorize, TGameParams>;
TYPED_TEST_SUITE(CommonRecordRoundTrip, CommonRecords);

TYPED_TEST(CommonRecordRoundTrip, KeepsEveryMember) {
    TypeParam written;
    FillRecord(&written);
    // A member still at its default would compare equal even if it were never written or read.
    ASSERT_TRUE(EveryMemberDiffers(written));
    TiXmlElement element("record");
    WriteXml(&element, written);
    TypeParam read;
    EXPECT_TRUE(ReadXml(&element, &read));
    EXPECT_TRUE(XmlEqual(read, written)) << PrintedText("record", written);
}

}  // namespace
