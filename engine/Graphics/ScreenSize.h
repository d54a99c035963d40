// Where the overlays (profiler, console) learn the screen size in pixels. The application
// installs its own source (its GetScreenSize); without one the size is 640 x 480.
#pragma once

#include <cstdint>
#include <functional>

typedef std::function<void(uint32_t* width, uint32_t* height)> ScreenSizeSource;

// An empty function removes the source.
void SetScreenSizeSource(ScreenSizeSource source);
void QueryScreenSize(uint32_t* width, uint32_t* height);
