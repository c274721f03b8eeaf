/*
 * Packs the options of one manifest entry into the fixed 128-byte block. A table gives each
 * option's byte offset, its number of values and whether they are stored as integers or floats,
 * and ParticleDescFromEntry lets that table drive both the checks and the writing. The first
 * problem found ends the work with a message in error and no description, so a caller gets a whole
 * block or none.
 */
#include "psigen/particle_desc.h"

#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

namespace tools {

namespace {

// Where each field lives in the description; integer fields are 32-bit, the rest floats.
struct Field {
    const char* key;
    int offset;
    int count;
    bool integer;
};

// Each value takes four bytes, so the ranges must not overlap: spin at 76 with three values runs
// up to colour_start at 88. The last field ends at 128, the size of the block.
constexpr std::array<Field, 16> kFields = {{
    {"emission", 4, 1, true},   // particles per second
    {"lifetime", 8, 1, false},  // of the system in seconds, -1 endless
    {"particle_life", 12, 2, false},
    {"direction", 20, 1, false},  // radians
    {"spread", 24, 1, false},     // radians
    {"relative", 28, 1, true},    // a byte followed by three zero bytes
    {"speed", 32, 2, false},
    {"gravity", 40, 2, false},
    {"radial", 48, 2, false},
    {"tangential", 56, 2, false},
    {"size", 64, 3, false},          // start, end, variation
    {"spin", 76, 3, false},          // start, end, variation
    {"colour_start", 88, 4, false},  // r, g, b, a from 0 to 1; r < 0 keeps the sprite's colour
    {"colour_end", 104, 4, false},
    {"colour_var", 120, 1, false},
    {"alpha_var", 124, 1, false},
}};

// Writes by shifting, so the byte order does not depend on the host: 1 becomes 01 00 00 00.
void PutLe32(ParticleDesc& desc, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        desc[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

std::optional<std::vector<double>> SplitNumbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        auto value = ParseNumber(part);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

const Field* FindField(const std::string& key) {
    for (const auto& field : kFields)
        if (key == field.key)
            return &field;
    return nullptr;
}

}  // namespace

std::optional<ParticleDesc> ParticleDescFromEntry(const ManifestEntry& entry, std::string* error) {
    ParticleDesc desc{};
    if (!entry.error.empty()) {
        *error = entry.error;
        return std::nullopt;
    }
    if (!entry.words.empty()) {
        *error = "unexpected word '" + entry.words.front() + "'";
        return std::nullopt;
    }
    for (const auto& [key, text] : entry.options) {
        const Field* field = FindField(key);
        if (!field) {
            *error = "unknown field '" + key + "'";
            return std::nullopt;
        }
        auto values = SplitNumbers(text);
        // Empty text splits into no parts at all, so the count refuses it here.
        if (!values || static_cast<int>(values->size()) != field->count) {
            *error = key + " takes " + std::to_string(field->count) + " number(s), got '" + text + "'";
            return std::nullopt;
        }
        for (int i = 0; i < field->count; ++i) {
            uint32_t bits = 0;
            if (field->integer) {
                bits = static_cast<uint32_t>(static_cast<int32_t>(std::lround((*values)[i])));
            } else {
                float value = static_cast<float>((*values)[i]);
                // The float's bit pattern is copied, not its value converted: -1 ends up as the
                // bytes 00 00 80 BF.
                std::memcpy(&bits, &value, sizeof bits);
            }
            PutLe32(desc, field->offset + 4 * i, bits);
        }
    }
    return desc;
}

}  // namespace tools
