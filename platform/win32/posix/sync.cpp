/*
 * Critical sections lock the mutex held in each CRITICAL_SECTION, whose own lifetime does the work
 * of the empty initialize and delete calls.
 */
#include "win32/sync.h"

#include <chrono>
#include <thread>

void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
