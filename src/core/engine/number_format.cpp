/*
 * Draws random integers from two sources, the engine's generator and a local one kept per thread,
 * and turns numbers and times into wide text. The formatters build on std::to_wstring, and both
 * time formats pad their fields through FormatTwoDigits.
 */
#include "core/engine/number_format.h"

#include <chrono>
#include <cwctype>

#include "core/engine/engine_ref.h"

namespace {

constexpr int kRandomMax = 32767;

// Linear congruential steps with the classic constants, the upper 15 bits returned, so
// the sequences and range match what the game's tuning was made with.
class CrtRandom {
public:
    void Seed(uint32_t seed) { state_ = seed; }
    int Next() {
        // Unsigned arithmetic wraps by definition, as the sequence needs. From the initial state 1
        // this gives 2745024, whose upper bits return 41.
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & kRandomMax);
    }

private:
    uint32_t state_ = 1;
};

CrtRandom& Generator() {
    // Each thread starts from state 1, and reseeding affects the calling thread alone.
    thread_local CrtRandom generator;
    return generator;
}

uint32_t ClockMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

int RandomIntEngine(int a, int b) {
    if (b <= a) {
        return a;
    }
    EngineRef hge;
    return hge->Random_Int(a, b);
}

int RandomIntCrt(int a, int b, bool reseed) {
    if (reseed) {
        Generator().Seed(ClockMilliseconds());
    }
    if (a >= b) {
        return a;
    }
    const float unit = static_cast<float>(Generator().Next() / static_cast<double>(kRandomMax));
    // The added 0.9 lets b come up before unit reaches 1: for 1 to 6 the span is 5.9, so 6 is
    // drawn once unit passes about 0.85.
    const float span = static_cast<float>(b - a + 0.9);
    const int d = a + static_cast<int>(unit * span);
    return d > b ? b : (d < a ? a : d);
}

std::wstring ToLowerWide(const std::wstring& text) {
    std::wstring lower = text;
    for (wchar_t& c : lower) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return lower;
}

std::wstring FormatThousands(int n) {
    const std::wstring digits = std::to_wstring(n);
    const size_t first = n < 0 ? 1 : 0;
    std::wstring out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 becomes 1,234,567.
        // Starting after the sign keeps -123 free of one.
        if (i > first && (digits.size() - i) % 3 == 0) {
            out += L',';
        }
        out += digits[i];
    }
    return out;
}

std::wstring FormatTwoDigits(int n) {
    std::wstring text = std::to_wstring(n);
    return text.size() == 1 ? L"0" + text : text;
}

// 3725 gives 01:02:05; hours are not wrapped, so 360000 gives 100:00:00.
std::wstring FormatTime(int seconds) {
    return FormatTwoDigits(seconds / 3600) + L":" + FormatTwoDigits(seconds % 3600 / 60) + L":" +
           FormatTwoDigits(seconds % 60);
}

std::wstring FormatTimeShort(int seconds) {
    // Whole hours are dropped: 3725 gives 02:05.
    const int withinHour = seconds % 3600;
    return FormatTwoDigits(withinHour / 60) + L":" + FormatTwoDigits(withinHour % 60);
}
