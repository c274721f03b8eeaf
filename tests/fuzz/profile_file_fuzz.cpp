// Any bytes as a player's ".prf": reading must never crash, a profile read must name a valid
// player, and whatever is written goes into the user-data folder only.
#include <cstdint>

#include "fuzz_user_data.h"
#include "scenes/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzUserData& folder = FuzzUserData::Get();
    CProfile profile;
    if (profile.LoadProfile(folder.Serve("Fuzz/Fuzz.prf", data, size)) && !IsValidProfileName(profile.name)) {
        __builtin_trap();
    }
    folder.CheckNothingWrittenOutside();
    return 0;
}
