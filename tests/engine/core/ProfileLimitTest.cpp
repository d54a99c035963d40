/*
 * Registers more samples than the profiler's table has slots, then nests regions around one of
 * those left over. Such a sample still gets an id but no table entry, and entering it stops its
 * parent's self clock while its own ticks are charged to neither the parent's nor the inner
 * region's self time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ProfileSample.h"

namespace {

uint64_t g_now = 0;
uint64_t FakeCounter() { return g_now; }

// The table points at these for the rest of the process.
std::vector<std::unique_ptr<CProfileSample>> samples;

TEST(ProfileLimitTest, SamplesPastTheTableGetNoEntryAndAreNotCharged) {
  SetProfileCounterHook(FakeCounter);
  // Id 0 is taken already, so samples[i] gets id i + 1 and the last ones built here run past the
  // table.
  for (uint32_t i = 1; i < kProfileSampleCount + 40; ++i)
    samples.push_back(std::make_unique<CProfileSample>("many"));

  EXPECT_EQ(samples[0]->m_id, 1u);
  EXPECT_EQ(samples[kProfileSampleCount - 2]->m_id, kProfileSampleCount - 1);
  EXPECT_EQ(g_profileSamples[kProfileSampleCount - 1], samples[kProfileSampleCount - 2].get());
  CProfileSample* past = samples.back().get();
  EXPECT_GE(past->m_id, kProfileSampleCount);
  for (uint32_t k = 0; k < kProfileSampleCount; ++k) EXPECT_NE(g_profileSamples[k], past);

  CProfileSample* kept = samples[0].get();
  CProfileSample* inner = samples[1].get();
  g_now = 10;
  ProfileEnter(kept);
  g_now = 20;
  ProfileEnter(past);  // ignored region: its parent stops its self time as for any nested one
  g_now = 25;
  ProfileEnter(inner);
  g_now = 27;
  ProfileLeave();
  g_now = 30;
  ProfileLeave();
  g_now = 45;
  ProfileLeave();
  EXPECT_EQ(g_profileDepth, 0u);
  EXPECT_EQ(g_profileCurrent, 0u);
  EXPECT_EQ(kept->m_calls, 1u);
  EXPECT_EQ(kept->m_totalTicks, 35u);
  // Runs 10 to 20 and 30 to 45. The 8 ticks spent directly in past, 20 to 25 and 27 to 30, show up
  // only in kept's total: 25 + 2 + 8 = 35.
  EXPECT_EQ(kept->m_selfTicks, 10u + 15u);
  EXPECT_EQ(inner->m_selfTicks, 2u);
  EXPECT_EQ(inner->m_totalTicks, 2u);
  SetProfileCounterHook(nullptr);
}

}  // namespace
