/*
 * Works in two steps per frame. Update measures the frame, converts each sample's ticks to
 * seconds, feeds the slot statistics, zeroes the samples and sorts the slots into m_sorted; Render
 * draws that order, so it shows what the last Update left. The first visible Render makes the
 * font, which stays until ReleaseFont or destruction. Both steps time themselves with samples, so
 * every way out of them must pass a ProfileLeave.
 */
#include "Graphics/Profiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IV9Font.h"
#include "Graphics/ScreenSize.h"
#include "core/ProfilerClock.h"

namespace {

CProfileSample g_updateSample("profile_tracker_update");
CProfileSample g_renderSample("Profile_Render");
CProfileSample g_lineSample("Profile_Render_1");

// The first updates seed the statistics instead of smoothing them.
constexpr uint32_t kSeedUpdates = 10;

const Color kWhite(255, 255, 255, 255);

}  // namespace

CProfiler::CProfiler() {
  // The frame time never gets the seeding that the slots get, so it begins at 1 ms here; a Render
  // before the first Update would show 1000.00.
  for (int i = 0; i < CProfileStat::kLevels; ++i) m_frameTime.m_average[i] = 0.001;
  SetProfilerCreationTime(ProfilerMilliseconds());
}

CProfiler::~CProfiler() { ReleaseFont(); }

// Can be called at any time: the next visible Render makes the font again.
void CProfiler::ReleaseFont() {
  if (m_font) m_font->Release();
  m_font = nullptr;
}

bool CProfiler::CreateFontObject(const char* name, float size, IV9Font** out) {
  IGraphicsRenderer* renderer = GetRenderer();
  return renderer && renderer->CreateFont(name, out, size, 0);
}

// Seconds become milliseconds, so 0.0025 is shown as 2.50. An unknown mode falls back to the self
// time.
float CProfiler::DisplayValue(const Slot& slot) const {
  switch (m_displayMode) {
    case 1:
      return static_cast<float>(slot.total.m_average[1] * 1000.0);
    case 2:
      return static_cast<float>(slot.self.StdDev(1) * 1000.0);
    case 3:
      return static_cast<float>(slot.total.StdDev(1) * 1000.0);
    default:
      return static_cast<float>(slot.self.m_average[1] * 1000.0);
  }
}

void CProfiler::Update() {
  ProfileEnter(&g_updateSample);
  const bool first = m_frameCount == 0;
  const double now = ProfilerSeconds();
  // The first update has no earlier time to subtract, so it assumes 1 ms.
  m_frameSeconds = first ? 0.001 : now - m_lastUpdate;
  m_lastUpdate = now;

  m_keep[0] = 0.0;
  // The factor is 0.1 for a frame as long as the time constant and nearer 1 for shorter ones:
  // 0.016 s against 0.8 s gives about 0.955. Factors of successive frames multiply to the same
  // result for the same elapsed time, whatever the frame rate.
  m_keep[1] = std::pow(0.1, m_frameSeconds / m_timeConstant[0]);
  m_keep[2] = std::pow(0.1, m_frameSeconds / m_timeConstant[1]);

  const uint64_t t = ProfileReadCounter();
  uint64_t ticks = first ? 1 : t - m_previousTicks;
  if (ticks == 0) ticks = 1;
  m_previousTicks = t;

  // A frame under the clock's millisecond counts its samples as 0.
  const double ticksPerSecond = m_frameSeconds > 0.0 ? static_cast<double>(ticks) / m_frameSeconds : 0.0;
  // The tick rate is measured anew each frame: 48,000,000 ticks in 0.016 s make 3,000,000,000 per
  // second, so a sample of 3,000,000 ticks took 0.001 s.
  const double secondsPerTick = ticksPerSecond > 0.0 ? 1.0 / ticksPerSecond : 0.0;

  // The walk ends at the first null entry, so the table has to be filled without gaps.
  for (uint32_t k = 0; k < kProfileSampleCount && g_profileSamples[k]; ++k) {
    CProfileSample* sample = g_profileSamples[k];
    Slot& slot = m_slots[k];
    slot.id = static_cast<int32_t>(sample->m_id);
    const double self = static_cast<double>(sample->m_selfTicks) * secondsPerTick;
    const double total = static_cast<double>(sample->m_totalTicks) * secondsPerTick;
    const double calls = static_cast<double>(sample->m_calls);
    if (m_frameCount < kSeedUpdates) {
      slot.self.Seed(self);
      slot.total.Seed(total);
      slot.calls.Seed(calls);
    } else {
      slot.self.Add(self, m_keep);
      slot.total.Add(total, m_keep);
      slot.calls.Add(calls, m_keep);
    }
    // Cleared so that the next update sees the ticks and calls of one frame only.
    sample->m_selfTicks = sample->m_totalTicks = 0;
    sample->m_calls = 0;
  }

  m_frameTime.Add(m_frameSeconds, m_keep);
  ++m_frameCount;

  m_sortedCount = 0;
  for (Slot& slot : m_slots) {
    if (slot.id == -1) continue;
    slot.display = DisplayValue(slot);
    m_sorted[m_sortedCount++] = &slot;
  }
  // Largest value first; equal values may come in either order.
  std::sort(m_sorted, m_sorted + m_sortedCount, [](const Slot* a, const Slot* b) { return a->display > b->display; });
  ProfileLeave();
}

void CProfiler::Render() {
  ProfileEnter(&g_renderSample);
  if (!m_visible) {
    ProfileLeave();
    return;
  }
  if (!m_font && !CreateFontObject("Arial", 8.0f / 600.0f, &m_font)) {
    m_font = nullptr;  // tried again next frame
    ProfileLeave();
    return;
  }

  uint32_t width = 0, height = 0;
  QueryScreenSize(&width, &height);
  const int left = static_cast<int>(static_cast<float>(width) * m_left);
  const int top = static_cast<int>(static_cast<float>(height) * m_top);
  const int bottom = static_cast<int>(static_cast<float>(top) + static_cast<float>(height) * m_height);

  double average = m_frameTime.m_average[1];
  // Avoids a division by zero; the rate then reads 100.00.
  if (average == 0.0) average = 0.01;
  char text[512];
  std::snprintf(text, sizeof(text), "Current frame rate: %.2f", 1.0 / average);
  m_font->DrawText(left, top, 0.0f, kWhite, text, 0);

  const int lineHeight = m_font->GetHeight();
  // Clamping to bottom ends the list. With a line height of 12, top 0 and bottom 144, lines start
  // at 13, 26 and so on to 143, and the next position becomes 144, which is not drawn.
  int y = std::min(top + lineHeight + 1, bottom);
  for (uint32_t i = 0; i < m_sortedCount; ++i) {
    if (y >= bottom) continue;
    const int next = std::min(y + lineHeight + 1, bottom);
    const Slot* slot = m_sorted[i];
    const CProfileSample* sample = g_profileSamples[slot->id];
    std::snprintf(text, sizeof(text), "%s:    %5.2f    %.2f", sample ? sample->m_name : "", slot->display,
                  slot->calls.m_average[1]);
    // Covers the drawing alone; the formatting above counts towards g_renderSample.
    ProfileEnter(&g_lineSample);
    m_font->DrawText(left, y, 0.0f, kWhite, text, 0);
    ProfileLeave();
    y = next;
  }
  ProfileLeave();
}
