// Text conversions of the scalar values that the XML files hold, independent of the
// process locale (the location loader thread parses while the main thread runs).
#pragma once

#include <cstdint>
#include <string>

#include "physics/types/joint.h"
#include "physics/types/shape_type.h"

// Opaque 32-bit identifiers written as 8 upper-case hexadecimal digits. What they refer
// to is the business of the record that holds them.
enum class XmlId : uint32_t {};
// An id that names a physics body.
enum class XmlBodyId : uint32_t {};

// Each parse skips leading white space and takes the longest prefix that is a valid
// number of the type ("12abc" is 12); a float is decimal only ("inf" and "nan" fail). On
// failure (no number, out of range, a flag other than 0 or 1) it returns false and leaves
// *value as it was.
bool ParseScalar(const char* text, float* value);
bool ParseScalar(const char* text, int* value);
// A leading minus negates modulo 2^32, so "-1" is 4294967295.
bool ParseScalar(const char* text, unsigned* value);
bool ParseScalar(const char* text, short* value);
// The magnitude is at most 65535; a leading minus negates modulo 2^16.
bool ParseScalar(const char* text, unsigned short* value);
bool ParseScalar(const char* text, bool* value);
// Hexadecimal, optional "0x", digits in either case.
bool ParseScalar(const char* text, XmlId* value);
bool ParseScalar(const char* text, XmlBodyId* value);
// The whole text, inner blanks included; never fails.
bool ParseScalar(const char* text, std::string* value);
// The enumerations read as unsigned numbers and are written as int.
bool ParseScalar(const char* text, b2JointType* value);
bool ParseScalar(const char* text, b2LimitState* value);
bool ParseScalar(const char* text, b2ShapeType* value);

// Six significant digits in general notation: "0.1", "100", "1.23457e+06", "-0".
std::string FormatScalar(float value);
std::string FormatScalar(int value);
std::string FormatScalar(unsigned value);
std::string FormatScalar(short value);
std::string FormatScalar(unsigned short value);
std::string FormatScalar(bool value);
std::string FormatScalar(XmlId value);
std::string FormatScalar(XmlBodyId value);
inline const std::string& FormatScalar(const std::string& value) {
    return value;
}
std::string FormatScalar(b2JointType value);
std::string FormatScalar(b2LimitState value);
std::string FormatScalar(b2ShapeType value);
