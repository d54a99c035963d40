#include "win32/power.h"

#include <SDL.h>

namespace {
EXECUTION_STATE g_state = ES_CONTINUOUS;
}

EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags) {
  const EXECUTION_STATE previous = g_state;
  if (!(flags & ES_CONTINUOUS)) return previous;
  g_state = flags;
  const bool awake = (flags & ES_DISPLAY_REQUIRED) != 0;
  // Before the video starts SDL reads the hint; once it runs, the switch.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (awake)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  return previous;
}
