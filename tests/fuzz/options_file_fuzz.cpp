// Any bytes as "options.cfg": reading must never crash and leaves both volumes within 0..100.
#include <cstdint>

#include "fuzz_user_data.h"
#include "scenes/profile_manager.h"

// Puts the input in the fuzz program's own profile folder and loads it through the shared profile
// manager; the folder is fetched first because that points XDG_DATA_HOME at it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzUserData& folder = FuzzUserData::Get();
    static_cast<void>(folder.Serve("options.cfg", data, size));
    // The manager outlives a run, so values left by the previous input must not reach this check.
    g_profileManager.musicVolume = g_profileManager.soundVolume = 50;
    static_cast<void>(g_profileManager.LoadOptions());
    const auto inRange = [](int volume) { return volume >= 0 && volume <= 100; };
    if (!inRange(g_profileManager.musicVolume) || !inRange(g_profileManager.soundVolume)) {
        __builtin_trap();
    }
    folder.CheckNothingWrittenOutside();
    return 0;
}
