// The in-game frame profiler: once per frame it turns the profile samples' raw counts into
// smoothed statistics in seconds, sorts them, and draws the frame rate and one line per sample
// over the scene. Main thread only.
#pragma once

#include <cstdint>

#include "core/ProfileSample.h"
#include "core/ProfileStat.h"

class IV9Font;

class CProfiler {
 public:
  static constexpr uint32_t kSlotCount = kProfileSampleCount;

  // One slot per sample table entry: slot k belongs to sample id k.
  struct Slot {
    int32_t id = -1;  // -1 while free
    CProfileStat self;
    CProfileStat total;
    CProfileStat calls;
    float display = 0.0f;  // milliseconds, by the display mode
  };

  CProfiler();
  CProfiler(const CProfiler&) = delete;
  CProfiler& operator=(const CProfiler&) = delete;
  virtual ~CProfiler();

  void Update();
  void Render();
  void ReleaseFont();

  const Slot& GetSlot(uint32_t k) const { return m_slots[k]; }
  const CProfileStat& GetFrameTime() const { return m_frameTime; }
  uint32_t GetSortedCount() const { return m_sortedCount; }
  const Slot* GetSorted(uint32_t i) const { return m_sorted[i]; }
  double GetFrameSeconds() const { return m_frameSeconds; }
  const double* GetKeep() const { return m_keep; }

  // Written directly by the application.
  bool m_visible = true;
  // 0 self time, 1 total time, 2 self-time deviation, 3 total-time deviation (milliseconds).
  int32_t m_displayMode = 0;

 protected:
  // The font comes from the renderer; tests put their own in its place.
  virtual bool CreateFontObject(const char* name, float size, IV9Font** out);

 private:
  float DisplayValue(const Slot& slot) const;

  CProfileStat m_frameTime;
  Slot m_slots[kSlotCount];
  double m_timeConstant[2] = {0.8, 2.5};
  double m_keep[CProfileStat::kLevels] = {0.0, 0.0, 0.0};
  const Slot* m_sorted[kSlotCount] = {};
  uint32_t m_sortedCount = 0;
  uint64_t m_previousTicks = 0;
  uint32_t m_frameCount = 0;
  double m_lastUpdate = 0.0;
  double m_frameSeconds = 0.0;
  // Placement as fractions of the screen; the width is kept but the lines are not cut to it.
  float m_left = 0.0f;
  float m_top = 0.0f;
  float m_width = 0.5f;
  float m_height = 0.3f;
  IV9Font* m_font = nullptr;
};
