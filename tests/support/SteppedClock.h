// The frame clock stepped by a fixed time at each reading while it lives: a test's frames then
// take that time whatever they really take, so animations end and timers and console lines run
// out as the game's frames would make them (0 stops the clock). One made while another lives
// stands in for it until it ends, and the other runs on from there.
#pragma once

#include <cstdint>

#include "core/GameClock.h"

namespace testsupport {

class SteppedClock {
 public:
  explicit SteppedClock(double secondsPerFrame)
      : m_step(int64_t(secondsPerFrame * kCountsPerSecond)), m_outer(Current()) {
    Current() = this;
    Install();
  }
  // Back to the clock it stood in for, or to the clock as a test program finds it, never
  // started: a second per count.
  ~SteppedClock() {
    Current() = m_outer;
    if (m_outer) {
      m_outer->Install();
      return;
    }
    GameClock::SetCounterHook(nullptr, [] { return int64_t(1); });
    GameClock::Init();
    GameClock::SetCounterHook(nullptr, nullptr);
  }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

 private:
  static constexpr int64_t kCountsPerSecond = 1000000;

  static SteppedClock*& Current() {
    static SteppedClock* current = nullptr;
    return current;
  }
  void Install() {
    GameClock::SetCounterHook([this] { return m_counter += m_step; }, [] { return kCountsPerSecond; });
    GameClock::Init();
  }

  int64_t m_step;
  SteppedClock* m_outer;
  int64_t m_counter = 0;
};

}  // namespace testsupport
