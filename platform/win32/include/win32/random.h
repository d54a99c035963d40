// The C runtime's 15-bit generator that the engine was written for; one state serves every caller.
// (glibc's rand() has a 31-bit range, and Lua's math.random keeps using that one.)
#pragma once

#define WIN32_RAND_MAX 32767

void Win32Srand(unsigned int seed);
int Win32Rand();  // 0..WIN32_RAND_MAX
