/*
 * Turns a high-resolution counter into the seconds of each frame. Init comes first, because the
 * conversions use the frequency it reads. Tick moves previousTime and currentTime according to the
 * mode, and GetFrameDelta returns their difference.
 */
#include "core/GameClock.h"

#include "win32/time.h"

namespace {

struct ClockState {
  int64_t frequency = 1;
  double secondsPerCount = 1.0;
  int mode = GAMECLOCK_FREE_RUNNING;
  int64_t startCounter = 0;
  int64_t lastCounter = 0;
  double currentTime = 0.0;
  double previousTime = 0.0;
  double stepSeconds = 0.0;
  int64_t stepCounts = 0;
};

ClockState g_clock;
std::function<int64_t()> g_counterHook;
std::function<int64_t()> g_frequencyHook;

}  // namespace

namespace GameClock {

int64_t QueryCounter() {
  if (g_counterHook) return g_counterHook();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

int64_t QueryFrequency() {
  if (g_frequencyHook) return g_frequencyHook();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

// Run Init after changing the frequency hook, since the clock's stored frequency is read only
// there.
void SetCounterHook(std::function<int64_t()> counter, std::function<int64_t()> frequency) {
  g_counterHook = std::move(counter);
  g_frequencyHook = std::move(frequency);
}

void Init() {
  g_clock.frequency = QueryFrequency();
  g_clock.secondsPerCount = 1.0 / static_cast<double>(g_clock.frequency);
  g_clock.mode = GAMECLOCK_FREE_RUNNING;
  Reset();
}

void Reset() {
  // One reading serves both, so the next frame is measured from exactly the new zero.
  g_clock.startCounter = g_clock.lastCounter = QueryCounter();
  g_clock.currentTime = g_clock.previousTime = 0.0;
}

void SetMode(int mode) {
  g_clock.mode = mode;
  Reset();
  // Each switch to a stepped mode goes back to 30, so another rate must be set after SetMode.
  if (mode == GAMECLOCK_FIXED_STEP || mode == GAMECLOCK_REAL_TIME_CAPPED) SetStepRate(30.0);
}

void SetStepRate(double stepsPerSecond) {
  g_clock.stepSeconds = 1.0 / stepsPerSecond;
  // At 10,000,000 counts per second, 30 steps give 333,333 counts, the fraction cut off. The rate
  // must not be 0.
  g_clock.stepCounts = static_cast<int64_t>(static_cast<double>(g_clock.frequency) * g_clock.stepSeconds);
}

void Tick() {
  ClockState& c = g_clock;
  switch (c.mode) {
    case GAMECLOCK_FIXED_STEP: {
      int64_t now = QueryCounter();
      while (now - c.lastCounter < c.stepCounts) now = QueryCounter();
      c.previousTime = c.currentTime;
      c.currentTime += c.stepSeconds;  // exactly one step, whatever the counter shows
      // Time beyond the step is dropped, not made up in the next frame.
      c.lastCounter = now;
      break;
    }
    case GAMECLOCK_REAL_TIME_CAPPED: {
      const int64_t now = QueryCounter();
      c.previousTime = c.currentTime;
      c.currentTime = static_cast<double>(now - c.startCounter) * c.secondsPerCount;
      // Moves previousTime up to one step before now. With a step of 333,333 counts, a frame of
      // 1,000,000 yields a delta of one step, while currentTime still advances by the full frame.
      if (now - c.lastCounter > c.stepCounts)
        c.previousTime = static_cast<double>(now - c.stepCounts - c.startCounter) * c.secondsPerCount;
      c.lastCounter = now;
      break;
    }
    // Any other mode value runs freely too.
    default: {
      const int64_t now = QueryCounter();
      c.previousTime = c.currentTime;
      c.currentTime = static_cast<double>(now - c.startCounter) * c.secondsPerCount;
      c.lastCounter = now;
      break;
    }
  }
}

// A second call within a frame advances the clock again and returns only that further time, or
// another whole step in fixed-step mode.
double GetFrameDelta() {
  Tick();
  return g_clock.currentTime - g_clock.previousTime;
}

}  // namespace GameClock
