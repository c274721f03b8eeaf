/*
 * Formats text into static rings of buffers, converts between UTF-8, wide text and a switchable
 * code page, and computes CRC-32. Wide text is the middle step: Utf8ToAnsi and AnsiToUtf8 each
 * chain two conversions, with hand-written UTF-8 code on one side and iconv on the other. Threads
 * share the ring counters, which are atomic, and the code page name, which a mutex guards.
 */
#include "core/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <string_view>

#include "core/globals.h"

locale_t g_cLocale = nullptr;

namespace {

// The bytes a UTF-8 character starting with this byte takes; 0 for a byte no character starts with.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
}

// One more than the limit, for the terminator.
constexpr size_t kRingText = kTextLimit + 1;
constexpr wchar_t kReplacement = 0xFFFD;

std::array<std::array<char, kRingText>, 256> g_formatRing;
std::array<std::array<wchar_t, kRingText>, 16> g_formatRingW;
// Atomic so that a text formatted on the loader thread never shares a slot by accident.
std::atomic<unsigned> g_formatNext{0};
std::atomic<unsigned> g_formatNextW{0};

std::mutex g_codePageLock;
std::string g_codePage = "CP1251";

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            // The reflected form of the CRC: bits leave at the low end, and a set bit mixes in the
            // polynomial 0xEDB88320.
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[i] = value;
    }
    return table;
}
constexpr std::array<uint32_t, 256> g_crc32Table = MakeCrcTable();

