// Formatting into rotating buffers, conversions between UTF-8, the ANSI code page and wide
// text, and the CRC-32 that keys names throughout the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Conversions and formatted texts keep at most this many units (bytes or wide characters).
inline constexpr size_t kTextLimit = 4095;

// printf into the next of 256 buffers; longer output is cut to kTextLimit bytes. The ring
// wraps after 256 calls: a caller that keeps the text must copy it.
[[gnu::format(printf, 1, 2)]] char* FormatText(const char* format, ...);
// The same into 16 wide buffers, numbers always with ".". The ring wraps after 16 calls.
wchar_t* FormatTextW(const wchar_t* format, ...);

// UTF-8 <-> wide. Malformed input becomes U+FFFD; output is cut, at a whole character, to
// kTextLimit units. They always answer true.
bool ToWide(const std::string& utf8, std::wstring& out);
bool ToNarrow(const std::wstring& wide, std::string& out);

// UTF-8 <-> the ANSI code page (Windows-1251 unless set otherwise). Characters the code page
// lacks become "?".
bool Utf8ToAnsi(const std::string& utf8, std::string& out);
bool AnsiToUtf8(const std::string& ansi, std::string& out);
// Into a caller's buffer of count bytes, terminator included; false, with nothing written,
// for a null input or output or a count below 1.
bool Utf8ToAnsiC(const char* utf8, char* out, int count);
// An iconv name such as "CP1251" or "CP1252"; an unknown name keeps the current one.
bool SetAnsiCodePage(const std::string& iconvName);

// The low byte of each wide character, and each byte as one sign-extended 16-bit unit.
[[nodiscard]] std::string NarrowCopy(const std::wstring& wide);
[[nodiscard]] std::wstring WidenCopy(const std::string& narrow);

// The offset of the first byte that is no whole UTF-8 character; npos when there is none. The
// XML reader takes a lead byte and the bytes after it as one character whatever they are, so
// a stored text of broken characters reads with a tag's "<" or an "&" swallowed into a word,
// and what is written back from it no longer reads as it was.
[[nodiscard]] size_t FirstNonUtf8(const std::string& text);

// The CRC-32 of zlib and PNG; 0 for a null pointer or no bytes.
[[nodiscard]] uint32_t Crc32(const void* data, size_t length);
