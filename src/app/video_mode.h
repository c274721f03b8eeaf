// The window's size and mode and how the logical screen maps onto it.
#pragma once

// The largest 4:3 window that fits the desktop, at most 1024x768. A desktop narrower than
// 1024 pixels sets g_logicalScale to 1.0.
void FitWindowSize(int* width, int* height);
// The engine's screen size from the profile and game parameters, applied; the engine's result.
bool ApplyVideoMode();
// Applies the video mode, then the transform and side bars of the logical screen; with
// unitScale the transform does not scale by the fitted width.
void SetupViewport(bool unitScale);
// Sets the engine's windowed state from the current profile (windowed without one) and
// saves the profile. A desktop at most 1024 wide or 768 high sets the profile's and the default
// full-screen option: the engine still starts windowed and the render callback switches
// from the first frame on.
void ChooseWindowMode();
