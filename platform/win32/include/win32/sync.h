// Critical sections and Sleep.
#pragma once

#include <mutex>

#include "win32/types.h"

// Recursive, as Win32's is: the owner may enter again.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

void Sleep(DWORD milliseconds);
