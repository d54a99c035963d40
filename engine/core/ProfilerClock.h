// The profiler's wall clock: whole milliseconds of the performance counter, and seconds since the
// profiler was created.
#pragma once

#include <cstdint>
#include <functional>

// The performance counter divided by (its frequency / 1000), both on whole numbers.
uint64_t ProfilerMilliseconds();
// (ProfilerMilliseconds - the creation time) * 0.001.
double ProfilerSeconds();
// Recorded by the profiler's constructor.
void SetProfilerCreationTime(uint64_t milliseconds);

// Tests drive the clock from their own counter; empty functions restore the real one.
void SetProfilerClockHook(std::function<uint64_t()> counter, std::function<uint64_t()> frequency);
