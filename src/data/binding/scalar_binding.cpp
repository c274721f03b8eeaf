/*
 * Converts scalar values from and to XML text for the ParseScalar and FormatScalar overloads,
 * through std::from_chars and std::to_chars, which ignore the locale. Integer parses share one
 * sign-and-magnitude step followed by a range check for the target type; identifiers go through a
 * hexadecimal parser and enumerations through the unsigned one. The number overloads work in
 * locals and assign the caller's value only after the last check, which is what leaves it
 * unchanged on failure.
 */
#include "data/binding/scalar_binding.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {

// Covers the blank and the codes from tab to carriage return; the terminating zero is in neither
// set, so an empty text stops at once.
const char* SkipSpace(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* TextEnd(const char* text) {
    return text + std::strlen(text);
}

// Reads an optional sign and the decimal magnitude that follows it.
bool ParseMagnitude(const char* text, bool* negative, uint64_t* magnitude) {
    text = SkipSpace(text);
    *negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    // The magnitude is unsigned, so from_chars accepts no sign of its own: "--5" and "- 5" fail
    // here, as does a number that needs more than 64 bits.
    const auto [end, error] = std::from_chars(text, TextEnd(text), *magnitude);
    return error == std::errc() && end != text;
}

template <class Signed>
bool ParseSigned(const char* text, Signed* value) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (!ParseMagnitude(text, &negative, &magnitude)) {
        return false;
    }
    // A negative number may reach one further: for short, "-32768" passes against 32768 while
    // "32768" exceeds 32767.
    const uint64_t limit = uint64_t(std::numeric_limits<Signed>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) {
        return false;
    }
    *value = Signed(negative ? -int64_t(magnitude) : int64_t(magnitude));
    return true;
}

template <class Unsigned>
bool ParseUnsigned(const char* text, Unsigned* value) {
    bool negative = false;
    uint64_t magnitude = 0;
    // The range check sees the magnitude before the sign is applied: for unsigned short, "-1"
    // passes and wraps to 65535, while "-65536" is refused.
    if (!ParseMagnitude(text, &negative, &magnitude) || magnitude > std::numeric_limits<Unsigned>::max()) {
        return false;
    }
    *value = Unsigned(negative ? Unsigned(0) - Unsigned(magnitude) : Unsigned(magnitude));
    return true;
}

bool ParseHex(const char* text, uint32_t* value) {
    text = SkipSpace(text);
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto [end, error] = std::from_chars(text + 2, TextEnd(text), *value, 16);
        // An end still at the start means that no digit followed the prefix, as in "0xZZ". With
        // digits present only overflow can fail, as in "0x123456789".
        if (end != text + 2) {
            return error == std::errc();
        }
        *value = 0;  // "0x" without digits is the number 0 followed by text
        return true;
    }
    const auto [end, error] = std::from_chars(text, TextEnd(text), *value, 16);
    return error == std::errc() && end != text;
}

template <class Id>
bool ParseId(const char* text, Id* value) {
    uint32_t number = 0;
    if (!ParseHex(text, &number)) {
        return false;
    }
    *value = Id(number);
    return true;
}

// Going through unsigned turns "-1" into 4294967295 and then into int32_t -1, so a negative value
// written by FormatNumber reads back the same.
template <class Enum>
bool ParseEnum(const char* text, Enum* value) {
    unsigned number = 0;
    if (!ParseUnsigned(text, &number)) {
        return false;
    }
    *value = Enum(int32_t(number));
    return true;
}

template <class Number>
std::string FormatNumber(Number value) {
    // The longest text of the integer types used here is "-2147483648" with 11 characters, so
    // to_chars cannot run out of room and error needs no check.
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, end);
}

std::string FormatHex(uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(8, '0');
    // Fills from the right, lowest four bits first: 0x2A puts 'A' at index 7 and '2' at index 6,
    // and the rest stay '0'.
    for (int i = 7; i >= 0; --i, value >>= 4) {
        text[i] = kDigits[value & 15];
    }
    return text;
}

}  // namespace

bool ParseScalar(const char* text, float* value) {
    text = SkipSpace(text);
    const char* start = *text == '+' ? text + 1 : text;  // from_chars takes no plus sign
    // After a skipped plus, from_chars would still take a minus, and "+-5" would read as -5.
    if (*start == '-' && text != start) {
        return false;
    }
    // Only a decimal number: from_chars also takes "inf" and "nan", which put values no
    // file can mean (an endless position, a never-equal angle) into a record.
    const char* digits = *start == '-' ? start + 1 : start;
    if (!IsDigit(digits[0]) && !(digits[0] == '.' && IsDigit(digits[1]))) {
        return false;
    }
    float number = 0.0f;
    const auto [end, error] = std::from_chars(start, TextEnd(start), number, std::chars_format::general);
    if (error != std::errc() || end == start) {
        return false;
    }
    *value = number;
    return true;
}

bool ParseScalar(const char* text, int* value) {
    return ParseSigned(text, value);
}

bool ParseScalar(const char* text, unsigned* value) {
    return ParseUnsigned(text, value);
}

bool ParseScalar(const char* text, short* value) {
    return ParseSigned(text, value);
}

bool ParseScalar(const char* text, unsigned short* value) {
    return ParseUnsigned(text, value);
}

bool ParseScalar(const char* text, bool* value) {
    int number = 0;
    // "+1" and "1abc" both count as 1; "2" and "true" fail.
    if (!ParseSigned(text, &number) || (number != 0 && number != 1)) {
        return false;
    }
    *value = number == 1;
    return true;
}

bool ParseScalar(const char* text, XmlId* value) {
    return ParseId(text, value);
}

bool ParseScalar(const char* text, XmlBodyId* value) {
    return ParseId(text, value);
}

bool ParseScalar(const char* text, std::string* value) {
    value->assign(text);
    return true;
}

bool ParseScalar(const char* text, b2JointType* value) {
    return ParseEnum(text, value);
}

bool ParseScalar(const char* text, b2LimitState* value) {
    return ParseEnum(text, value);
}

bool ParseScalar(const char* text, b2ShapeType* value) {
    return ParseEnum(text, value);
}

std::string FormatScalar(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
    return std::string(text, end);
}

std::string FormatScalar(int value) {
    return FormatNumber(value);
}

std::string FormatScalar(unsigned value) {
    return FormatNumber(value);
}

std::string FormatScalar(short value) {
    return FormatNumber(value);
}

std::string FormatScalar(unsigned short value) {
    return FormatNumber(value);
}

std::string FormatScalar(bool value) {
    return value ? "1" : "0";
}

std::string FormatScalar(XmlId value) {
    return FormatHex(uint32_t(value));
}

std::string FormatScalar(XmlBodyId value) {
    return FormatHex(uint32_t(value));
}

std::string FormatScalar(b2JointType value) {
    return FormatNumber(int32_t(value));
}

std::string FormatScalar(b2LimitState value) {
    return FormatNumber(int32_t(value));
}

std::string FormatScalar(b2ShapeType value) {
    return FormatNumber(int32_t(value));
}
