// FillRecord for the value kinds the generic filler does not know: ids and physics enums,
// and the self-nesting lists, which get one plain item so the filling ends.
#pragma once

#include <cstdint>
#include <vector>

#include "data/records/notepad_desc.h"
#include "data/records/physics_desc.h"

inline void FillRecord(XmlId* value) {
    *value = XmlId{static_cast<uint32_t>(*value) + 7};
}
inline void FillRecord(XmlBodyId* value) {
    *value = XmlBodyId{static_cast<uint32_t>(*value) + 7};
}
inline void FillRecord(b2JointType* value) {
    *value = b2JointType(*value + 2);
}
inline void FillRecord(b2LimitState* value) {
    *value = b2LimitState(*value + 2);
}
inline void FillRecord(b2ShapeType* value) {
    *value = b2ShapeType(*value + 2);
}
inline void FillRecord(std::vector<TBodyDesc>* value) {
    value->emplace_back().name = "child";
}
inline void FillRecord(std::vector<TPaletteElementXML>* value) {
    value->emplace_back().type = 3;
}

#include "record_fill.h"

template <class T, class MT, XmlUse U>
constexpr bool IsAttributeMember(const XmlMember<T, MT, U>&) {
    return U == XmlUse::kAttribute;
}

// The number of members written as child elements rather than attributes.
template <class T>
constexpr size_t ElementMemberCount() {
    return XmlMembers(static_cast<const T*>(nullptr)).Apply([](const auto&... m) {
        return (size_t{0} + ... + size_t{!IsAttributeMember(m)});
    });
}

// Writes a record with every member changed and reads it back whole.
template <class T>
void ExpectEveryMemberKept() {
    T written;
    FillRecord(&written);
    ASSERT_TRUE(EveryMemberDiffers(written));
    EXPECT_EQ(WrittenNames(written).size(), ElementMemberCount<T>());

    T read;
    EXPECT_TRUE(ReadText(PrintedText("record", written).c_str(), &read));
    EXPECT_TRUE(XmlEqual(read, written));
}

// Required members are written even at their initial values, so the record reads back.
template <class T>
void ExpectInitialValuesReadBack() {
    const T initial;
    TiXmlElement element("record");
    WriteXml(&element, initial);

    T read;
    EXPECT_TRUE(ReadXml(&element, &read));
    EXPECT_TRUE(XmlEqual(read, initial));
}