// Formats under the "C" locale when start-up has made it, so decimal points are ".".
class CLocaleScope {
public:
    // uselocale changes the calling thread only and returns what was in force, which the
    // destructor puts back. Without g_cLocale, previous_ stays null and nothing is switched.
    CLocaleScope() : previous_(g_cLocale ? uselocale(g_cLocale) : nullptr) {}
    ~CLocaleScope() {
        if (previous_) {
            uselocale(previous_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One character from text[at], advancing past it; bytes that do not form a sequence cost one
// byte each, a well-formed sequence of a value UTF-8 forbids costs the whole sequence.
wchar_t DecodeUtf8(const std::string& text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    uint32_t value = 0;
    // The smallest value that needs this many bytes; a lower one is an overlong form, so 0xC0
    // 0x80, which decodes to 0, becomes U+FFFD.
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // Here at already stands past the lead, so returning now or in the loop leaves the following
    // bytes to be decoded on their own.
    if (text.size() - at < static_cast<size_t>(extra)) {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) {
            return kReplacement;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3 and gives (3 << 6) | 0x29
        // = 0xE9.
        value = (value << 6) | (byte & 0x3F);
    }
    at += extra;
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return value < minimum || value > 0x10FFFF || surrogate ? kReplacement : static_cast<wchar_t>(value);
}

// Values UTF-8 forbids are written as U+FFFD, so the result stays well-formed.
void AppendUtf8(uint32_t value, std::string& out) {
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        value = kReplacement;
    }
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        // U+20AC takes this branch: 0xE2, 0x82, 0xAC.
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

// Returns a copy, so the lock is not held while iconv runs.
std::string CodePage() {
    std::lock_guard lock(g_codePageLock);
    return g_codePage;
}

// Converts with iconv; each input unit it cannot convert becomes `replacement`.
std::string Iconv(const std::string& to, const std::string& from, std::string_view input, size_t unitSize,
                  std::string_view replacement) {
    const iconv_t converter = iconv_open(to.c_str(), from.c_str());
    // An encoding name iconv does not know makes the whole result empty.
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    auto* in = const_cast<char*>(input.data());
    size_t left = input.size();
    std::string out;
    while (left > 0) {
        std::array<char, 256> chunk;
        char* cursor = chunk.data();
        size_t room = chunk.size();
        const bool failed = iconv(converter, &in, &left, &cursor, &room) == static_cast<size_t>(-1);
        out.append(chunk.data(), cursor);
        // E2BIG only says that chunk is full: the loop goes on with the rest of the input. After
        // any other error the unit that in points at is replaced and stepped over.
        if (failed && errno != E2BIG) {
            out += replacement;
            // A truncated last unit may be shorter than unitSize; without the minimum, left would
            // wrap below zero.
            const size_t skip = std::min(unitSize, left);
            in += skip;
            left -= skip;
        }
    }
    iconv_close(converter);
    return out;
}

std::string WideToAnsi(const std::wstring& wide) {
    // iconv counts bytes, so the wide text is viewed as raw bytes, and unitSize makes an
    // unconvertible character cost one whole wchar_t.
    const std::string_view input(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    std::string out = Iconv(CodePage(), "WCHAR_T", input, sizeof(wchar_t), "?");
    out.resize(std::min(out.size(), kTextLimit));
    return out;
}

std::wstring AnsiToWide(const std::string& ansi) {
    const wchar_t replacement = kReplacement;
    // The replacement must be in the output's encoding, here the bytes of one wchar_t.
    const std::string_view replacementBytes(reinterpret_cast<const char*>(&replacement), sizeof replacement);
    const std::string bytes = Iconv("WCHAR_T", CodePage(), ansi, 1, replacementBytes);
    std::wstring out(bytes.size() / sizeof(wchar_t), 0);
    bytes.copy(reinterpret_cast<char*>(out.data()), out.size() * sizeof(wchar_t));
    out.resize(std::min(out.size(), kTextLimit));
    return out;
}

std::wstring Utf8ToWide(const std::string& utf8) {
    std::wstring out;
    for (size_t at = 0; at < utf8.size() && out.size() < kTextLimit;) {
        out += DecodeUtf8(utf8, at);
    }
    return out;
}

std::string WideToUtf8(const std::wstring& wide) {
    std::string out;
    std::string character;
    for (wchar_t c : wide) {
        character.clear();
        AppendUtf8(static_cast<uint32_t>(c), character);
        // Tested before appending, so a character is never split: at 4094 bytes a two-byte one
        // ends the text.
        if (out.size() + character.size() > kTextLimit) {
            break;
        }
        out += character;
    }
    return out;
}

}  // namespace

char* FormatText(const char* format, ...) {
    char* buffer = g_formatRing[g_formatNext++ % g_formatRing.size()].data();
    CLocaleScope locale;
    va_list arguments;
    va_start(arguments, format);
    // A negative result means formatting failed, and the caller then gets an empty text.
    if (std::vsnprintf(buffer, kRingText, format, arguments) < 0) {
        buffer[0] = 0;
    }
    va_end(arguments);
    return buffer;
}

wchar_t* FormatTextW(const wchar_t* format, ...) {
    wchar_t* buffer = g_formatRingW[g_formatNextW++ % g_formatRingW.size()].data();
    CLocaleScope locale;
    va_list arguments;
    va_start(arguments, format);
    // A text that does not fit is cut; the formatter leaves it unterminated then.
    std::vswprintf(buffer, kRingText, format, arguments);
    va_end(arguments);
    buffer[kTextLimit] = 0;
    return buffer;
}

bool ToWide(const std::string& utf8, std::wstring& out) {
    out = Utf8ToWide(utf8);
    return true;
}

bool ToNarrow(const std::wstring& wide, std::string& out) {
    out = WideToUtf8(wide);
    return true;
}

bool Utf8ToAnsi(const std::string& utf8, std::string& out) {
    out = WideToAnsi(Utf8ToWide(utf8));
    return true;
}

bool AnsiToUtf8(const std::string& ansi, std::string& out) {
    out = WideToUtf8(AnsiToWide(ansi));
    return true;
}

bool Utf8ToAnsiC(const char* utf8, char* out, int count) {
    if (!utf8 || !out || count < 1) {
        return false;
    }
    const std::string ansi = WideToAnsi(Utf8ToWide(utf8));
    // Cut to the caller's buffer: unbounded, a longer text ran past its end.
    const size_t size = std::min(ansi.size(), static_cast<size_t>(count) - 1);
    // With a count of 4, "abcdef" is stored as "abc" and a zero in out[3].
    ansi.copy(out, size);
    out[size] = 0;
    return true;
}

bool SetAnsiCodePage(const std::string& iconvName) {
    // Opening a converter is the test of the name; g_codePage changes only once it succeeds.
    const iconv_t converter = iconv_open(iconvName.c_str(), "WCHAR_T");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(converter);
    std::lock_guard lock(g_codePageLock);
    g_codePage = iconvName;
    return true;
}

std::string NarrowCopy(const std::wstring& wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t c : wide) {
        // 0xFFE9 from WidenCopy gives back 0xE9; whatever a character holds above its low byte is
        // lost.
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

// Each byte becomes one 16-bit unit, sign-extended as the original char widening did
// (0xE9 gives 0xFFE9); NarrowCopy takes the low byte back, so the pair round-trips.
std::wstring WidenCopy(const std::string& narrow) {
    std::wstring out;
    out.reserve(narrow.size());
    for (char byte : narrow) {
        out +=
            static_cast<wchar_t>(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(byte))));
    }
    return out;
}

uint32_t Crc32(const void* data, size_t length) {
    if (!data) {
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Starting from all ones and inverting at the end gives 0 for no bytes, the same as the null
    // case.
    uint32_t value = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        // The low byte of value and the next input byte pick the table entry that stands for eight
        // bit steps at once.
        value = (value >> 8) ^ g_crc32Table[(value ^ bytes[i]) & 0xFF];
    }
    return ~value;
}

size_t FirstNonUtf8(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(static_cast<unsigned char>(text[at]));
        // A character cut off by the end of the text is reported at its lead byte, before the loop
        // could read past the end.
        if (length == 0 || text.size() - at < length) {
            return at;
        }
        for (size_t next = at + 1; next < at + length; ++next) {
            if (!IsContinuation(static_cast<unsigned char>(text[next]))) {
                return at;
            }
        }
        at += length;
    }
    return std::string::npos;
}
