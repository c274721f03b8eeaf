// Binding of typed values to XML elements: scalars to an element's text, records to its
// attributes and child elements, lists to one child element per item. ReadXml and
// WriteXml are the one way a value is read from or written to an element; docs/binding.md
// shows how a record declares its members.
#pragma once

#include <tinyxml.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/binding/scalar_binding.h"

// The three tag names of the member being bound, handed down to the member's binding.
// No binding interprets them.
struct BindParams {
    const char* tags[3] = {nullptr, nullptr, nullptr};
};

// One binding object per bindable type, owned by the binding layer for the whole run.
template <class T>
class TiXmlBinding {
public:
    // The element's own name is not examined: the caller has matched it already.
    virtual bool FromElement(const TiXmlElement& element, T* value, BindParams& params) const = 0;
    // Appends the value's text, attributes or child elements to the element.
    virtual bool ToElement(TiXmlElement& element, const T& value, BindParams& params) const = 0;

protected:
    ~TiXmlBinding() = default;
};

// How a record member is held: a required or optional child element, or an attribute of
// the record's own element. An attribute never fails a read: a missing or empty one leaves
// the member as it was, one that does not convert makes it zero.
enum class XmlUse { kRequired, kOptional, kAttribute };

template <class T, class MT, XmlUse U>
struct XmlMember {
    const char* name;
    MT T::*member;
};

template <class T, class MT>
constexpr XmlMember<T, MT, XmlUse::kRequired> XmlRequired(const char* name, MT T::*member) {
    return {name, member};
}

template <class T, class MT>
constexpr XmlMember<T, MT, XmlUse::kOptional> XmlOptional(const char* name, MT T::*member) {
    return {name, member};
}

template <class T, class MT>
constexpr XmlMember<T, MT, XmlUse::kAttribute> XmlAttribute(const char* name, MT T::*member) {
    return {name, member};
}

// A record's member table: XmlMembers returns one, listing the members in document order.
// A flat holder: std::tuple's constructors cost seconds of compile time per table in every
// unit that sees the records.
template <std::size_t I, class M>
struct XmlMemberSlot {
    M member;
};

template <class Indices, class... M>
struct XmlMemberSlots;

template <std::size_t... I, class... M>
struct XmlMemberSlots<std::index_sequence<I...>, M...> : XmlMemberSlot<I, M>... {
    // Calls f with every member, in order.
    template <class F>
    constexpr decltype(auto) Apply(F&& f) const {
        return std::forward<F>(f)(static_cast<const XmlMemberSlot<I, M>&>(*this).member...);
    }
};

template <class... M>
struct XmlMemberList : XmlMemberSlots<std::index_sequence_for<M...>, M...> {
    constexpr explicit XmlMemberList(M... members)
        : XmlMemberSlots<std::index_sequence_for<M...>, M...>{{members}...} {}
};

template <class... M>
XmlMemberList(M...) -> XmlMemberList<M...>;

// Item element names of the lists of scalars; records declare theirs beside their table.
constexpr const char* XmlItemName(const std::string*) {
    return "action";
}
constexpr const char* XmlItemName(const int*) {
    return "param";
}
constexpr const char* XmlItemName(const float*) {
    return "param";
}

template <class T>
concept XmlScalar = requires(const char* text, T* value) {
    { ParseScalar(text, value) } -> std::same_as<bool>;
    FormatScalar(*value);
};

template <class T>
concept XmlRecord = requires {
    XmlMembers(static_cast<const T*>(nullptr));
};

template <class T>
struct XmlListTraits : std::false_type {};
template <class T>
struct XmlListTraits<std::vector<T>> : std::true_type {
    using Item = T;
};

template <class T>
concept XmlList = XmlListTraits<T>::value;

// Where a failed read stopped: the member that failed, the element whose members were
// being read and the child element met there (null when none was left). Kept per thread
// for the loaders' log lines; a failure that an optional member absorbed is forgotten.
struct XmlReadFailure {
    const char* member = nullptr;
    const TiXmlElement* parent = nullptr;
    const TiXmlElement* found = nullptr;
};
[[nodiscard]] const XmlReadFailure& LastXmlReadFailure();
void ClearXmlReadFailure();
void NoteXmlReadFailure(const char* member, const TiXmlElement& parent, const TiXmlElement* found);

// The first element a record's read passed over (out of the order of the record's members,
// or no member of it) and the element whose members were read, kept per thread until the
// next ReadXml; ReadXml logs it, so that a data file never loses an element without a word.
// An optional member whose element is there but does not read passes it over too: the first
// such element is kept with the failure inside it, which the log line names (a game entry
// without its <path> left its whole list of games out).
struct XmlUnreadElement {
    const TiXmlElement* parent = nullptr;
    const TiXmlElement* element = nullptr;
    const TiXmlElement* failedOptional = nullptr;
    XmlReadFailure cause;
};
[[nodiscard]] const XmlUnreadElement& LastXmlUnreadElement();
void NoteXmlUnreadElement(const TiXmlElement& parent, const TiXmlElement& element);
// Keeps the failure just met inside the element of an optional member.
void NoteXmlOptionalFailure(const TiXmlElement& element);
void ForgetXmlUnreadElement();
void LogXmlUnreadElement();

