// Named timing samples around instrumented regions. Each marked region is a static
// CProfileSample, registered in a fixed table before the program's entry runs; ProfileEnter and
// ProfileLeave bracket the region and charge the elapsed counter ticks to it (self) and to its
// whole span (total), so nested regions are separated out. Main thread only.
#pragma once

#include <cstdint>

class CProfileSample {
 public:
  // Registers the sample at the next id; past the table's end it gets an id but no entry, and
  // its regions are then not charged.
  explicit CProfileSample(const char* name);
  CProfileSample(const CProfileSample&) = delete;
  CProfileSample& operator=(const CProfileSample&) = delete;

  // Puts the root "*uncharted*" (the time outside every region) back at entry 0 with no counts.
  static void MakeRoot();

  const char* m_name;
  uint32_t m_id;
  uint64_t m_selfTicks;   // this frame, outside nested regions
  uint64_t m_totalTicks;  // this frame, nested regions included
  uint64_t m_selfStart;
  uint64_t m_entryStart;
  uint32_t m_calls;       // entries this frame

 private:
  struct RootTag {};
  constexpr CProfileSample(const char* name, RootTag)
      : m_name(name), m_id(0), m_selfTicks(0), m_totalTicks(0), m_selfStart(0), m_entryStart(0), m_calls(0) {}
  friend struct ProfileRootAccess;
};

constexpr uint32_t kProfileSampleCount = 512;
constexpr uint32_t kProfileStackSize = 16384;

// The process-wide profile state: plain globals, read by the profiler's update.
extern CProfileSample* g_profileSamples[kProfileSampleCount];
extern uint32_t g_profileCurrent;  // id of the innermost open region, 0 (the root) outside all
extern uint32_t g_profileStack[kProfileStackSize];
extern uint32_t g_profileDepth;    // may pass the stack's size: those regions are ignored
extern uint64_t (*g_profileCounter)();

// The counter regions are timed with: the performance counter unless a test installs its own
// (null restores it).
void SetProfileCounterHook(uint64_t (*counter)());
inline uint64_t ProfileReadCounter() { return g_profileCounter(); }

// The table entry of an id, or null past the table.
inline CProfileSample* ProfileSampleById(uint32_t id) {
  return id < kProfileSampleCount ? g_profileSamples[id] : nullptr;
}

inline void ProfileEnter(CProfileSample* sample) {
  const uint64_t t = g_profileCounter();
  if (g_profileDepth >= kProfileStackSize) {  // too deep to keep: counted only to match its leave
    ++g_profileDepth;
    return;
  }
  CProfileSample* parent = ProfileSampleById(g_profileCurrent);
  g_profileStack[g_profileDepth] = g_profileCurrent;
  g_profileCurrent = sample->m_id;
  sample->m_selfStart = sample->m_entryStart = t;
  if (parent) parent->m_selfTicks += t - parent->m_selfStart;
  sample->m_calls += 1;
  ++g_profileDepth;
}

inline void ProfileLeave() {
  const uint64_t t = g_profileCounter();
  if (g_profileDepth == 0) return;  // a leave without its enter: nothing is open
  if (g_profileDepth > kProfileStackSize) {
    --g_profileDepth;
    return;
  }
  --g_profileDepth;
  if (CProfileSample* s = ProfileSampleById(g_profileCurrent)) {
    s->m_selfTicks += t - s->m_selfStart;
    s->m_totalTicks += t - s->m_entryStart;
  }
  g_profileCurrent = g_profileStack[g_profileDepth];
  if (CProfileSample* parent = ProfileSampleById(g_profileCurrent)) parent->m_selfStart = t;
}

// Enters a sample for the lifetime of the object, so that a region left by an exception is left.
class ProfileScope {
 public:
  explicit ProfileScope(CProfileSample* sample) { ProfileEnter(sample); }
  ~ProfileScope() { ProfileLeave(); }
  ProfileScope(const ProfileScope&) = delete;
  ProfileScope& operator=(const ProfileScope&) = delete;
};
