// Where the overlays (profiler, console) learn the screen size in pixels. The application
// installs its own hook (its GetScreenSize); without one the size is 640 x 480.
#pragma once

#include <cstdint>
#include <functional>

typedef std::function<void(uint32_t* width, uint32_t* height)> ScreenSizeHook;

// Null removes the hook.
void SetScreenSizeHook(ScreenSizeHook source);
void QueryScreenSize(uint32_t* width, uint32_t* height);
