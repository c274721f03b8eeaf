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

// The same without a wait: each splash item is skipped as it fades in (a press fades it out
// from where it is), the intro hands over to the menu, and the player is named while the
// menu still fades in.
inline constexpr char kFirstRunNamedAtOnce[] = R"(3 click 10 10
+3 click 10 10
+3 click 10 10
+10 move 432 464
+1 type Anna
+5 click 432 464
)";

// Then Play: a new game asks for the difficulty ("Casual", where the name's OK was) and fades
// to black into the story movie, whose skip button (bottom right, under the resting mouse)
// shows three seconds later; the location loads, and the global map's OK enters the
// location's first open sub-location.
inline const std::string kToPlay = std::string(kFirstRunNamedAtOnce) + R"(+3 move 512 316
+3 click 512 316
+3 move 432 464
+3 click 432 464
+3 move 944 736
+232 click 944 736
+90 move 944 656
+10 click 944 656
)";

// A later run's menu has no name to ask, no difficulty and no story: Play is clicked so that
// the location is asked for at the frame the first run's skip asks for it.
inline constexpr char kToPlayAgain[] = R"(3 click 10 10
+3 click 10 10
+3 click 10 10
+202 move 512 316
+9 click 512 316
+142 move 944 656
+10 click 944 656
)";

// Frames of 1/60 s after the script's start: the location loads after the skip (or Play), the
// global map has faded in when its OK is clicked, and the first sub-location's start scene
// has faded in.
inline constexpr int kMapOk = 372;
inline constexpr int kGameShown = 572;

// The physics puzzles from the first run's menu: "MGames" opens the physics groups and "G1"
// starts "Boxes 1", whose help is closed. A button takes a click once the mouse has rested on
// it; "G1" is the first button of the mini-games dialog, the help's OK the middle of its foot.
inline const std::string kIntoTheFirstPhysicsLevel = std::string(kFirstRunNamed) + R"(+10 move 512 466
+10 click 512 466
+70 move 400 200
+10 click 400 200
+90 move 512 432
+10 click 512 432
)";
// The box icon, the first of the open category below its line at the list's top, dragged to
// (400, 350), the world's (-112, 379.6): in the air above the target plate.
inline constexpr char kBoxAboveThePlate[] = R"(+30 move 860 104
+10 down LBUTTON
+4 move 700 200
+4 move 500 300
+4 move 400 350
+6 up LBUTTON
)";
// The same box dragged to (412, 578), the world's (-100, 152): the lesson's spot, just above
// the plate.
inline constexpr char kBoxToTheLessonSpot[] = R"(+30 move 860 104
+10 down LBUTTON
+4 move 700 200
+4 move 500 400
+4 move 412 578
+6 up LBUTTON
)";
// "Go", bottom left, lets the world run.
inline constexpr char kPhysicsGo[] = R"(+20 move 80 736
+10 click 80 736
)";
