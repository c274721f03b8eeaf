#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "manifest/manifest.h"

namespace tools {

// The 128-byte little-endian description of an engine particle system.
using ParticleDesc = std::array<uint8_t, 128>;

// From "path key=v[,v...] ...": every field is a key with as many values as the field has
// (for example speed=min,max or colour_start=r,g,b,a); a field not given is zero.
[[nodiscard]] std::optional<ParticleDesc> ParticleDescFromEntry(const ManifestEntry& entry,
                                                                std::string* error);

}  // namespace tools
