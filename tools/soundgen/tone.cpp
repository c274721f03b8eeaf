/*
 * Turns a manifest entry into a checked recipe, and a recipe into samples. SoundRecipeFromEntry
 * stops at the first problem and puts its message in error. Synthesize looks the kind up in a
 * table of voices, plain functions of time that stay between -1 and 1, and scales each value by
 * the edge ramp and the volume. No state is carried from one sample to the next.
 */
#include "soundgen/tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tools {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kMaxSeconds = 60;

// One mono sample at time t (seconds) of a sound lasting length seconds.
using Voice = double (*)(const SoundRecipe& recipe, double t, double length);

double Sine(double frequency, double t) {
    return std::sin(kTwoPi * frequency * t);
}

// Short attack and release so that no sound starts or ends with a click of its own.
double Edges(double t, double length) {
    // The ramps take 5 ms: 1 ms after the start the factor is 0.2. A sound shorter than 10 ms
    // never reaches 1, as the two ramps meet first.
    constexpr double kRamp = 0.005;
    return std::min({1.0, t / kRamp, (length - t) / kRamp});
}

// A click: a few milliseconds of a falling tone with a fast decay.
double Click(const SoundRecipe& recipe, double t, double) {
    // The pitch factor starts at 5 and is near 1.07 after 10 ms, when the level is down to about
    // 0.3.
    return Sine(recipe.frequency * (1.0 + 4.0 * std::exp(-t * 400)), t) * std::exp(-t * 120);
}

// A chime: a bell-like sum of inharmonic partials, each decaying at its own rate.
double Chime(const SoundRecipe& recipe, double t, double) {
    // Each row is a ratio to the base frequency, a level and a decay rate per second. The levels
    // add up to 1.87, the divisor below, which keeps the sum within -1 to 1; changing a level
    // means changing the divisor too.
    static constexpr std::array<std::array<double, 3>, 4> kPartials = {
        {{1.0, 1.0, 3.0}, {2.76, 0.5, 5.0}, {5.4, 0.25, 8.0}, {8.93, 0.12, 12.0}}};
    double sum = 0;
    for (const auto& [ratio, level, decay] : kPartials)
        sum += level * Sine(recipe.frequency * ratio, t) * std::exp(-t * decay);
    return sum / 1.87;
}

double Beep(const SoundRecipe& recipe, double t, double) {
    return Sine(recipe.frequency, t);
}

// A music loop: an arpeggio over a steady bass. Like every sound it starts and ends at
// silence (see Edges), so the end joins the start without a click.
double Loop(const SoundRecipe& recipe, double t, double length) {
    static constexpr std::array<double, 8> kSteps = {0, 4, 7, 12, 7, 4, 0, -5};  // semitones
    double noteLength = length / kSteps.size();
    // The division can round up to 8 just before the end, so the index is held at the last step.
    auto step = std::min(static_cast<size_t>(t / noteLength), kSteps.size() - 1);
    double inNote = t - step * noteLength;
    // Twelve semitones double the frequency: from 440 Hz, step 12 gives 880 Hz and step -5 about
    // 330 Hz.
    double note = recipe.frequency * std::pow(2.0, kSteps[step] / 12.0);
    // Each note has its own ramps, so the pitch changes where the lead is silent, while the bass
    // runs on unbroken.
    double lead = Sine(note, t) * std::exp(-inNote * 3) * Edges(inNote, noteLength);
    double bass = Sine(recipe.frequency / 2, t) * 0.5;
    return (lead + bass) / 1.5;
}

struct Kind {
    const char* name;
    Voice voice;
};

constexpr std::array<Kind, 4> kKinds = {{{"click", Click}, {"chime", Chime}, {"beep", Beep}, {"loop", Loop}}};

const Kind* FindKind(const std::string& name) {
    for (const auto& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// An option that is absent or empty leaves value as it was, so the recipe's default stands. The
// limits themselves are accepted.
bool ReadOption(const ManifestEntry& entry, const char* key, double low, double high, double* value,
                std::string* error) {
    auto text = entry.Option(key);
    if (text.empty())
        return true;
    auto number = ParseNumber(text);
    if (!number || *number < low || *number > high) {
        *error = std::string("bad ") + key + " '" + text + "'";
        return false;
    }
    *value = *number;
    return true;
}

// The names must match those that SoundRecipeFromEntry reads; an option added there but not here
// would be refused.
bool HasOnlyKnownOptions(const ManifestEntry& entry, std::string* error) {
    for (const auto& [key, value] : entry.options) {
        if (key != "freq" && key != "volume" && key != "rate" && key != "channels") {
            *error = "unknown option '" + key + "'";
            return false;
        }
    }
    return true;
}

}  // namespace

bool SoundRecipe::IsOgg() const {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

bool IsSoundKind(const std::string& kind) {
    return FindKind(kind) != nullptr;
}

std::optional<SoundRecipe> SoundRecipeFromEntry(const ManifestEntry& entry, std::string* error) {
    SoundRecipe recipe;
    recipe.path = entry.path;
    if (!entry.error.empty()) {
        *error = entry.error;
        return std::nullopt;
    }
    bool wav = recipe.path.size() > 4 && recipe.path.compare(recipe.path.size() - 4, 4, ".wav") == 0;
    if (!wav && !recipe.IsOgg()) {
        *error = "the path must end in .wav or .ogg";
        return std::nullopt;
    }
    if (!HasOnlyKnownOptions(entry, error))
        return std::nullopt;
    if (entry.words.size() != 2) {
        *error = "expected 'path kind seconds [options]'";
        return std::nullopt;
    }
    recipe.kind = entry.words[0];
    if (!IsSoundKind(recipe.kind)) {
        *error = "unknown sound kind '" + recipe.kind + "'";
        return std::nullopt;
    }
    auto seconds = ParseNumber(entry.words[1]);
    if (!seconds || *seconds <= 0 || *seconds > kMaxSeconds) {
        *error = "bad length '" + entry.words[1] + "'";
        return std::nullopt;
    }
    recipe.seconds = *seconds;
    // ReadOption writes doubles, so the two integer fields pass through locals and lose any
    // fraction when they are stored.
    double rate = recipe.rate, channels = recipe.channels;
    if (!ReadOption(entry, "freq", 20, 20000, &recipe.frequency, error) ||
        !ReadOption(entry, "volume", 0, 1, &recipe.volume, error) ||
        !ReadOption(entry, "rate", 8000, 96000, &rate, error) ||
        !ReadOption(entry, "channels", 1, 2, &channels, error))
        return std::nullopt;
    recipe.rate = static_cast<int>(rate);
    recipe.channels = static_cast<int>(channels);
    return recipe;
}

Samples Synthesize(const SoundRecipe& recipe) {
    Samples out{recipe.rate, recipe.channels, {}};
    const Kind* kind = FindKind(recipe.kind);
    // An unknown kind gives a result with its rate and channels set but no samples.
    if (!kind)
        return out;
    auto frames = static_cast<size_t>(std::llround(recipe.seconds * recipe.rate));
    out.data.reserve(frames * recipe.channels);
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / recipe.rate;
        double value = kind->voice(recipe, t, recipe.seconds) * Edges(t, recipe.seconds) * recipe.volume;
        for (int c = 0; c < recipe.channels; ++c)
            out.data.push_back(static_cast<float>(value));
    }
    return out;
}

}  // namespace tools
