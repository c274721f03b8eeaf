// What the hidden-object global map asks of the hidden-object play above it: the screen's
// fade mode and fade, the location to load next, the comic it shows outside the level stages and the
// visit it records. That floor fills the members at start-up; a member left alone answers as
// if no location were being played.
#pragma once

#include <string>

struct GlobalMapHooks {
    // What the next fade or scene change leads to (0 nothing, 3 the game completed).
    int (*screenFadeMode)() = [] { return 0; };
    void (*setScreenFadeMode)(int mode) = [](int) {};
    // The alpha with which each frame draws the shared fade sprite over the scene.
    float (*screenFadeAlpha)() = [] { return 0.0f; };
    void (*setScreenFadeAlpha)(float alpha) = [](float) {};
    // The location the next load opens.
    void (*setPendingLocation)(const std::string& name) = [](const std::string&) {};
    // The map shows "comics_dialog" itself: that close belongs to no level stage.
    void (*endComicsShown)() = [] {};
    // A play scene exists and records the location's visit key in the profile and saves.
    void (*recordMapVisit)() = [] {};
};

// Filled before the first frame; lives for the whole run.
extern GlobalMapHooks g_globalMapHooks;
