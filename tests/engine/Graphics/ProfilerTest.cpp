/*
 * Drives a profiler with fake clocks and a recording font and checks the times, averages, order
 * and text it produces. The samples are global and gather ticks and calls as regions are entered
 * and left; Update turns those counts into slots and clears them, and Render draws the slots in
 * sorted order. The first update uses a fixed 0.001 s and one tick whatever the clocks say, so
 * tests that need real units spend one frame on it first.
 */
#include "Graphics/Profiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/OverlayTestSupport.h"

namespace {

// Being global, these carry their counts from one test to the next until SetUp zeroes them. A
// sample's m_id picks its slot in the profiler.
CProfileSample g_alpha("alpha");
CProfileSample g_beta("beta");
CProfileSample g_gamma("gamma");
// More samples than the 19 lines that fit in the box at a line height of 8, so the box and not the
// list sets the limit.
CProfileSample g_fillers[24] = {
    CProfileSample("f00"), CProfileSample("f01"), CProfileSample("f02"), CProfileSample("f03"),
    CProfileSample("f04"), CProfileSample("f05"), CProfileSample("f06"), CProfileSample("f07"),
    CProfileSample("f08"), CProfileSample("f09"), CProfileSample("f10"), CProfileSample("f11"),
    CProfileSample("f12"), CProfileSample("f13"), CProfileSample("f14"), CProfileSample("f15"),
    CProfileSample("f16"), CProfileSample("f17"), CProfileSample("f18"), CProfileSample("f19"),
    CProfileSample("f20"), CProfileSample("f21"), CProfileSample("f22"), CProfileSample("f23")};

class TestProfiler : public CProfiler {
 public:
  ~TestProfiler() override { ReleaseFont(); }  // before the font member goes
  RecordingFont font;
  bool failFont = false;
  int fontRequests = 0;
  std::string fontName;
  float fontSize = 0.0f;

 protected:
  bool CreateFontObject(const char* name, float size, IV9Font** out) override {
    ++fontRequests;
    fontName = name;
    fontSize = size;
    if (failFont) return false;
    // This reference is the profiler's and goes back through ReleaseFont. The font's own count of
    // 1 stays, so refs reads 2 while the profiler has it.
    font.AddRef();
    *out = &font;
    return true;
  }
};

class ProfilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CProfileSample::MakeRoot();
    // The loop ends at the first null entry, so it relies on the table being filled without gaps.
    for (uint32_t k = 0; k < kProfileSampleCount && g_profileSamples[k]; ++k) {
      g_profileSamples[k]->m_selfTicks = g_profileSamples[k]->m_totalTicks = 0;
      g_profileSamples[k]->m_calls = 0;
    }
    // Must be set before the profiler is created, because ProfilerSeconds counts from creation: a
    // clock at 5250 then reads as 0.25 s.
    clocks.milliseconds = 5000;
    profiler = new TestProfiler;
  }
  void TearDown() override { delete profiler; }

  // One frame of the given length at 1000 ticks a millisecond: alpha twice, beta once with gamma
  // nested, the rest outside every region, then the update.
  void Frame(uint64_t milliseconds, uint64_t alpha, uint64_t beta, uint64_t gamma) {
    // The millisecond clock and the tick counter move separately, so a caller can give a frame
    // 9000 ticks in 0 ms.
    clocks.milliseconds += milliseconds;
    clocks.Spend(&g_alpha, alpha / 2);
    clocks.Spend(&g_alpha, alpha - alpha / 2);
    ProfileEnter(&g_beta);
    clocks.Advance(beta);
    // Spent while beta is open, so these ticks count in beta's total but not in its self time:
    // 1000 and 4000 give 1 ms self and 5 ms total.
    clocks.Spend(&g_gamma, gamma);
    ProfileLeave();
    const uint64_t spent = alpha + beta + gamma;
    // The difference is unsigned and would wrap if the regions took longer than the frame.
    if (spent < milliseconds * 1000) clocks.Advance(milliseconds * 1000 - spent);
    profiler->Update();
  }
  const CProfiler::Slot& SlotOf(const CProfileSample& s) { return profiler->GetSlot(s.m_id); }
  std::string Line(const char* name, double value, double calls) {
    char text[256];
    std::snprintf(text, sizeof text, "%s:    %5.2f    %.2f", name, value, calls);
    return text;
  }

  FakeProfileClocks clocks;
  ScopedScreenSize screen{800, 600};
  TestProfiler* profiler = nullptr;
};