// Whether a scalar's text did not convert since the last ReadXml began: the value was left
// as it was, which is no failed read. Kept per thread, so that a reader that must not take
// a value its file did not give (a save text) can refuse the read.
[[nodiscard]] bool XmlTextLeftUnconverted();
void NoteXmlTextUnconverted();
void ForgetXmlTextUnconverted();

// ASCII letters compared without regard to case, everything else exactly.
[[nodiscard]] bool XmlTagEquals(const char* name, const char* tag);
// The text of the element's first child when that is a text node, else "".
[[nodiscard]] const char* XmlElementText(const TiXmlElement& element);

template <class T>
class GenericTiXmlBinding;
template <class T>
class MemberTiXmlBinding;
template <class T, class Container = std::vector<T>>
class StlContainerTiXmlBinding;

template <class T>
struct XmlBindingClass;
template <XmlScalar T>
struct XmlBindingClass<T> {
    using Type = GenericTiXmlBinding<T>;
};
template <XmlRecord T>
struct XmlBindingClass<T> {
    using Type = MemberTiXmlBinding<T>;
};
template <XmlList T>
struct XmlBindingClass<T> {
    using Type = StlContainerTiXmlBinding<typename XmlListTraits<T>::Item, T>;
};

// The binding object of T, built on first use (thread-safe) and never changed after.
template <class T>
const typename XmlBindingClass<T>::Type& GetBinding() {
    static const typename XmlBindingClass<T>::Type binding;
    return binding;
}

// A default-constructed T, made once: the initial values that optional members are
// compared with on write.
template <class T>
const T& XmlInitialValue() {
    static const T value{};
    return value;
}

// Equality as the writer sees it: floats by their bits (so -0.0 differs from 0.0),
// lists item by item, records member by bound member.
template <class T>
bool XmlEqual(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    } else if constexpr (XmlScalar<T>) {
        return a == b;
    } else if constexpr (XmlList<T>) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const auto& x, const auto& y) { return XmlEqual(x, y); });
    } else {
        return MemberTiXmlBinding<T>::kMembers.Apply(
            [&](const auto&... m) { return (XmlEqual(a.*m.member, b.*m.member) && ...); });
    }
}

template <class T>
class GenericTiXmlBinding final : public TiXmlBinding<T> {
public:
    // A text that does not convert leaves the value as it was; that is not a failed read.
    bool FromElement(const TiXmlElement& element, T* value, BindParams&) const override {
        if (!ParseScalar(XmlElementText(element), value)) {
            NoteXmlTextUnconverted();
        }
        return true;
    }
    bool ToElement(TiXmlElement& element, const T& value, BindParams&) const override {
        element.LinkEndChild(new TiXmlText(FormatScalar(value)));  // the element owns it
        return true;
    }
};

namespace xml_binding_detail {

template <class T, class MT>
bool ReadAttribute(const XmlMember<T, MT, XmlUse::kAttribute>& m, const TiXmlElement& element, T* record) {
    const char* text = element.Attribute(m.name);
    if (text == nullptr || *text == '\0') {
        return false;
    }
    MT value{};
    if (!ParseScalar(text, &value)) {
        NoteXmlTextUnconverted();
    }
    record->*m.member = value;
    return true;
}

// An optional member that fails is skipped without consuming its element, so the next
// member is offered the same element; a required one ends the read.
template <class T, class MT, XmlUse U>
bool ReadMember(const XmlMember<T, MT, U>& m, const TiXmlElement& element, const TiXmlElement*& child,
                T* record) {
    if constexpr (U == XmlUse::kAttribute) {
        ReadAttribute(m, element, record);
        return true;
    } else {
        const bool present = child != nullptr && XmlTagEquals(child->Value(), m.name);
        if (present) {
            MT value{};  // a nested record's element starts from a fresh record
            BindParams params{{m.name, nullptr, nullptr}};
            if (GetBinding<MT>().FromElement(*child, &value, params)) {
                record->*m.member = std::move(value);
                child = child->NextSiblingElement();
                return true;
            }
        }
        if constexpr (U == XmlUse::kOptional) {
            if (present) {
                NoteXmlOptionalFailure(*child);
            }
            ClearXmlReadFailure();
            return true;
        } else {
            NoteXmlReadFailure(m.name, element, child);
            return false;
        }
    }
}

// An optional member is left out when its read would give it back: a scalar or list that
// holds its type's zero value and that is also its record's initial value, a nested record
// that holds the value its enclosing record starts it at, compared member by member. Leaving
// out every zero, or an entity whose sprites and data alone are at their defaults, changed
// stored values: a 0 in a member that starts at -1 read back as -1, an entity's state or
// events came back at their defaults.
template <class T, class MT, XmlUse U>
bool IsLeftOut(const XmlMember<T, MT, U>& m, const T& record) {
    if constexpr (U == XmlUse::kOptional) {
        const MT& value = record.*m.member;
        const bool fromRecord = XmlEqual(value, XmlInitialValue<T>().*m.member);
        if constexpr (XmlScalar<MT> || XmlList<MT>) {
            return fromRecord && XmlEqual(value, XmlInitialValue<MT>());
        } else {
            return fromRecord;
        }
    } else {
        return false;
    }
}

template <class T, class MT, XmlUse U>
void WriteMember(const XmlMember<T, MT, U>& m, TiXmlElement& element, const T& record) {
    if (IsLeftOut(m, record)) {
        return;
    }
    if constexpr (U == XmlUse::kAttribute) {
        element.SetAttribute(m.name, FormatScalar(record.*m.member).c_str());
    } else {
        auto child = std::make_unique<TiXmlElement>(m.name);
        BindParams params{{m.name, nullptr, nullptr}};
        if (GetBinding<MT>().ToElement(*child, record.*m.member, params)) {
            element.LinkEndChild(child.release());  // the element owns it
        }
    }
}

}  // namespace xml_binding_detail

