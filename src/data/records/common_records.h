// The small value records that the larger descriptions share: the two vector types, a
// rectangle, the physics matrix and box, the value bag, integer pairs and the wind
// declarations.
#pragma once

#include <string>
#include <vector>

#include "core/engine/vector.h"
#include "data/binding/xml_binding.h"
#include "physics/types/math.h"

constexpr auto XmlMembers(const hgeVector*) {
    return XmlMemberList{XmlRequired("x", &hgeVector::x), XmlRequired("y", &hgeVector::y)};
}
constexpr const char* XmlItemName(const hgeVector*) {
    return "hge_vector";
}

// Physics vectors carry their components as attributes of the element that holds them.
constexpr auto XmlMembers(const b2Vec2*) {
    return XmlMemberList{XmlAttribute("x", &b2Vec2::x), XmlAttribute("y", &b2Vec2::y)};
}
constexpr const char* XmlItemName(const b2Vec2*) {
    return "vertex";
}

constexpr auto XmlMembers(const b2Mat22*) {
    return XmlMemberList{XmlRequired("clmn1", &b2Mat22::clmn1), XmlRequired("clmn2", &b2Mat22::clmn2)};
}

constexpr auto XmlMembers(const b2AABB*) {
    return XmlMemberList{XmlRequired("min", &b2AABB::min), XmlRequired("max", &b2AABB::max)};
}

// An integer rectangle in logical screen pixels.
struct TRECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr auto XmlMembers(const TRECT*) {
    return XmlMemberList{XmlRequired("left", &TRECT::left), XmlRequired("top", &TRECT::top),
                         XmlRequired("right", &TRECT::right), XmlRequired("bottom", &TRECT::bottom)};
}
constexpr const char* XmlItemName(const TRECT*) {
    return "rect";
}

// A bag of typed values; each record that holds one gives the members their meaning.
struct TUniVec {
    int int_value = 0;
    int int_value2 = 0;
    hgeVector vec_value;
    float float_value = 0.0f;
    float float_value2 = 0.0f;
    float float_value3 = 0.0f;
    bool bool_value = false;
    bool bool_value2 = false;
    std::string string_value;
    std::string string_value2;
    std::string string_value3;
    hgeVector vec_value2;
    TRECT rect1;

    // Wide copies of the texts made by the users at run time; not part of the file.
    std::wstring wstring_value;
    std::wstring wstring_value2;
    std::wstring wstring_value3;
};

constexpr auto XmlMembers(const TUniVec*) {
    using T = TUniVec;
    return XmlMemberList{XmlOptional("int_value", &T::int_value),
                         XmlOptional("int_value2", &T::int_value2),
                         XmlOptional("vec_value", &T::vec_value),
                         XmlOptional("float_value", &T::float_value),
                         XmlOptional("float_value2", &T::float_value2),
                         XmlOptional("float_value3", &T::float_value3),
                         XmlOptional("bool_value", &T::bool_value),
                         XmlOptional("bool_value2", &T::bool_value2),
                         XmlOptional("string_value", &T::string_value),
                         XmlOptional("string_value2", &T::string_value2),
                         XmlOptional("string_value3", &T::string_value3),
                         XmlOptional("vec_value2", &T::vec_value2),
                         XmlOptional("rect1", &T::rect1)};
}
constexpr const char* XmlItemName(const TUniVec*) {
    return "value";
}

// One entry of an integer map of a puzzle's saved state.
struct TPairStr {
    int first = 0;
    int second = 0;
};

constexpr auto XmlMembers(const TPairStr*) {
    return XmlMemberList{XmlRequired("first", &TPairStr::first), XmlRequired("second", &TPairStr::second)};
}
constexpr const char* XmlItemName(const TPairStr*) {
    return "pairs";
}

// The saved state of the classic jigsaw game, root "Serialize".
struct TPairStrExVec {
    int mode = 0;  // applied only when it equals the current profile's mode
    std::vector<TPairStr> vector;
};

constexpr auto XmlMembers(const TPairStrExVec*) {
    return XmlMemberList{XmlRequired("mode", &TPairStrExVec::mode),
                         XmlRequired("vector", &TPairStrExVec::vector)};
}

// One wind description: its key and the path of its file.
struct TDeclaration {
    std::string Name;
    std::string Dir;
};

constexpr auto XmlMembers(const TDeclaration*) {
    return XmlMemberList{XmlRequired("Name", &TDeclaration::Name), XmlRequired("Dir", &TDeclaration::Dir)};
}
constexpr const char* XmlItemName(const TDeclaration*) {
    return "declaration";
}

// Root "Declarations" of the wind declaration file.
struct TDeclarations {
    std::vector<TDeclaration> declaration_array;
};

constexpr auto XmlMembers(const TDeclarations*) {
    return XmlMemberList{XmlRequired("declaration_array", &TDeclarations::declaration_array)};
}