TEST_F(ProfilerTest, ConstructionLeavesTheFieldsThePartNames) {
  const CProfileStat& frame = profiler->GetFrameTime();
  for (int i = 0; i < CProfileStat::kLevels; ++i) {
    EXPECT_DOUBLE_EQ(frame.m_average[i], 0.001);
    EXPECT_DOUBLE_EQ(frame.m_square[i], 0.0);
  }
  EXPECT_EQ(profiler->GetSortedCount(), 0u);
  EXPECT_EQ(profiler->GetSlot(0).id, -1);
  EXPECT_TRUE(profiler->m_visible);
  EXPECT_EQ(profiler->m_displayMode, 0);
  EXPECT_EQ(profiler->fontRequests, 0);
}

TEST_F(ProfilerTest, ClockCountsWholeMillisecondsSinceCreation) {
  EXPECT_EQ(ProfilerMilliseconds(), 5000u);
  clocks.milliseconds = 5250;
  EXPECT_DOUBLE_EQ(ProfilerSeconds(), 0.25);
  // 123456789 counts at 1000000 a second are 123456.789 ms, and the fraction is dropped.
  SetProfilerClockHook([] { return uint64_t(123456789); }, [] { return uint64_t(1000000); });
  EXPECT_EQ(ProfilerMilliseconds(), 123456u);  // both divisions on whole numbers
}

TEST_F(ProfilerTest, FirstUpdateTakesAMillisecondAndOneTick) {
  Frame(16, 3000, 200, 100);
  EXPECT_DOUBLE_EQ(profiler->GetFrameSeconds(), 0.001);
  // One tick in 0.001 s: each tick counts as a millisecond.
  EXPECT_DOUBLE_EQ(SlotOf(g_alpha).self.m_average[1], 3.0);
  EXPECT_DOUBLE_EQ(SlotOf(g_alpha).calls.m_average[1], 2.0);
  // An old value is down to a tenth of its weight after 0.8 s at level 1 and after 2.5 s at level
  // 2. Level 0 keeps nothing, so it holds the newest value.
  EXPECT_NEAR(profiler->GetKeep()[1], std::pow(0.1, 0.001 / 0.8), 1e-15);
  EXPECT_NEAR(profiler->GetKeep()[2], std::pow(0.1, 0.001 / 2.5), 1e-15);
  EXPECT_DOUBLE_EQ(profiler->GetKeep()[0], 0.0);
}

TEST_F(ProfilerTest, SelfAndTotalTimesSeparateNestedRegions) {
  Frame(10, 0, 0, 0);
  // 10 ms and 10000 ticks: a microsecond a tick.
  Frame(10, 3000, 1000, 4000);
  EXPECT_DOUBLE_EQ(profiler->GetFrameSeconds(), 0.01);
  EXPECT_NEAR(SlotOf(g_alpha).self.m_average[0], 0.003, 1e-12);
  EXPECT_NEAR(SlotOf(g_alpha).total.m_average[0], 0.003, 1e-12);
  EXPECT_NEAR(SlotOf(g_beta).self.m_average[1], 0.001, 1e-12);
  EXPECT_NEAR(SlotOf(g_beta).total.m_average[1], 0.005, 1e-12);
  EXPECT_NEAR(SlotOf(g_gamma).self.m_average[1], 0.004, 1e-12);
  EXPECT_DOUBLE_EQ(SlotOf(g_gamma).calls.m_average[1], 1.0);
  // The update cleared the samples' counts for the next frame.
  EXPECT_EQ(g_beta.m_selfTicks, 0u);
  EXPECT_EQ(g_beta.m_calls, 0u);
}

// The first ten updates overwrite each level with the newest value, so the outsized first reading
// leaves no trace. Update 1 reads 1000 ticks at 0.001 s each, which is 1.0; update 5 reads 5000
// ticks at a microsecond each, which is 0.005.
TEST_F(ProfilerTest, TenUpdatesSeedAndTheEleventhSmooths) {
  for (int i = 0; i < 10; ++i) {
    Frame(10, 1000 * uint64_t(i + 1), 0, 0);
    for (int level = 0; level < CProfileStat::kLevels; ++level)
      EXPECT_NEAR(SlotOf(g_alpha).self.m_average[level], i == 0 ? double(1000 * (i + 1)) * 0.001 : 1e-6 * 1000 * (i + 1),
                  1e-9)
          << i;
  }
  const double before = SlotOf(g_alpha).self.m_average[1];
  Frame(10, 5000, 0, 0);
  const double keep = std::pow(0.1, 0.01 / 0.8);
  // With keep at about 0.9716, level 1 only moves from 0.010 to about 0.00986 while level 0 jumps
  // to 0.005.
  EXPECT_NEAR(SlotOf(g_alpha).self.m_average[0], 0.005, 1e-12);
  EXPECT_NEAR(SlotOf(g_alpha).self.m_average[1], (1 - keep) * 0.005 + keep * before, 1e-12);
  EXPECT_NEAR(SlotOf(g_alpha).calls.m_average[1], 2.0, 1e-12);
  // The frame-time statistic is smoothed from the first update on.
  EXPECT_LT(profiler->GetFrameTime().m_average[2], 0.01);
  EXPECT_GT(profiler->GetFrameTime().m_average[2], 0.001);
}

