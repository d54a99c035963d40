// The frame clock stepped by a fixed time at each reading while it lives: a test's frames then
// take that time whatever they really take, so animations end and timers and console lines run
// out as the game's frames would make them (0 stops the clock).
#pragma once

#include <cstdint>

#include "core/GameClock.h"

namespace testsupport {

class SteppedClock {
 public:
  explicit SteppedClock(double secondsPerFrame) {
    const int64_t step = int64_t(secondsPerFrame * kCountsPerSecond);
    GameClock::SetCounterHook([this, step] { return m_counter += step; }, [] { return kCountsPerSecond; });
    GameClock::Init();
  }
  // Back to the clock as a test program finds it, never started: a second per count.
  ~SteppedClock() {
    GameClock::SetCounterHook(nullptr, [] { return int64_t(1); });
    GameClock::Init();
    GameClock::SetCounterHook(nullptr, nullptr);
  }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

 private:
  static constexpr int64_t kCountsPerSecond = 1000000;
  int64_t m_counter = 0;
};

}  // namespace testsupport
