// The one frame clock: started once by the program entry, asked once per frame for the seconds
// since the previous frame. Process-wide state, main thread only.
#pragma once

#include <cstdint>
#include <functional>

enum GameClockMode {
  GAMECLOCK_FREE_RUNNING = 0,
  GAMECLOCK_FIXED_STEP = 1,  // every frame exactly one step; waits by spinning on the counter
  GAMECLOCK_REAL_TIME_CAPPED = 2,  // real time, but no delta above one step
};

namespace GameClock {

// Reads the frequency, selects free running and resets.
void Init();
// Time restarts at 0 from the counter now.
void Reset();
// Stores the mode and resets; the stepped modes then run at 30 steps per second.
void SetMode(int mode);
void SetStepRate(double stepsPerSecond);
// Advances the clock by one frame according to the mode.
void Tick();
// Tick, then the seconds the frame took.
double GetFrameDelta();

// The high-resolution counter and its counts per second (QueryPerformanceCounter/-Frequency).
int64_t QueryCounter();
int64_t QueryFrequency();

// Tests drive the clock from their own counter; empty functions restore the real one.
void SetCounterHook(std::function<int64_t()> counter, std::function<int64_t()> frequency);

}  // namespace GameClock
