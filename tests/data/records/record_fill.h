// Test helpers: records with every bound member away from its initial value, and the
// element names a written record carries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/binding/xml_binding.h"

// Moves every bound member (recursively) away from its initial value; lists get one item.
template <class T>
void FillRecord(T* value) {
    if constexpr (std::is_same_v<T, bool>) {
        *value = !*value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        *value += "text";
    } else if constexpr (std::is_arithmetic_v<T>) {
        *value += 7;
    } else if constexpr (XmlList<T>) {
        FillRecord(&value->emplace_back());
    } else {
        XmlMembers(static_cast<const T*>(nullptr)).Apply([&](const auto&... m) {
            (FillRecord(&(value->*m.member)), ...);
        });
    }
}

// True when no bound member of the record equals its initial value.
template <class T>
bool EveryMemberDiffers(const T& value) {
    return XmlMembers(static_cast<const T*>(nullptr)).Apply([&](const auto&... m) {
        return (!XmlEqual(value.*m.member, XmlInitialValue<T>().*m.member) && ...);
    });
}

inline std::vector<std::string> ChildNames(const TiXmlElement& element) {
    std::vector<std::string> names;
    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        names.emplace_back(child->Value());
    }
    return names;
}

// The names of the elements a record is written with.
template <class T>
std::vector<std::string> WrittenNames(const T& value) {
    TiXmlElement element("record");
    WriteXml(&element, value);
    return ChildNames(element);
}

// The value written under root and printed as a document text.
template <class T>
std::string PrintedText(const char* root, const T& value) {
    TiXmlDocument document;
    auto* element = new TiXmlElement(root);
    document.LinkEndChild(element);  // the document owns it
    WriteXml(element, value);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// Parses a fixture and reads its root into the value; the result of the read.
template <class T>
bool ReadText(const char* text, T* value) {
    TiXmlDocument document;
    document.Parse(text);
    EXPECT_FALSE(document.Error()) << text;
    return ReadXml(document.RootElement(), value);
}
