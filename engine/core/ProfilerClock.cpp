/*
 * Turns performance counter ticks into whole milliseconds and into seconds since a recorded start,
 * with both counter and frequency replaceable by hooks.
 */
#include "core/ProfilerClock.h"

#include "win32/time.h"

namespace {

uint64_t g_creationTime = 0;
std::function<uint64_t()> g_counterHook;
std::function<uint64_t()> g_frequencyHook;

uint64_t Counter() {
  if (g_counterHook) return g_counterHook();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<uint64_t>(count.QuadPart);
}

uint64_t Frequency() {
  if (g_frequencyHook) return g_frequencyHook();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<uint64_t>(frequency.QuadPart);
}

}  // namespace

uint64_t ProfilerMilliseconds() {
  // Dividing first keeps everything in integers: 10,000,000 Hz gives 10,000 ticks per millisecond,
  // so 25,000,000 ticks read as 2500.
  uint64_t perMillisecond = Frequency() / 1000;
  if (perMillisecond == 0) perMillisecond = 1;  // a counter slower than 1 kHz counts as milliseconds
  return Counter() / perMillisecond;
}

double ProfilerSeconds() {
  // The signed cast makes a creation time later than the present a small negative result instead
  // of a huge unsigned one.
  return static_cast<double>(static_cast<int64_t>(ProfilerMilliseconds() - g_creationTime)) * 0.001;
}

void SetProfilerCreationTime(uint64_t milliseconds) { g_creationTime = milliseconds; }

void SetProfilerClockHook(std::function<uint64_t()> counter, std::function<uint64_t()> frequency) {
  g_counterHook = std::move(counter);
  g_frequencyHook = std::move(frequency);
}
