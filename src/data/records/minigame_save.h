// The saved states of the mini-games, each a text with the root "Serialize". Every member
// is required and lists are written even when empty, so a text that lost an element does
// not restore at all.
#pragma once

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"

struct TSerializeIntArray {
    std::vector<int> int_array;
};

constexpr auto XmlMembers(const TSerializeIntArray*) {
    return XmlMemberList{XmlRequired("int_array", &TSerializeIntArray::int_array)};
}

struct TSerializeFloatArray {
    std::vector<float> float_array;
};

constexpr auto XmlMembers(const TSerializeFloatArray*) {
    return XmlMemberList{XmlRequired("float_array", &TSerializeFloatArray::float_array)};
}

// The drag games keep positions only in cell order; others match cells by their first state
// name and also keep each cell's angle.
struct TSerializeHgeVectorArray {
    std::vector<hgeVector> hge_vec_array;
    std::vector<float> float_val;
    std::vector<std::string> string_array;
};

constexpr auto XmlMembers(const TSerializeHgeVectorArray*) {
    using T = TSerializeHgeVectorArray;
    return XmlMemberList{XmlRequired("hge_vec_array", &T::hge_vec_array),
                         XmlRequired("float_val", &T::float_val),
                         XmlRequired("string_array", &T::string_array)};
}

struct TSerializeOnlyHgeVectorArray {
    std::vector<hgeVector> hge_vec_array;
};

constexpr auto XmlMembers(const TSerializeOnlyHgeVectorArray*) {
    return XmlMemberList{XmlRequired("hge_vec_array", &TSerializeOnlyHgeVectorArray::hge_vec_array)};
}

struct TPulseSerialize {
    std::vector<int> object_matrix;
    std::vector<int> link_matrix;
};

constexpr auto XmlMembers(const TPulseSerialize*) {
    return XmlMemberList{XmlRequired("object_matrix", &TPulseSerialize::object_matrix),
                         XmlRequired("link_matrix", &TPulseSerialize::link_matrix)};
}

struct TSerializePaletteFlower {
    TSerializeIntArray disabled;  // locked cells of the current group
    int current = 0;              // the current group
};

constexpr auto XmlMembers(const TSerializePaletteFlower*) {
    return XmlMemberList{XmlRequired("disabled", &TSerializePaletteFlower::disabled),
                         XmlRequired("current", &TSerializePaletteFlower::current)};
}

struct TSerializeMedicalGame {
    TSerializeFloatArray rotates1;  // current angles
    TSerializeFloatArray rotates2;  // target angles
};

constexpr auto XmlMembers(const TSerializeMedicalGame*) {
    return XmlMemberList{XmlRequired("rotates1", &TSerializeMedicalGame::rotates1),
                         XmlRequired("rotates2", &TSerializeMedicalGame::rotates2)};
}

struct TSerializeBeerGame {
    TSerializeIntArray array1;  // states
    TSerializeIntArray array2;  // always empty
    TSerializeIntArray array3;  // flip flags
    TSerializeIntArray array4;  // manual-render flags
};

constexpr auto XmlMembers(const TSerializeBeerGame*) {
    using T = TSerializeBeerGame;
    return XmlMemberList{XmlRequired("array1", &T::array1), XmlRequired("array2", &T::array2),
                         XmlRequired("array3", &T::array3), XmlRequired("array4", &T::array4)};
}

struct TSerializeCircleFlowerGame {
    TSerializeFloatArray array1;
    TSerializeFloatArray array2;
    TSerializeFloatArray array3;      // current angles
    TSerializeHgeVectorArray array4;  // positions
    TSerializeFloatArray array5;      // target angles
};

constexpr auto XmlMembers(const TSerializeCircleFlowerGame*) {
    using T = TSerializeCircleFlowerGame;
    return XmlMemberList{XmlRequired("array1", &T::array1), XmlRequired("array2", &T::array2),
                         XmlRequired("array3", &T::array3), XmlRequired("array4", &T::array4),
                         XmlRequired("array5", &T::array5)};
}

// Two members share the element name "state": only their places tell them apart.
struct TSerializeImPrints {
    TSerializeFloatArray rotates;
    int state = 0;
    TSerializeHgeVectorArray positions;
    TSerializeIntArray states;
};

constexpr auto XmlMembers(const TSerializeImPrints*) {
    using T = TSerializeImPrints;
    return XmlMemberList{XmlRequired("rotates", &T::rotates), XmlRequired("state", &T::state),
                         XmlRequired("positions", &T::positions), XmlRequired("state", &T::states)};
}

struct TSVecStringSerialize {
    std::vector<std::string> serialize_string;  // the words found
};

