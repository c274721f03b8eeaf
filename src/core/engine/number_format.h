// Random integers and the number and time texts shown by the games.
#pragma once

#include <string>

// a when b <= a, else the engine's generator over [a, b].
[[nodiscard]] int RandomIntEngine(int a, int b);
// A 15-bit generator (0..32767, the same on every platform) scaled over [a, b]; a when
// a >= b. reseed: seeded from the clock first.
[[nodiscard]] int RandomIntCrt(int a, int b, bool reseed);

// Every character through the C library's lower-case conversion.
[[nodiscard]] std::wstring ToLowerWide(const std::wstring& text);
// Decimal with "," between groups of three digits: 1234567 -> "1,234,567". Meant for
// counts and scores; a minus sign is never followed by a separator (counted as a digit, it
// gave "-,123").
[[nodiscard]] std::wstring FormatThousands(int n);
// Decimal, with a leading "0" when that is one character long.
[[nodiscard]] std::wstring FormatTwoDigits(int n);
// "hh:mm:ss"; the hours grow past two digits.
[[nodiscard]] std::wstring FormatTime(int seconds);
// "mm:ss" of the seconds within the hour.
[[nodiscard]] std::wstring FormatTimeShort(int seconds);