TEST_F(ProfilerTest, UpdateWithinAMillisecondKeepsTheAverages) {
  // Twelve frames get past the seeding, during which an update of no length would overwrite the
  // averages with 0.
  for (int i = 0; i < 12; ++i) Frame(10, 2000, 0, 0);
  const double self = SlotOf(g_alpha).self.m_average[1];
  const double frame = profiler->GetFrameTime().m_average[1];
  // 0.1 to the power 0 is 1, so the old averages keep their full weight. Level 0 has no memory and
  // drops to 0 in spite of the 9000 ticks.
  Frame(0, 9000, 0, 0);
  EXPECT_DOUBLE_EQ(profiler->GetFrameSeconds(), 0.0);
  EXPECT_DOUBLE_EQ(profiler->GetKeep()[1], 1.0);
  EXPECT_DOUBLE_EQ(profiler->GetKeep()[2], 1.0);
  EXPECT_DOUBLE_EQ(SlotOf(g_alpha).self.m_average[0], 0.0);  // counted as 0
  EXPECT_DOUBLE_EQ(SlotOf(g_alpha).self.m_average[1], self);
  EXPECT_DOUBLE_EQ(profiler->GetFrameTime().m_average[1], frame);
}

TEST_F(ProfilerTest, SortedByDisplayValueLargestFirstInEveryMode) {
  struct Case {
    int mode;
    const CProfileSample* first;
  };
  // Self: gamma 4 > alpha 3 > beta 1; total: beta 5 first.
  for (const Case& c : {Case{0, &g_gamma}, Case{1, &g_beta}}) {
    // Set before the frame, because Update fills the display values and sorts by them. In the
    // first round a tick counts as a millisecond, which scales the values but leaves their order.
    profiler->m_displayMode = c.mode;
    Frame(10, 3000, 1000, 4000);
    ASSERT_GT(profiler->GetSortedCount(), 3u);
    EXPECT_EQ(profiler->GetSorted(0)->id, int32_t(c.first->m_id)) << c.mode;
    for (uint32_t i = 1; i < profiler->GetSortedCount(); ++i)
      EXPECT_GE(profiler->GetSorted(i - 1)->display, profiler->GetSorted(i)->display);
  }
  EXPECT_NEAR(SlotOf(g_beta).display, 5.0f, 1e-4);
  // The root is listed like any other sample.
  bool rootListed = false;
  for (uint32_t i = 0; i < profiler->GetSortedCount(); ++i) rootListed |= profiler->GetSorted(i)->id == 0;
  EXPECT_TRUE(rootListed);

  // Deviation modes: steady values have none, a change shows.
  for (int i = 0; i < 12; ++i) Frame(10, 3000, 1000, 4000);
  profiler->m_displayMode = 2;
  Frame(10, 3000, 1000, 4000);
  EXPECT_NEAR(SlotOf(g_alpha).display, 0.0f, 1e-3);
  // Going from 3 to 5 ms gives a weighted variance of 0.0284 * 0.9716 * 4, about 0.11, whose root
  // of 0.33 clears the bound.
  Frame(10, 5000, 1000, 4000);
  EXPECT_GT(SlotOf(g_alpha).display, 0.3f);
  profiler->m_displayMode = 3;
  Frame(10, 3000, 1000, 4000);
  EXPECT_NEAR(SlotOf(g_gamma).display, 0.0f, 1e-3);
}

TEST_F(ProfilerTest, RenderDrawsTheFrameRateThenOneLinePerSampleInOrder) {
  Frame(10, 0, 0, 0);
  Frame(10, 3000, 1000, 4000);
  profiler->Render();
  EXPECT_EQ(profiler->fontName, "Arial");
  EXPECT_FLOAT_EQ(profiler->fontSize, 8.0f / 600.0f);
  const std::vector<DrawnText>& draws = profiler->font.draws;
  ASSERT_GE(draws.size(), 5u);
  // The frame-time average is still near its start of a millisecond.
  char rate[64];
  std::snprintf(rate, sizeof rate, "Current frame rate: %.2f", 1.0 / profiler->GetFrameTime().m_average[1]);
  EXPECT_EQ(draws[0].text, rate);
  EXPECT_EQ(draws[0].x, 0);
  EXPECT_EQ(draws[0].y, 0);
  EXPECT_EQ(draws[0].z, 0.0f);
  EXPECT_EQ(draws[0].colour, Color(255, 255, 255, 255));
  // The regions take 8000 of the 10000 ticks, so the root is left with 2 ms and lands between
  // alpha and beta.
  EXPECT_EQ(draws[1].text, Line("gamma", 4.0, 1.0));
  EXPECT_EQ(draws[2].text, Line("alpha", 3.0, 2.0));
  EXPECT_EQ(draws[3].text, Line("*uncharted*", 2.0, 0.0));  // the time outside the regions
  EXPECT_EQ(draws[4].text, Line("beta", 1.0, 1.0));
  for (size_t i = 1; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].y, int(9 * i)) << i;  // a line height of 8 plus one pixel
    EXPECT_EQ(draws[i].colour, Color(255, 255, 255, 255));
  }
}

