// The program-wide objects of the hidden-object play, each with who makes it and when.
#pragma once

class CFindObject;

// The game being played on the hidden-object screen, null when none; not owned.
extern CFindObject* g_currentGame;
// The hidden-object screen's state; 3 (or 1 in a hidden-object scene) holds the fade.
extern int g_hoScreenState;

// The current game's answer; false without a game.
[[nodiscard]] bool CurrentGameDrawsBackgroundLast();
