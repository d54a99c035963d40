/*
 * Serves the performance counter from the monotonic clock and the system time from the real-time
 * clock in UTC, unless a hook supplies the latter.
 */
#include "win32/time.h"

#include <time.h>

#include <mutex>

namespace {
std::mutex g_sourceLock;
std::function<void(SYSTEMTIME*)> g_source;
}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Counted in nanoseconds to match the fixed frequency: 2 s and 5 ns give 2000000005.
  count->QuadPart = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  frequency->QuadPart = 1000000000;
  return TRUE;
}

void GetSystemTime(SYSTEMTIME* out) {
  {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    if (g_source) {
      // Runs with g_sourceLock held, so the hook must not call GetSystemTime or SetSystemTimeHook.
      g_source(out);
      return;
    }
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm utc;
  gmtime_r(&ts.tv_sec, &utc);
  // tm counts years from 1900 and months from 0.
  out->wYear = static_cast<WORD>(utc.tm_year + 1900);
  out->wMonth = static_cast<WORD>(utc.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(utc.tm_wday);
  out->wDay = static_cast<WORD>(utc.tm_mday);
  out->wHour = static_cast<WORD>(utc.tm_hour);
  out->wMinute = static_cast<WORD>(utc.tm_min);
  out->wSecond = static_cast<WORD>(utc.tm_sec);
  out->wMilliseconds = static_cast<WORD>(ts.tv_nsec / 1000000);
}

void SetSystemTimeHook(std::function<void(SYSTEMTIME*)> source) {
  std::lock_guard<std::mutex> lock(g_sourceLock);
  g_source = std::move(source);
}
