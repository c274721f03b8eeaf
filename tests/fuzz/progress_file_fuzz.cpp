// Any bytes as a player's progress file ".save": reading must never crash, and progress read
// must write out as a file that reads back to what the reading rules make of it.
//
// The invariant: every member but the location states reads back the same; the location
// states read back are the records written, placed by the reading's own rule. That rule is
// not the identity: a record numbered 1000 to 9999 is placed under its number less 1000 as
// well (9999 read gives 8999, which the next read places at 7999), and a later record takes
// the place of an earlier one of the same number.
#include <cstdint>

#include "fuzz_user_data.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"

namespace {

// The states a read of the written records gives: each placed in file order (ascending key).
LocationStateMap PlacedAsRead(const LocationStateMap& written) {
    LocationStateMap placed;
    for (const auto& [number, state] : written) {
        PlaceLocationState(state, &placed);
    }
    return placed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzUserData& folder = FuzzUserData::Get();
    static_cast<void>(folder.Serve("Fuzz/Fuzz.save", data, size));
    CProfile profile;
    profile.name = L"Fuzz";
    if (profile.LoadProgress() && profile.SaveProgress()) {
        TProfileProgress expected = profile.progress;
        expected.locationStates = PlacedAsRead(profile.progress.locationStates);
        CProfile reread;
        reread.name = L"Fuzz";
        if (!reread.LoadProgress() || !(reread.progress == expected)) {
            __builtin_trap();
        }
    }
    folder.CheckNothingWrittenOutside();
    return 0;
}
