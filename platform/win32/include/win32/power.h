// Keeping the display awake while a program runs.
#pragma once

#include "win32/types.h"

typedef DWORD EXECUTION_STATE;

#define ES_SYSTEM_REQUIRED 0x00000001u
#define ES_DISPLAY_REQUIRED 0x00000002u
#define ES_CONTINUOUS 0x80000000u

// With ES_CONTINUOUS the state holds until the next continuous call: ES_DISPLAY_REQUIRED keeps
// the screen saver and the display's power saving away (SDL's screen-saver switch, also for
// windows made later), without it they are allowed again. A call without ES_CONTINUOUS would
// only reset the idle timer once, which SDL cannot do; it changes nothing. Returns the previous
// continuous state (ES_CONTINUOUS alone at first).
EXECUTION_STATE SetThreadExecutionState(EXECUTION_STATE flags);
