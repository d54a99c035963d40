// Shared by the overlay suites: a font that records what it is asked to draw, a fixed screen
// size, and the pair of fake clocks the profiler reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Graphics/IV9Font.h"
#include "Graphics/ScreenSize.h"
#include "core/ProfileSample.h"
#include "core/ProfilerClock.h"

struct DrawnText {
  int x;
  int y;
  float z;
  Color colour;
  std::string text;
};

// Owned by the test: Release only counts.
class RecordingFont : public IV9Font {
 public:
  explicit RecordingFont(int height = 8) : height(height) {}
  bool Load(const char*, float, int32_t) override { return true; }
  bool DrawText(int x, int y, float z, Color colour, const char* text, int32_t) override {
    draws.push_back(DrawnText{x, y, z, colour, text ? text : ""});
    return true;
  }
  bool DrawTextClipped(int x, int y, float z, const int*, Color colour, const char* text, int32_t u) override {
    return DrawText(x, y, z, colour, text, u);
  }
  bool MeasureText(const char*, int* width, int* h) override {
    if (width) *width = 0;
    if (h) *h = height;
    return true;
  }
  int GetHeight() override { return height; }
  bool Update() override { return true; }
  int32_t GetRefCount() override { return refs; }
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override { return --refs; }

  int height;
  int refs = 1;
  std::vector<DrawnText> draws;
};

// Where the overlays learn the screen size, for the scope of a test.
class ScopedScreenSize {
 public:
  ScopedScreenSize(uint32_t width, uint32_t height) {
    SetScreenSizeHook([width, height](uint32_t* w, uint32_t* h) {
      *w = width;
      *h = height;
    });
  }
  ~ScopedScreenSize() { SetScreenSizeHook(nullptr); }
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;
};

// The region counter (ticks) and the millisecond clock, both under the test's hand.
class FakeProfileClocks {
 public:
  FakeProfileClocks() {
    s_ticks = 0;
    milliseconds = 0;
    SetProfileCounterHook([] { return s_ticks; });
    SetProfilerClockHook([this] { return milliseconds; }, [] { return uint64_t(1000); });
  }
  ~FakeProfileClocks() {
    SetProfileCounterHook(nullptr);
    SetProfilerClockHook(nullptr, nullptr);
  }
  FakeProfileClocks(const FakeProfileClocks&) = delete;
  FakeProfileClocks& operator=(const FakeProfileClocks&) = delete;

  // A region of the given ticks, nested in whatever is open.
  void Spend(CProfileSample* sample, uint64_t ticks) {
    ProfileEnter(sample);
    s_ticks += ticks;
    ProfileLeave();
  }
  void Advance(uint64_t ticks) { s_ticks += ticks; }

  static inline uint64_t s_ticks = 0;
  uint64_t milliseconds = 0;
};
