// The vector conversion of one row, written once over an instruction set's operations
// (a struct Isa: the vector type, its block of pixels and one-line wrappers of its
// instructions) and compiled once per set. Only the per-set files include this; all of it
// has internal linkage, so code built for a wider set never stands in for the baseline's.
#pragma once

#include <cstdint>

#include "video/yuv_rows.h"

namespace video {
namespace {

// Fixed-point forms of the conversion tables that give exactly the tables' entries for
// every byte (the tests compare all inputs). A 16-bit lane holds a sample shifted up by 8
// bits, so one high-half multiply scales it:
//   luma:   (mulhi_u16(y << 8, 38143) + 5872) >> 7  = luma entry + 64 (never negative)
//   chroma: (mulhi_s16((c - 128) << 8, k) + 16) >> 5 = chroma entry
// One chroma term of each channel takes the luma's 64 back (its offset is 16 - 64 * 32).
constexpr int kLumaFactor = 38143;
constexpr int kLumaOffset = 5872;
constexpr int kLumaShift = 7;
constexpr int kBlueFromCb = 16531;
constexpr int kGreenFromCb = -3203;
constexpr int kRedFromCr = 13075;
constexpr int kGreenFromCr = -6660;
constexpr int kChromaRound = 16;
constexpr int kChromaRoundLessLumaBias = 16 - 64 * 32;
constexpr int kChromaShift = 5;
// Flips the top bit of a 16-bit lane: (c << 8) becomes (c - 128) << 8 as a signed lane.
constexpr int kCentre = -32768;

template <class Isa>
using Vec = typename Isa::Vec;

// 16-bit lanes of one block: the low and the high halves as the unpack instructions split
// a vector of bytes.
template <class Isa>
struct Halves {
    Vec<Isa> low, high;
};

template <class Isa>
struct ChannelTerms {
    Vec<Isa> red, green, blue;
};

template <class Isa>
Vec<Isa> LumaTerm(Vec<Isa> shifted) {
    Vec<Isa> scaled = Isa::MulHighUnsigned(shifted, Isa::Set16(kLumaFactor));
    return Isa::ShiftRightLogical(Isa::Add16(scaled, Isa::Set16(kLumaOffset)), kLumaShift);
}

template <class Isa>
Vec<Isa> ChromaTerm(Vec<Isa> centred, int factor, int offset) {
    Vec<Isa> scaled = Isa::MulHigh(centred, Isa::Set16(factor));
    return Isa::ShiftRightArithmetic(Isa::Add16(scaled, Isa::Set16(offset)), kChromaShift);
}

// Chroma terms of samples given as bytes in the low half of each 128-bit lane (low) or
// the high half (high).
template <class Isa>
ChannelTerms<Isa> ChromaTerms(Vec<Isa> cbBytes, Vec<Isa> crBytes, bool high) {
    auto centred = [high](Vec<Isa> bytes) {
        Vec<Isa> zero = Isa::Zero();
        return Isa::Xor(high ? Isa::UnpackHigh8(zero, bytes) : Isa::UnpackLow8(zero, bytes), Isa::Set16(kCentre));
    };
    Vec<Isa> cb = centred(cbBytes), cr = centred(crBytes);
    return {ChromaTerm<Isa>(cr, kRedFromCr, kChromaRoundLessLumaBias),
            Isa::Add16(ChromaTerm<Isa>(cb, kGreenFromCb, kChromaRoundLessLumaBias),
                       ChromaTerm<Isa>(cr, kGreenFromCr, kChromaRound)),
            ChromaTerm<Isa>(cb, kBlueFromCb, kChromaRoundLessLumaBias)};
}

// Each term twice, for the two pixels one chroma sample serves.
template <class Isa>
Halves<Isa> Doubled(Vec<Isa> term) {
    return {Isa::UnpackLow16(term, term), Isa::UnpackHigh16(term, term)};
}

// The 8-bit channels of the block of pixels starting at x.
template <class Isa>
ChannelTerms<Isa> ColourBlock(const RowSource& source, int x) {
    Vec<Isa> zero = Isa::Zero();
    Vec<Isa> y = Isa::Load(source.y + x);
    Halves<Isa> luma{LumaTerm<Isa>(Isa::UnpackLow8(zero, y)), LumaTerm<Isa>(Isa::UnpackHigh8(zero, y))};
    Halves<Isa> red, green, blue;
    if (source.halfChroma) {
        ChannelTerms<Isa> terms =
            ChromaTerms<Isa>(Isa::LoadHalf(source.cb + x / 2), Isa::LoadHalf(source.cr + x / 2), false);
        red = Doubled<Isa>(terms.red), green = Doubled<Isa>(terms.green), blue = Doubled<Isa>(terms.blue);
    } else {
        Vec<Isa> cb = Isa::Load(source.cb + x), cr = Isa::Load(source.cr + x);
        ChannelTerms<Isa> low = ChromaTerms<Isa>(cb, cr, false), high = ChromaTerms<Isa>(cb, cr, true);
        red = {low.red, high.red}, green = {low.green, high.green}, blue = {low.blue, high.blue};
    }
    auto channel = [&luma](const Halves<Isa>& term) {
        return Isa::PackUnsigned(Isa::Add16(luma.low, term.low), Isa::Add16(luma.high, term.high));
    };
    return {channel(red), channel(green), channel(blue)};
}

template <class Isa, bool kHasAlpha>
void ConvertBlocks(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels) {
    for (int x = 0; x < pixels; x += Isa::kPixels, out += 4 * Isa::kPixels) {
        ChannelTerms<Isa> rgb = ColourBlock<Isa>(colour, x);
        Vec<Isa> opacity;
        if constexpr (kHasAlpha) {
            opacity = ColourBlock<Isa>(*alpha, x).red;
        } else {
            opacity = Isa::Set16(-1);
        }
        Vec<Isa> blueGreenLow = Isa::UnpackLow8(rgb.blue, rgb.green);
        Vec<Isa> blueGreenHigh = Isa::UnpackHigh8(rgb.blue, rgb.green);
        Vec<Isa> redAlphaLow = Isa::UnpackLow8(rgb.red, opacity);
        Vec<Isa> redAlphaHigh = Isa::UnpackHigh8(rgb.red, opacity);
        Isa::StorePixels(out, Isa::UnpackLow16(blueGreenLow, redAlphaLow),
                         Isa::UnpackHigh16(blueGreenLow, redAlphaLow), Isa::UnpackLow16(blueGreenHigh, redAlphaHigh),
                         Isa::UnpackHigh16(blueGreenHigh, redAlphaHigh));
    }
}

template <class Isa>
void ConvertRow(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels) {
    if (alpha) {
        ConvertBlocks<Isa, true>(colour, alpha, out, pixels);
    } else {
        ConvertBlocks<Isa, false>(colour, nullptr, out, pixels);
    }
}

}  // namespace
}  // namespace video