// Record and list reads and writes stay out of line: inlining a whole tree of nested
// records into one function makes the compiler's time and memory explode.
template <class T>
class MemberTiXmlBinding final : public TiXmlBinding<T> {
public:
    // The record's members in document order, from the XmlMembers table beside the record.
    static constexpr auto kMembers = XmlMembers(static_cast<const T*>(nullptr));

    [[gnu::noinline]] bool FromElement(const TiXmlElement& element, T* value, BindParams&) const override {
        const TiXmlElement* child = element.FirstChildElement();
        const bool read = kMembers.Apply([&](const auto&... m) {
            return (xml_binding_detail::ReadMember(m, element, child, value) && ...);
        });
        // Noted for ReadXml's log line: an element out of order or misspelt was otherwise
        // dropped without a word, and the data file silently lost its setting.
        if (read && child != nullptr) {
            NoteXmlUnreadElement(element, *child);
        }
        return read;
    }
    // Never fails: a member whose write failed is simply missing.
    [[gnu::noinline]] bool ToElement(TiXmlElement& element, const T& value, BindParams&) const override {
        kMembers.Apply([&](const auto&... m) { (xml_binding_detail::WriteMember(m, element, value), ...); });
        return true;
    }
};

// Items are read from every child element whatever its name; the "size" attribute is
// written but never trusted on read.
template <class T, class Container>
class StlContainerTiXmlBinding final : public TiXmlBinding<Container> {
public:
    // A failing item is kept as far as it was read, and the read stops there.
    [[gnu::noinline]] bool FromElement(const TiXmlElement& element, Container* value,
                                       BindParams& params) const override {
        value->clear();
        for (const TiXmlElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            value->emplace_back();
            if (!GetBinding<T>().FromElement(*child, &value->back(), params)) {
                return false;
            }
        }
        return true;
    }
    [[gnu::noinline]] bool ToElement(TiXmlElement& element, const Container& value,
                                     BindParams& params) const override {
        element.SetAttribute("size", FormatScalar(unsigned(value.size())).c_str());
        for (const T& item : value) {
            auto child = std::make_unique<TiXmlElement>(XmlItemName(static_cast<const T*>(nullptr)));
            if (!GetBinding<T>().ToElement(*child, item, params)) {
                return false;
            }
            element.LinkEndChild(child.release());  // the element owns it
        }
        return true;
    }
};

// Reads a record or a list from the element; false (the value partly read) when a
// required member or a list item failed. A null element reads nothing.
template <class T>
bool ReadXml(const TiXmlElement* element, T* value) {
    ClearXmlReadFailure();
    ForgetXmlUnreadElement();
    ForgetXmlTextUnconverted();
    if (element == nullptr || value == nullptr) {
        return false;
    }
    BindParams params;
    const bool read = GetBinding<T>().FromElement(*element, value, params);
    // A failed read is logged by its caller; the elements after the failure are unread anyway.
    if (read) {
        LogXmlUnreadElement();
    }
    return read;
}

// Appends the value's attributes and children after those the element already has.
template <class T>
bool WriteXml(TiXmlElement* element, const T& value) {
    if (element == nullptr) {
        return false;
    }
    BindParams params;
    return GetBinding<T>().ToElement(*element, value, params);
}
