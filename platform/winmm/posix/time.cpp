/*
 * Returns monotonic milliseconds cut to 32 bits, or the value of a hook, which runs under
 * g_clockLock and so must not call either function here.
 */
#include <time.h>

#include <mutex>

#include "mmsystem.h"

namespace {
std::mutex g_clockLock;
std::function<DWORD()> g_clock;
}  // namespace

DWORD timeGetTime() {
  {
    std::lock_guard<std::mutex> lock(g_clockLock);
    if (g_clock) return g_clock();
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (DWORD)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

void SetTimeGetTimeHook(std::function<DWORD()> clock) {
  std::lock_guard<std::mutex> lock(g_clockLock);
  g_clock = std::move(clock);
}
