// The whole screen of an X display saved as a PNG, and the pointer moved as a player moves it
// (apart from the tests, whose headers and Xlib's macros do not mix).
#pragma once

#include <string>

// False when the display cannot be opened or read.
bool SaveScreen(const std::string& display, const std::string& path);
// To (x, y) of the screen; false when the display cannot be opened.
bool MovePointer(const std::string& display, int x, int y);
