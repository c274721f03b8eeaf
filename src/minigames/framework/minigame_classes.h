// The game types of the mini-games, registered with the game factory at start-up.
#pragma once

// Before the first game is made, on the main thread.
void RegisterMiniGameClasses();
