// An X display for the window tests: a private Xvfb when one can be started, else the
// session's DISPLAY; and what the tests do to the X windows from outside the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True once DISPLAY names a working display; else why not.
bool EnsureDisplay(std::string* why);
// Kills the private Xvfb, as a display server that dies does; false when none was started
// (the session's display is never killed). Nothing of the display can be used afterwards.
bool StopPrivateDisplay();

// The window's name (its title), empty when it has none.
std::string WindowName(unsigned long window);
// The first shown top-level window of that name (a window another program opened), 0 when
// there is none yet.
unsigned long FindShownWindow(const std::string& name);
// The window's pixels as ARGB (alpha 255), rows top to bottom; empty when they cannot be read
// (a window partly off the screen), its size still given when the window exists.
std::vector<uint32_t> CaptureWindow(unsigned long window, int* width, int* height);
// The window manager's close request, as a click on the title bar's close button sends it.
bool AskToClose(unsigned long window);
// Runs xdotool with the arguments; false when it fails or is missing.
bool Xdotool(const std::string& arguments);
