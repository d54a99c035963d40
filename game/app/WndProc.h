// The game window's procedure: it feeds the mouse state and the GUI's keys, keeps the
// window-active flag and restores the display mode when the window becomes active again.
#pragma once

#include <windows.h>

#include <cstdint>

// 1 while the window is active, 1 at start; written only by WndProc. The application draws only
// while it is set (frames still update).
extern uint8_t g_windowActive;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
