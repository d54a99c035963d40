#include "core/ProfileSample.h"

#include "win32/time.h"

namespace {

uint64_t PerformanceCounter() {
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<uint64_t>(count.QuadPart);
}

uint32_t g_profileIdCounter = 0;

// Ids stop at the table's size, so every sample past the end shares the one id without an entry.
uint32_t NextProfileId() {
  if (g_profileIdCounter < kProfileSampleCount) ++g_profileIdCounter;
  return g_profileIdCounter;
}

}  // namespace

struct ProfileRootAccess {
  static constexpr CProfileSample Make() { return CProfileSample("*uncharted*", CProfileSample::RootTag()); }
};

// Constant-initialised, so the root stands before any other sample registers.
static CProfileSample g_profileRoot = ProfileRootAccess::Make();

CProfileSample* g_profileSamples[kProfileSampleCount] = {&g_profileRoot};
uint32_t g_profileCurrent = 0;
uint32_t g_profileStack[kProfileStackSize] = {};
uint32_t g_profileDepth = 0;
uint64_t (*g_profileCounter)() = PerformanceCounter;

CProfileSample::CProfileSample(const char* name)
    : m_name(name), m_id(NextProfileId()), m_selfTicks(0), m_totalTicks(0), m_selfStart(0), m_entryStart(0),
      m_calls(0) {
  if (m_id < kProfileSampleCount) g_profileSamples[m_id] = this;
}

void CProfileSample::MakeRoot() {
  g_profileRoot.m_id = 0;
  g_profileRoot.m_selfTicks = g_profileRoot.m_totalTicks = 0;
  g_profileRoot.m_selfStart = g_profileRoot.m_entryStart = 0;
  g_profileRoot.m_calls = 0;
  g_profileSamples[0] = &g_profileRoot;
}

void SetProfileCounterHook(uint64_t (*counter)()) { g_profileCounter = counter ? counter : PerformanceCounter; }
