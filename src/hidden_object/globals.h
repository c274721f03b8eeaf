// The program-wide objects of the hidden-object play, each with who makes it and when.
#pragma once

class CFindObject;

// The game being played on the hidden-object screen, null when none; not owned.
extern CFindObject* g_currentGame;
// The hidden-object screen's state; 3 (or 1 in a hidden-object scene) holds the fade.
extern int g_hoScreenState;
// The scene scroller does nothing while g_noScroll is set or g_locationScrolls is clear.
extern bool g_noScroll;
extern bool g_locationScrolls;
// Set by the hidden-object controller while it frees a location's resources: releasing the
// last reference of a named animation then frees its resources. Not built yet: nothing sets it.
extern bool g_freeAnimationsOnRelease;

// The current game's answer; false without a game.
[[nodiscard]] bool CurrentGameDrawsBackgroundLast();
