// The program-wide objects of the dialogs, each with who makes it and when.
#pragma once

#include <set>
#include <string>

// Names of the buttons pressed or hovered during the frame: filled by the GUI update,
// emptied by the frame callback before it, read by the hint-behaviour engine.
extern std::set<std::string> g_hintClickedButtons;
// The label before the score on the physics progress map: the text its "scores_text" was
// loaded with, taken by the first load of that map; empty before.
extern std::wstring g_scoresPrefix;
