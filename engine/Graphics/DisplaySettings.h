// The display mode the application asks for and the renderer reports back.
#pragma once

#include <cstdint>

struct DisplaySettings {
  uint32_t width = 640;
  uint32_t height = 480;
  uint32_t colourDepth = 1;  // 1 = 16-bit, 2 = 32-bit
  bool windowed = false;
  // An answer, not a request: whether the chosen depth buffer has stencil bits.
  bool stencil = true;
  bool showCursor = false;
};
