// The frame clock, driven by an injected counter.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/GameClock.h"

namespace {

constexpr int64_t kFrequency = 1000000;  // counts per second
// The cap is a whole number of counts: 1/30 s truncated.
constexpr double kCappedStep = double(kFrequency / 30) / kFrequency;

// A counter the test moves by hand; each read can also advance it (for the spinning mode).
class FakeCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    GameClock::SetCounterHook(
        [this] {
          ++reads;
          const int64_t value = now;
          now += advancePerRead;
          return value;
        },
        [] { return kFrequency; });
    GameClock::Init();
  }
  void TearDown() override { GameClock::SetCounterHook(nullptr, nullptr); }

  void Advance(double seconds) { now += static_cast<int64_t>(seconds * kFrequency); }

  int64_t now = 5000000;  // an arbitrary origin: time counts from Init, not from 0
  int64_t advancePerRead = 0;
  int reads = 0;
};

TEST_F(FakeCounter, FreeRunningFirstDeltaIsSinceInit) {
  Advance(0.25);
  EXPECT_DOUBLE_EQ(0.25, GameClock::GetFrameDelta());
  Advance(0.016);
  EXPECT_DOUBLE_EQ(0.016, GameClock::GetFrameDelta());
  EXPECT_DOUBLE_EQ(0.0, GameClock::GetFrameDelta());  // no time passed
  Advance(2.0);
  EXPECT_DOUBLE_EQ(2.0, GameClock::GetFrameDelta());  // a long pause is passed on whole
}

TEST_F(FakeCounter, ResetRestartsTime) {
  Advance(1.0);
  GameClock::GetFrameDelta();
  Advance(3.0);
  GameClock::Reset();
  Advance(0.5);
  EXPECT_DOUBLE_EQ(0.5, GameClock::GetFrameDelta());
}

TEST_F(FakeCounter, CappedModeLimitsDeltaToOneStep) {
  GameClock::SetMode(GAMECLOCK_REAL_TIME_CAPPED);
  constexpr int64_t step = kFrequency / 30;
  struct Frame {
    int64_t pause;  // counts
    double delta;
  } frames[] = {
      {10000, 0.01},
      {2 * kFrequency, kCappedStep},  // a two-second pause is one step
      {20000, 0.02},
      {step, kCappedStep},  // exactly one step is not capped
      {step + 1, kCappedStep},  // one count more is
      {kFrequency / 2, kCappedStep},
  };
  for (const Frame& f : frames) {
    now += f.pause;
    EXPECT_NEAR(f.delta, GameClock::GetFrameDelta(), 1e-9) << "after a pause of " << f.pause;
  }
}

TEST_F(FakeCounter, FixedStepAlwaysOneStep) {
  GameClock::SetMode(GAMECLOCK_FIXED_STEP);
  advancePerRead = 100;  // fast frames: the clock spins until a step has passed
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(1.0 / 30, GameClock::GetFrameDelta());
  EXPECT_GE(reads, 5 * (kFrequency / 30 / 100));
  // A slow frame still advances by one step only.
  Advance(1.0);
  EXPECT_DOUBLE_EQ(1.0 / 30, GameClock::GetFrameDelta());
}

TEST_F(FakeCounter, StepRateSetsTheCap) {
  GameClock::SetMode(GAMECLOCK_REAL_TIME_CAPPED);
  GameClock::SetStepRate(10.0);
  Advance(1.0);
  EXPECT_NEAR(0.1, GameClock::GetFrameDelta(), 1e-9);
  GameClock::SetMode(GAMECLOCK_FREE_RUNNING);
  Advance(1.0);
  EXPECT_DOUBLE_EQ(1.0, GameClock::GetFrameDelta());
}

TEST(GameClockReal, CounterMovesForward) {
  EXPECT_GT(GameClock::QueryFrequency(), 0);
  const int64_t a = GameClock::QueryCounter();
  const int64_t b = GameClock::QueryCounter();
  EXPECT_LE(a, b);
  GameClock::Init();
  EXPECT_GE(GameClock::GetFrameDelta(), 0.0);
}

}  // namespace
