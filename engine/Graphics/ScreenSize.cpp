/*
 * Starts from 640 x 480 and lets the installed hook overwrite it; either output pointer may be
 * null.
 */
#include "Graphics/ScreenSize.h"

namespace {
ScreenSizeHook g_source;
}

void SetScreenSizeHook(ScreenSizeHook source) { g_source = std::move(source); }

void QueryScreenSize(uint32_t* width, uint32_t* height) {
  uint32_t w = 640, h = 480;
  if (g_source) g_source(&w, &h);
  if (width) *width = w;
  if (height) *height = h;
}
