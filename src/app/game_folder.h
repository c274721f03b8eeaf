// The folder the game reads its data from and writes its screenshots to.
#pragma once

// Makes the game folder the current one: the program's own folder when it holds the game,
// else the current folder when that does. False, with one line on stderr that says where it
// looked and how to start the game, when neither does: the game then never starts on an
// empty screen.
[[nodiscard]] bool EnterGameFolder();
