// The whole screen of an X display saved as a PNG, and the pointer moved as a player moves it
// (apart from the tests, whose headers and Xlib's macros do not mix).
#pragma once

#include <string>

// False when the display cannot be opened or read.
bool SaveScreen(const std::string& display, const std::string& path);
// To (x, y) of the screen; false when the display cannot be opened.
bool MovePointer(const std::string& display, int x, int y);
// A press and a release of the left button at (x, y) of the screen, sent to the window there, the
// pointer moved to it first; false when the display cannot be opened or no window lies there.
bool ClickPointer(const std::string& display, int x, int y);
