// The X display under SDL's window. Xlib's own handlers end the program at the first error
// (the window destroyed from outside, as when its display goes away) or at a lost
// connection, from the middle of a frame and with the game's threads still running, so that
// the exit's destructors meet objects those threads still use. These handlers note the loss
// instead, and the window reports it as a request to quit.
#pragma once

#include <string>

struct SDL_Window;

// Watches the window when SDL shows it through X11 (nothing otherwise): an X error about
// it, or the loss of the connection, counts as the window lost. Main thread only.
void WatchX11Window(SDL_Window* window);
// After the window is destroyed and before SDL closes the display: the errors still queued
// for the window are taken here, while SDL, closing, puts back Xlib's handler that exits.
void EndX11Watch();
// Whether the connection to the display broke: nothing more can be asked of it.
[[nodiscard]] bool X11ConnectionLost();
// Whether the watched window is still there, asked of the display (one round trip): false once
// the window or the connection is lost, an error in the answer noted as the loss. True where no
// X window is watched. The GL driver asks the display the window's size when it presents, and
// took the garbage of an unanswered question for it: its threads then drew far outside memory.
[[nodiscard]] bool X11WindowAnswers(SDL_Window* window);
// True once after the watched window was lost, with what happened in *why. Both follow the
// window to the X window SDL makes anew for a renderer of another kind than it was made for.
[[nodiscard]] bool TakeX11WindowLoss(SDL_Window* window, std::string* why);