constexpr auto XmlMembers(const TSVecStringSerialize*) {
    return XmlMemberList{XmlRequired("serialize_string", &TSVecStringSerialize::serialize_string)};
}

struct TMatch3Serialize {
    std::vector<int> iteration_matrix;
    std::vector<int> bonus_iteration_matrix;
    std::vector<int> objects_matrix;
    std::vector<std::string> counters_finding;
    std::vector<int> counters_finding_int;
    int current_clicks = 0;
    int accepted_counters = 0;
    std::vector<int> open_hints;
};

constexpr auto XmlMembers(const TMatch3Serialize*) {
    using T = TMatch3Serialize;
    return XmlMemberList{XmlRequired("iteration_matrix", &T::iteration_matrix),
                         XmlRequired("bonus_iteration_matrix", &T::bonus_iteration_matrix),
                         XmlRequired("objects_matrix", &T::objects_matrix),
                         XmlRequired("counters_finding", &T::counters_finding),
                         XmlRequired("counters_finding_int", &T::counters_finding_int),
                         XmlRequired("current_clicks", &T::current_clicks),
                         XmlRequired("accepted_counters", &T::accepted_counters),
                         XmlRequired("open_hints", &T::open_hints)};
}

// One place of a field's cell map: at column x and row y the value i.
struct TMiniGameFieldSerialize {
    int x = 0;
    int y = 0;
    int i = 0;
};

constexpr auto XmlMembers(const TMiniGameFieldSerialize*) {
    using T = TMiniGameFieldSerialize;
    return XmlMemberList{XmlRequired("x", &T::x), XmlRequired("y", &T::y), XmlRequired("i", &T::i)};
}
constexpr const char* XmlItemName(const TMiniGameFieldSerialize*) {
    return "coords";
}

// The cells of one found word.
struct TIndiciesWords {
    std::vector<int> indicies;
};

constexpr auto XmlMembers(const TIndiciesWords*) {
    return XmlMemberList{XmlRequired("indicies", &TIndiciesWords::indicies)};
}
constexpr const char* XmlItemName(const TIndiciesWords*) {
    return "iv";
}

struct TMiniGameWordsSerialize {
    std::vector<TMiniGameFieldSerialize> fields;
    std::vector<std::string> findings;
    std::vector<TIndiciesWords> indicies;  // one per found word, in the same order
};

constexpr auto XmlMembers(const TMiniGameWordsSerialize*) {
    using T = TMiniGameWordsSerialize;
    return XmlMemberList{XmlRequired("fields", &T::fields), XmlRequired("findings", &T::findings),
                         XmlRequired("indicies", &T::indicies)};
}

// One object of the memory game's board.
struct TMemoryCellSave {
    std::string type_obj;  // its world-object description
    int index = 0;         // the cell it lies on
};

constexpr auto XmlMembers(const TMemoryCellSave*) {
    return XmlMemberList{XmlRequired("type_obj", &TMemoryCellSave::type_obj),
                         XmlRequired("index", &TMemoryCellSave::index)};
}
constexpr const char* XmlItemName(const TMemoryCellSave*) {
    return "block";
}

// One writer and reader per shared record. The writer appends the record's members to the
// element; the reader fills the record from the element's children and is false when the
// element is null or a member is missing or unreadable.
bool WriteSerializeHgeVectorArray(TiXmlElement* element, const TSerializeHgeVectorArray& record);
[[nodiscard]] bool ReadSerializeHgeVectorArray(const TiXmlElement* element, TSerializeHgeVectorArray* record);
bool WriteSerializeIntArray(TiXmlElement* element, const TSerializeIntArray& record);
[[nodiscard]] bool ReadSerializeIntArray(const TiXmlElement* element, TSerializeIntArray* record);
bool WriteSerializeOnlyHgeVectorArray(TiXmlElement* element, const TSerializeOnlyHgeVectorArray& record);
[[nodiscard]] bool ReadSerializeOnlyHgeVectorArray(const TiXmlElement* element,
                                                   TSerializeOnlyHgeVectorArray* record);
bool WriteSerializeFloatArray(TiXmlElement* element, const TSerializeFloatArray& record);
[[nodiscard]] bool ReadSerializeFloatArray(const TiXmlElement* element, TSerializeFloatArray* record);
bool WriteSerializeImPrints(TiXmlElement* element, const TSerializeImPrints& record);
[[nodiscard]] bool ReadSerializeImPrints(const TiXmlElement* element, TSerializeImPrints* record);
bool WriteMiniGameWordsSerialize(TiXmlElement* element, const TMiniGameWordsSerialize& record);
[[nodiscard]] bool ReadMiniGameWordsSerialize(const TiXmlElement* element, TMiniGameWordsSerialize* record);
