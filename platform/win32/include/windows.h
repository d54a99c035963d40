// The Win32 calls the engine and game use, on SDL2 and POSIX.
#pragma once

#include "win32/types.h"
#include "win32/debug.h"
#include "win32/paths.h"
#include "win32/sync.h"
#include "win32/time.h"
#include "win32/random.h"
#include "win32/registry.h"
#include "win32/window.h"
#include "win32/shell.h"
#include "win32/power.h"
