/*
 * Checks the binding that maps records and lists to XML elements. A record's member list fixes the
 * tags, their order and which are required; reading walks the child elements once in that order,
 * and writing follows the same list. Many tests hinge on the position in that walk: an element
 * which no member takes holds back the members after it. The notes left by a read, the last
 * failure and the first unread element, are checked along with the log.
 */
#include "data/binding/xml_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/binding/document_loader.h"
#include "stderr_capture.h"

namespace {

struct TInner {
    int a = 0;
    std::string b;
};

constexpr auto XmlMembers(const TInner*) {
    return XmlMemberList{XmlRequired("a", &TInner::a), XmlOptional("b", &TInner::b)};
}
// The tag written around each TInner in a list; reading a list does not compare it.
constexpr const char* XmlItemName(const TInner*) {
    return "item";
}

// Some members start at values other than zero, so a member that was skipped can be told from one
// that was read as zero or false.
struct TOuter {
    XmlId id{};
    int count = 0;
    bool flag = true;
    int level = -1;
    TInner inner;
    std::vector<TInner> items;
    float scale = 0.0f;
    std::string name = "none";
};

// The order here is the order the child elements must have. The attribute stands outside it, as it
// is looked up on the element itself.
constexpr auto XmlMembers(const TOuter*) {
    using T = TOuter;
    return XmlMemberList{XmlAttribute("id", &T::id),      XmlRequired("count", &T::count),
                         XmlOptional("flag", &T::flag),   XmlOptional("level", &T::level),
                         XmlOptional("inner", &T::inner), XmlOptional("items", &T::items),
                         XmlOptional("scale", &T::scale), XmlRequired("name", &T::name)};
}

// Two members under one tag take the first and the second element of that name.
struct TTwice {
    int first = 0;
    int second = 0;
};

// This works because a member that matches moves the walk on, so the second "state" is offered the
// following element.
constexpr auto XmlMembers(const TTwice*) {
    return XmlMemberList{XmlRequired("state", &TTwice::first), XmlRequired("state", &TTwice::second)};
}

// Keeps the parsed document alive: root() points into it, so the object must outlive the elements
// taken from it.
class Xml {
public:
    explicit Xml(const char* text) {
        document_.Parse(text);
        EXPECT_FALSE(document_.Error()) << text;
    }
    const TiXmlElement* root() const { return document_.RootElement(); }

private:
    TiXmlDocument document_;
};

std::string Print(const TiXmlElement& element) {
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, which lets the tests compare with
    // one-line literals.
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

template <class T>
std::string Written(const T& value) {
    TiXmlElement element("r");
    EXPECT_TRUE(WriteXml(&element, value));
    return Print(element);
}

// A member looks at the current element. A match consumes it; an optional member without a match
// is passed over with the element left in place, and a required one ends the read with false.
// Members read before the failure keep their new values, as the rows with count 3 show. Tag case
// is ignored, and text or comments between elements are stepped over.
TEST(XmlBinding, ReadsMembersOnlyInDeclarationOrder) {
    // unread: the first element a successful read passed over, noted for the log.
    const struct {
        const char* xml;
        bool read;
        int count;
        bool flag;
        int level;
        std::string name;
        std::string unread;
    } cases[] = {
        {"<r><count>3</count><flag>0</flag><level>4</level><name>n</name></r>", true, 3, false, 4, "n", ""},
        {"<r><count>3</count><name>n</name></r>", true, 3, true, -1, "n", ""},
        // level before flag: flag meets level and is skipped, level reads it, name follows
        {"<r><count>3</count><level>4</level><flag>0</flag><name>n</name></r>", false, 3, true, 4, "none",
         ""},
        // a foreign element: the optional members after it are skipped, the required one fails
        {"<r><count>3</count><junk/><flag>0</flag><name>n</name></r>", false, 3, true, -1, "none", ""},
        {"<r><count>3</count><name>n</name><junk/><flag>0</flag></r>", true, 3, true, -1, "n", "junk"},
        // an optional member after the last one it could stand before
        {"<r><count>3</count><name>n</name><level>4</level></r>", true, 3, true, -1, "n", "level"},
        {"<r><count>3</count><inner><a>1</a><c/></inner><name>n</name></r>", true, 3, true, -1, "n", "c"},
        {"<r><name>n</name><count>3</count></r>", false, 0, true, -1, "none", ""},
        {"<r><count>3</count></r>", false, 3, true, -1, "none", ""},
        {"<r>text<!-- c --><count>3</count>more<name>n</name></r>", true, 3, true, -1, "n", ""},
        {"<r><COUNT>3</COUNT><Name>n</Name></r>", true, 3, true, -1, "n", ""},
        // a flag that does not convert reads as the fresh value, false
        {"<r><count>3</count><flag>yes</flag><name>n</name></r>", true, 3, false, -1, "n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        TOuter value;
        StderrCapture stderrCapture;
        EXPECT_EQ(ReadXml(xml.root(), &value), c.read);
        const std::string log = stderrCapture.Take();
        EXPECT_EQ(value.count, c.count);
        EXPECT_EQ(value.flag, c.flag);
        EXPECT_EQ(value.level, c.level);
        EXPECT_EQ(value.name, c.name);
        // This points into the case's own document, so it is used before that goes out of scope.
        // Rows expecting none also show that the note of an earlier row is not kept.
        const TiXmlElement* unread = LastXmlUnreadElement().element;
        EXPECT_EQ(unread != nullptr ? unread->Value() : "", c.unread);
        // For a row without an unread element the search is for "<>", which must not occur in the
        // log.
        EXPECT_EQ(log.find("<" + c.unread + ">") != std::string::npos, !c.unread.empty()) << log;
    }
}

// A list of records as a record's last member: an item that lacks a required member leaves
// the whole list out, and the log line says which item lacks what (a game entry without its
// <path> took every game of its sub-location with it, without a word).
struct TListLast {
    int count = 0;
    std::vector<TInner> items;
};

// Nothing required follows the list, so a list that is left out does not make the record fail; the
// log is the one sign of the loss.
constexpr auto XmlMembers(const TListLast*) {
    return XmlMemberList{XmlRequired("count", &TListLast::count), XmlOptional("items", &TListLast::items)};
}

TEST(XmlBinding, AListLeftOutForAnItemsMissingMemberNamesTheItemAndTheMember) {
    const struct {
        const char* xml;
        const char* logged;
    } cases[] = {
        {"<r><count>1</count>\n<items><item><a>1</a></item>\n<item><b>x</b></item></items></r>",
         "line 2: <items> in <r> is not read: its <item> of line 3 has <b> where the required <a> belongs"},
        {"<r><count>1</count>\n<items>\n<item/></items></r>",
         "line 2: <items> in <r> is not read: its <item> of line 3 lacks the required <a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        TListLast value;
        StderrCapture stderrCapture;
        EXPECT_TRUE(ReadXml(xml.root(), &value));
        const std::string log = stderrCapture.Take();
        // The first case also has a good item, with a = 1, and it is dropped with the rest.
        EXPECT_TRUE(value.items.empty());
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}

TEST(XmlBinding, AttributesMatchExactlyAndNeverFail) {
    // The id starts at 7 to tell three outcomes apart: a different case or an empty value leaves
    // 7, text that does not convert stores 0, and neither makes the read fail.
    const struct {
        const char* xml;
        XmlId id;
    } cases[] = {
        {"<r id='0x1f'><count>1</count><name/></r>", XmlId(0x1F)},
        {"<r ID='1f'><count>1</count><name/></r>", XmlId(7)},
        {"<r id=''><count>1</count><name/></r>", XmlId(7)},
        {"<r id='zz'><count>1</count><name/></r>", XmlId(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        TOuter value;
        value.id = XmlId(7);
        EXPECT_TRUE(ReadXml(xml.root(), &value));
        EXPECT_EQ(value.id, c.id);
    }
}

TEST(XmlBinding, AbsentMembersKeepWhatTheValueHeld) {
    // The root's own tag is not compared here. Optional members without an element keep their old
    // content, so a record used for a second read can mix old and new values.
    Xml xml("<anything><count>2</count><name>x</name></anything>");
    TOuter value;
    value.level = 9;
    value.items = {{1, "b"}};
    EXPECT_TRUE(ReadXml(xml.root(), &value));
    EXPECT_EQ(value.level, 9);
    ASSERT_EQ(value.items.size(), 1u);
}

TEST(XmlBinding, ScalarTextsAreCondensedAndEmptyElementsLeaveNumbers) {
    Xml xml("<r><count></count><level>  </level><name>  two \n  words  </name></r>");
    TOuter value;
    value.count = 5;
    EXPECT_TRUE(ReadXml(xml.root(), &value));
    // Not the 5 from before: the element matched, so the fresh value replaced the old one although
    // its text was empty.
    EXPECT_EQ(value.count, 0);  // a fresh member value that did not convert
    EXPECT_EQ(value.level, 0);
    // TinyXML trims the text and folds each run of blanks and line breaks into one blank.
    EXPECT_EQ(value.name, "two words");
}

TEST(XmlBinding, NestedRecordFailureIsAbsorbedByAnOptionalMember) {
    // inner lacks its required "a": inner is skipped without consuming its element, so
    // every later optional member is offered <inner> and the required name fails.
    Xml xml("<r><count>1</count><inner><b>x</b></inner><scale>2</scale><name>n</name></r>");
    TOuter value;
    EXPECT_FALSE(ReadXml(xml.root(), &value));
    EXPECT_EQ(value.inner.b, "");
    // <scale> is present but never reached, because the walk still stands at <inner>.
    EXPECT_EQ(value.scale, 0.0f);
    // The failure names the member that ended the read, not the nested record where the trouble
    // began.
    EXPECT_STREQ(LastXmlReadFailure().member, "name");
}

TEST(XmlBinding, ListsReadEveryChildElementWhateverSizeSays) {
    // The child count decides, not the size attribute, and child tags are free. An item that does
    // not convert, such as "oops", becomes 0 and does not fail the list.
    const struct {
        const char* xml;
        bool read;
        std::vector<int> items;
    } cases[] = {
        {"<l size='2'><param>1</param><param>2</param></l>", true, {1, 2}},
        {"<l><x>1</x><y>2</y><z>3</z></l>", true, {1, 2, 3}},
        {"<l size='5'><param>4</param></l>", true, {4}},
        {"<l size='1'>text only</l>", true, {}},
        {"<l><param>1</param><param>oops</param></l>", true, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Xml xml(c.xml);
        // Old entries make it visible that a read replaces the list rather than adding to it.
        std::vector<int> list = {9, 9, 9, 9};
        EXPECT_EQ(ReadXml(xml.root(), &list), c.read);
        EXPECT_EQ(list, c.items);
    }
}

TEST(XmlBinding, ListReadStopsAfterKeepingTheFailingItem) {
    Xml xml("<l><item><a>1</a></item><item><a>2</a></item><item><b>x</b></item><item><a>4</a></item></l>");
    std::vector<TInner> list;
    EXPECT_FALSE(ReadXml(xml.root(), &list));
    // Two good items and the one that failed; the fourth is not read. A caller reading a list
    // directly must therefore check the result before using the entries.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].a, 2);
}

TEST(XmlBinding, FailedListMemberIsDiscardedWhole) {
    // The same kind of failure inside a record: the optional list member drops the partial list
    // and keeps the old one. <items> stays unconsumed, so the required name meets it and the
    // record fails.
    Xml xml("<r><count>1</count><items><item><a>1</a></item><item/></items><name>n</name></r>");
    TOuter value;
    value.items = {{7, ""}};
    EXPECT_FALSE(ReadXml(xml.root(), &value));
    ASSERT_EQ(value.items.size(), 1u);
    EXPECT_EQ(value.items[0].a, 7);
}

TEST(XmlBinding, MembersSharingATagTakeTheirElementsInOrder) {
    Xml xml("<r><state>1</state><state>2</state></r>");
    TTwice value;
    EXPECT_TRUE(ReadXml(xml.root(), &value));
    EXPECT_EQ(value.first, 1);
    EXPECT_EQ(value.second, 2);
}

TEST(XmlBinding, WritesOnlyWhatDiffersFromTheInitialZero) {
    TOuter value;
    // inner, items and scale are missing because they are zero or empty and the record also starts
    // them that way. The required count is written even as 0.
    EXPECT_EQ(Written(value),
              "<r id=\"00000000\"><count>0</count><flag>1</flag><level>-1</level><name>none</name></r>");
    // flag and level are zero now but are still written: left out, they would read back as their
    // starting values, true and -1. Negative zero counts as different from zero.
    value.flag = false;
    value.level = 0;
    value.scale = -0.0f;
    value.name = "";
    EXPECT_EQ(
        Written(value),
        "<r "
        "id=\"00000000\"><count>0</count><flag>0</flag><level>0</level><scale>-0</scale><name></name></r>");
}

TEST(XmlBinding, WritesListsWithTheirSizeAndItemNames) {
    TOuter value;
    // The rule holds inside items as well: the empty b of the first is left out, while a is
    // required and so always written.
    value.items = {{1, ""}, {2, "b"}};
    value.inner = {0, "x"};
    const std::string text = Written(value);
    EXPECT_NE(
        text.find(
            "<inner><a>0</a><b>x</b></inner><items size=\"2\"><item><a>1</a></item><item><a>2</a><b>b</b>"
            "</item></items>"),
        std::string::npos)
        << text;
    // An empty list written on its own still gets its size, whereas as an optional member it is
    // left out altogether.
    EXPECT_EQ(Written(std::vector<int>{}), "<r size=\"0\" />");
    EXPECT_EQ(Written(std::vector<std::string>{"a b", ""}),
              "<r size=\"2\"><action>a b</action><action></action></r>");
}

TEST(XmlBinding, WriteAppendsAfterExistingChildren) {
    TiXmlElement element("r");
    // LinkEndChild hands ownership to the parent, so the new element is not deleted here.
    element.LinkEndChild(new TiXmlElement("first"));
    // Existing children stay, so writing into a used element adds to it instead of replacing its
    // content.
    EXPECT_TRUE(WriteXml(&element, TInner{3, ""}));
    EXPECT_EQ(Print(element), "<r><first /><a>3</a></r>");
}

TEST(XmlBinding, RoundTripsEveryMember) {
    TOuter value;
    value.id = XmlId(0xABCDEF01);
    value.count = -4;
    // false, 0 and the empty name differ from what a new TOuter holds, so leaving any of them out
    // of the text would show up in the comparison.
    value.flag = false;
    value.level = 0;
    value.inner = {5, "in ner"};
    value.items = {{1, "x"}, {0, ""}};
    value.scale = 0.25f;
    value.name = "";
    TiXmlElement element("r");
    WriteXml(&element, value);
    TOuter back;
    ASSERT_TRUE(ReadXml(&element, &back));
    EXPECT_TRUE(XmlEqual(back, value));
}

TEST(XmlBinding, BindingsAreBuiltOnce) {
    // Equal addresses show that the second call returned the same object instead of building
    // another; lists and plain scalars follow the same rule.
    EXPECT_EQ(&GetBinding<TOuter>(), &GetBinding<TOuter>());
    EXPECT_EQ(&GetBinding<std::vector<TInner>>(), &GetBinding<std::vector<TInner>>());
    const TiXmlBinding<int>& binding = GetBinding<int>();
    EXPECT_EQ(&binding, &GetBinding<int>());
}

TEST(XmlBinding, NullElementReadsNothing) {
    TOuter value;
    // RootElement() of an empty document is null, so its result can be passed on and simply yields
    // false.
    EXPECT_FALSE(ReadXml(static_cast<const TiXmlElement*>(nullptr), &value));
    EXPECT_FALSE(WriteXml(static_cast<TiXmlElement*>(nullptr), value));
}

}  // namespace
