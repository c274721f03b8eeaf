// Player names and other wide texts of the user files: whole UTF-8 conversions without the
// length cut of the core's converters, and UTF-16 lengths and order on a 32-bit wchar_t.
#pragma once

#include <string>

// Any length, converted in pieces cut at whole characters; malformed bytes become U+FFFD.
[[nodiscard]] std::wstring DecodeUtf8(const std::string& utf8);
[[nodiscard]] std::string EncodeUtf8(const std::wstring& wide);
// A text in the ANSI code page, such as a rank title, for showing.
[[nodiscard]] std::wstring WideFromAnsi(const std::string& text);

// How many UTF-16 code units the text takes: characters above U+FFFF take two.
[[nodiscard]] size_t Utf16Length(const std::wstring& text);

// Orders texts as their UTF-16 code units compare, so characters above U+FFFF (surrogate
// pairs) sort below U+E000..U+FFFF as they do in UTF-16.
struct Utf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};
