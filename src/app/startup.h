// The program's run: start-up, the main loop and shutdown.
#pragma once

#include <string>

// The command line is the program's arguments joined by spaces. 0 after a run (also when
// the game could not start), 1 when no game folder holds its data, -1 when another copy is
// already running.
int GameMain(const std::string& commandLine);
