#include "scenes/wide_text.h"

#include <algorithm>

#include "core/text.h"

namespace {

constexpr wchar_t kLastSingleUnit = 0xFFFF;
// A piece of at most this many characters encodes to at most kTextLimit bytes.
constexpr size_t kEncodePiece = kTextLimit / 4;

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where the piece that starts at begin ends: at most kTextLimit bytes, before a character's
// continuation bytes when the cut would split one.
size_t DecodePieceEnd(const std::string& utf8, size_t begin) {
    const size_t limit = std::min(utf8.size(), begin + kTextLimit);
    if (limit == utf8.size()) {
        return limit;
    }
    size_t end = limit;
    while (end > begin && limit - end < 4 && IsContinuationByte(utf8[end])) {
        --end;
    }
    return end > begin && !IsContinuationByte(utf8[end]) ? end : limit;
}

// The UTF-16 unit a character starts with, comparable with other first units.
unsigned FirstUtf16Unit(wchar_t c) {
    const auto code = static_cast<unsigned>(c);
    return code <= kLastSingleUnit ? code : 0xD800 + ((code - 0x10000) >> 10);
}

}  // namespace

std::wstring DecodeUtf8(const std::string& utf8) {
    std::wstring wide;
    for (size_t begin = 0; begin < utf8.size();) {
        const size_t end = DecodePieceEnd(utf8, begin);
        std::wstring piece;
        ToWide(utf8.substr(begin, end - begin), piece);
        wide += piece;
        begin = end;
    }
    return wide;
}

std::string EncodeUtf8(const std::wstring& wide) {
    std::string utf8;
    for (size_t begin = 0; begin < wide.size(); begin += kEncodePiece) {
        std::string piece;
        ToNarrow(wide.substr(begin, kEncodePiece), piece);
        utf8 += piece;
    }
    return utf8;
}

std::wstring WideFromAnsi(const std::string& text) {
    std::string utf8;
    AnsiToUtf8(text, utf8);
    return DecodeUtf8(utf8);
}

size_t Utf16Length(const std::wstring& text) {
    return text.size() + static_cast<size_t>(std::count_if(text.begin(), text.end(), [](wchar_t c) {
               return static_cast<unsigned>(c) > kLastSingleUnit;
           }));
}

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
    const auto mismatch = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (mismatch.second == b.end()) {
        return false;
    }
    if (mismatch.first == a.end()) {
        return true;
    }
    const unsigned left = FirstUtf16Unit(*mismatch.first);
    const unsigned right = FirstUtf16Unit(*mismatch.second);
    // Two characters of one surrogate block differ in their second unit, in code order.
    return left != right ? left < right : *mismatch.first < *mismatch.second;
}
