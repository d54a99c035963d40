// The overlays with the renderer's own fonts, on the recording device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/Profiler.h"
#include "Graphics/TextConsole.h"
#include "support/FontFiles.h"
#include "support/OverlayTestSupport.h"
#include "support/RendererTestSupport.h"

namespace {

std::vector<std::string> Draws() { return D3D8JournalMatching("DrawPrimitive("); }
// Text is drawn as two triangles for each character, so a line of three characters is expected as
// Triangles(6).
std::string Triangles(size_t n) { return "DrawPrimitive(TRIANGLELIST, 0, " + std::to_string(n) + ")"; }

class OverlayJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.started);
    WriteTestFont(renderer.Path(""), "Arial");
  }
  StartedRenderer renderer;
  ScopedScreenSize screen{800, 600};
  FakeProfileClocks clocks;
};

TEST_F(OverlayJournalTest, ProfilerDrawsEveryLineWithTheArialFont) {
  CProfiler profiler;
  profiler.Update();
  profiler.Render();
  const std::vector<std::string> draws = Draws();
  // One draw for the frame rate line and one for each sorted entry.
  ASSERT_EQ(draws.size(), 1 + profiler.GetSortedCount());
  // The frame rate line has 27 characters, which makes 54 triangles.
  EXPECT_EQ(draws[0], Triangles(2 * std::string("Current frame rate: 1000.00").size()));
  profiler.ReleaseFont();
  // Drops the draws of the visible frame, so that the check below sees only the hidden one.
  D3D8ClearJournal();
  profiler.m_visible = false;
  profiler.Render();
  EXPECT_TRUE(Draws().empty());
}

TEST_F(OverlayJournalTest, ConsoleDrawsNewestFirst) {
  CTextConsole console;
  // A font that can't be found makes the call fail, yet the same console can still be given
  // another.
  EXPECT_FALSE(console.CreateFont("Missing", 20));
  ASSERT_TRUE(console.CreateFont("Arial", 20));
  console.AddText("ab", 5.0f, Color(255, 255, 255, 255));
  console.AddText("cde", 5.0f, Color(255, 0, 0, 255));
  console.Render();
  // "cde" was added last and comes first with 6 triangles; "ab" follows with 4.
  EXPECT_EQ(Draws(), (std::vector<std::string>{Triangles(6), Triangles(4)}));
}

}  // namespace