TEST_F(ProfilerTest, FirstUpdateShowsAThousandFramesASecond) {
  Frame(10, 0, 0, 0);
  profiler->Render();
  ASSERT_FALSE(profiler->font.draws.empty());
  EXPECT_EQ(profiler->font.draws[0].text, "Current frame rate: 1000.00");
}

TEST_F(ProfilerTest, LinesStopAtTheBottomOfTheBox) {
  Frame(10, 0, 0, 0);
  // Every filler above the three named samples, each with its own value.
  for (int i = 0; i < 24; ++i) clocks.Spend(&g_fillers[i], 10000 + 100 * uint64_t(i));
  clocks.milliseconds += 10;
  profiler->Update();
  uint32_t sorted = profiler->GetSortedCount();
  ASSERT_GT(sorted, 19u);

  struct Case {
    int height;
    std::vector<int> ys;  // of the sample lines
  };
  // 800 x 600: the box ends at 180.
  std::vector<int> eights;
  for (int y = 9; y < 180; y += 9) eights.push_back(y);
  // A height of 50 steps by 51, and the fourth line at 204 is out. A height of 179 puts the first
  // sample line at exactly 180, which is already outside, so only the frame rate is drawn.
  const std::vector<Case> cases = {{8, eights}, {50, {51, 102, 153}}, {179, {}}, {200, {}}};
  for (const Case& c : cases) {
    // A new profiler for each height starts with no recorded draws. Its only update is a first
    // one, so the values are large but their order is the same.
    TestProfiler p;
    p.font.height = c.height;
    clocks.milliseconds += 10;
    for (int i = 0; i < 24; ++i) clocks.Spend(&g_fillers[i], 10000 + 100 * uint64_t(i));
    p.Update();
    p.Render();
    std::vector<int> ys;
    for (size_t i = 1; i < p.font.draws.size(); ++i) ys.push_back(p.font.draws[i].y);
    EXPECT_EQ(ys, c.ys) << c.height;
    // The lines drawn are the largest values, fillers from f23 down.
    for (size_t i = 1; i < p.font.draws.size(); ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "f%02d:", int(24 - i));
      EXPECT_EQ(p.font.draws[i].text.rfind(name, 0), 0u) << p.font.draws[i].text;
    }
  }
}

TEST_F(ProfilerTest, EachSampleLineIsItsOwnProfileRegion) {
  CProfileSample* lineSample = nullptr;
  for (uint32_t k = 0; k < kProfileSampleCount && g_profileSamples[k]; ++k)
    if (std::string(g_profileSamples[k]->m_name) == "Profile_Render_1") lineSample = g_profileSamples[k];
  ASSERT_NE(lineSample, nullptr);
  Frame(10, 0, 0, 0);
  lineSample->m_calls = 0;
  profiler->Render();
  // The frame rate line, draws[0], is outside the region. A depth of 0 afterwards shows that
  // enters and leaves balance.
  EXPECT_EQ(lineSample->m_calls, profiler->font.draws.size() - 1);
  EXPECT_EQ(g_profileDepth, 0u);
}

TEST_F(ProfilerTest, HiddenDrawsNothingAndMakesNoFont) {
  Frame(10, 0, 0, 0);
  profiler->m_visible = false;
  profiler->Render();
  EXPECT_EQ(profiler->fontRequests, 0);
  EXPECT_TRUE(profiler->font.draws.empty());
  profiler->m_visible = true;
  profiler->Render();
  EXPECT_FALSE(profiler->font.draws.empty());
}

TEST_F(ProfilerTest, AFontThatCannotBeMadeIsTriedAgainNextFrame) {
  profiler->failFont = true;
  profiler->Render();
  profiler->Render();
  EXPECT_EQ(profiler->fontRequests, 2);
  EXPECT_TRUE(profiler->font.draws.empty());
  profiler->failFont = false;
  profiler->Render();
  profiler->Render();
  // The third request succeeds and its font is kept, so the fourth Render asks for nothing.
  EXPECT_EQ(profiler->fontRequests, 3);
  EXPECT_EQ(profiler->font.refs, 2);
  profiler->ReleaseFont();
  EXPECT_EQ(profiler->font.refs, 1);
  // A second release finds no font and must leave the count alone, or it would take the reference
  // that is not the profiler's.
  profiler->ReleaseFont();
  EXPECT_EQ(profiler->font.refs, 1);
}

}  // namespace
