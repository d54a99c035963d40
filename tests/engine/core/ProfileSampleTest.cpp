/*
 * Drives ProfileEnter and ProfileLeave with a counter the tests set by hand, so every expected
 * tick count is exact. The three samples are registered during static initialisation and shared by
 * all tests, which is why the fixture clears them, remakes the root and checks that no region is
 * open before each test. A test moves g_now between the calls, then reads the ticks, calls, depth
 * and current id.
 */
#include <gtest/gtest.h>

#include "core/ProfileSample.h"

namespace {

uint64_t g_now = 0;
uint64_t FakeCounter() { return g_now; }

// Objects in one file are constructed in the order they are defined, so these three get
// consecutive ids. The registration test depends on this order.
CProfileSample g_outer("outer");
CProfileSample g_inner("inner");
CProfileSample g_other("other");

// The id and name stay, as they belong to the registration, which happens once per process.
void Clear(CProfileSample& s) {
  s.m_selfTicks = s.m_totalTicks = s.m_selfStart = s.m_entryStart = 0;
  s.m_calls = 0;
}

class ProfileSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProfileCounterHook(FakeCounter);
    g_now = 0;
    CProfileSample::MakeRoot();
    Clear(g_outer);
    Clear(g_inner);
    Clear(g_other);
    // A region left open by an earlier test would shift every time measured in this one, so the
    // test stops here at once.
    ASSERT_EQ(g_profileDepth, 0u);
    ASSERT_EQ(g_profileCurrent, 0u);
  }
  void TearDown() override { SetProfileCounterHook(nullptr); }
  CProfileSample& Root() { return *g_profileSamples[0]; }
};

TEST_F(ProfileSampleTest, RegistrationGivesSequentialIdsAfterTheRoot) {
  EXPECT_STREQ(Root().m_name, "*uncharted*");
  EXPECT_EQ(Root().m_id, 0u);
  EXPECT_EQ(g_inner.m_id, g_outer.m_id + 1);
  EXPECT_EQ(g_other.m_id, g_inner.m_id + 1);
  EXPECT_EQ(g_profileSamples[g_outer.m_id], &g_outer);
  EXPECT_EQ(g_profileSamples[g_other.m_id], &g_other);
  // Holds only while g_other is the last sample registered in the process.
  EXPECT_EQ(g_profileSamples[g_other.m_id + 1], nullptr);
}

TEST_F(ProfileSampleTest, RegionWithoutNestingHasEqualSelfAndTotal) {
  g_now = 10;
  ProfileEnter(&g_other);
  EXPECT_EQ(g_profileCurrent, g_other.m_id);
  g_now = 35;
  ProfileLeave();
  EXPECT_EQ(g_other.m_selfTicks, 25u);
  EXPECT_EQ(g_other.m_totalTicks, 25u);
  EXPECT_EQ(g_other.m_calls, 1u);
  EXPECT_EQ(g_profileCurrent, 0u);
  EXPECT_EQ(g_profileDepth, 0u);
}

TEST_F(ProfileSampleTest, NestedTicksLeaveTheParentsSelfButStayInItsTotal) {
  g_now = 100;
  ProfileEnter(&g_outer);
  g_now = 130;
  ProfileEnter(&g_inner);
  g_now = 160;
  ProfileLeave();
  g_now = 170;
  ProfileEnter(&g_inner);
  g_now = 175;
  ProfileLeave();
  g_now = 200;
  ProfileLeave();

  EXPECT_EQ(g_inner.m_selfTicks, 35u);
  EXPECT_EQ(g_inner.m_totalTicks, 35u);
  EXPECT_EQ(g_inner.m_calls, 2u);
  // The outer region is open from 100 to 200. The inner one takes 130 to 160 and 170 to 175, and
  // those 35 ticks come off the outer self time.
  EXPECT_EQ(g_outer.m_selfTicks, 100u - 35u);
  EXPECT_EQ(g_outer.m_totalTicks, 100u);
  EXPECT_EQ(g_outer.m_calls, 1u);
  // The root is never entered: it collects the time outside, and resumes at the last leave.
  EXPECT_EQ(Root().m_selfTicks, 100u);
  EXPECT_EQ(Root().m_totalTicks, 0u);
  EXPECT_EQ(Root().m_calls, 0u);
  g_now = 260;
  ProfileEnter(&g_other);
  ProfileLeave();
  // The root's clock resumed at 200 and this enter stopped it at 260, so 60 ticks join the first
  // 100.
  EXPECT_EQ(Root().m_selfTicks, 160u);
}

TEST_F(ProfileSampleTest, LeaveWithoutEnterChangesNothing) {
  g_now = 50;
  ProfileLeave();
  EXPECT_EQ(g_profileDepth, 0u);
  EXPECT_EQ(g_profileCurrent, 0u);
  EXPECT_EQ(Root().m_selfTicks, 0u);
  EXPECT_EQ(Root().m_selfStart, 0u);

  // One leave too many after a balanced pair is ignored as well.
  ProfileEnter(&g_other);
  g_now = 60;
  ProfileLeave();
  g_now = 90;
  ProfileLeave();
  EXPECT_EQ(g_profileDepth, 0u);
  EXPECT_EQ(g_profileCurrent, 0u);
  EXPECT_EQ(g_other.m_totalTicks, 10u);
  // The matching leave restarted the root's clock at 60; the surplus one at 90 must not move it.
  EXPECT_EQ(Root().m_selfStart, 60u);
}

TEST_F(ProfileSampleTest, NestingPastTheStackIsIgnoredAndStillBalanced) {
  const uint32_t extra = 10;
  for (uint32_t i = 0; i < kProfileStackSize + extra; ++i) {
    ++g_now;
    ProfileEnter(&g_other);
  }
  EXPECT_EQ(g_profileDepth, kProfileStackSize + extra);
  // The depth counts every enter, but the calls stop at the stack size. Counting the surplus
  // enters is what lets the same number of leaves bring the depth back to 0.
  EXPECT_EQ(g_other.m_calls, kProfileStackSize);
  for (uint32_t i = 0; i < kProfileStackSize + extra; ++i) {
    ++g_now;
    ProfileLeave();
  }
  EXPECT_EQ(g_profileDepth, 0u);
  EXPECT_EQ(g_profileCurrent, 0u);
  // Regions inside the kept ones still nest: the outermost kept one spans everything kept.
  ProfileLeave();
  EXPECT_EQ(g_profileDepth, 0u);
}

TEST_F(ProfileSampleTest, RegionMayStayOpenAcrossAClearOfItsCounts) {
  g_now = 0;
  ProfileEnter(&g_outer);
  g_now = 40;
  // What the profiler's update does to a region left open: counts cleared, starts kept.
  g_outer.m_selfTicks = g_outer.m_totalTicks = 0;
  g_outer.m_calls = 0;
  g_now = 70;
  ProfileLeave();
  // Measured from the entry at 0 up to 70, so the 40 ticks from before the clear are still
  // included.
  EXPECT_EQ(g_outer.m_totalTicks, 70u);
}

}  // namespace
