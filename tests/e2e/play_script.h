// The input script's way from the start of the program into the first scene, shared by the
// end-to-end runs and the scene benchmarks. Free of the test framework.
#pragma once

#include <string>

// The first run into the menu: the splash skipped, the first player named and confirmed.
inline constexpr char kFirstRunNamed[] = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
+120 move 432 464
+1 type Anna
+9 click 432 464
)";

// Then Play, and the global map's OK enters the location's first open sub-location.
inline const std::string kToPlay = std::string(kFirstRunNamed) + R"(+10 move 512 316
+10 click 512 316
+200 move 944 656
+10 click 944 656
)";

// Frames of 1/60 s after the script's start: the location loads after Play, the global map's
// OK enters the sub-location and the start scene fades in.
inline constexpr int kGameShown = 680;
