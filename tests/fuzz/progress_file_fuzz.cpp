// Any bytes as a player's progress file ".save": reading must never crash, and progress read
// must write out as a file that reads back to the same progress.
#include <cstdint>

#include "fuzz_user_data.h"
#include "scenes/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzUserData& folder = FuzzUserData::Get();
    static_cast<void>(folder.Serve("Fuzz/Fuzz.save", data, size));
    CProfile profile;
    profile.name = L"Fuzz";
    if (profile.LoadProgress() && profile.SaveProgress()) {
        CProfile reread;
        reread.name = L"Fuzz";
        if (!reread.LoadProgress() || !(reread.progress == profile.progress)) {
            __builtin_trap();
        }
    }
    folder.CheckNothingWrittenOutside();
    return 0;
}
