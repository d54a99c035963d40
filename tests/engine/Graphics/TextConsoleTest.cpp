/*
 * Drives a text console through a subclass that supplies a font which records what is drawn. The
 * tests add lines, let time pass with Update, call Render and compare the recorded texts, colours
 * and positions with pixel values for an 800 x 600 screen. The console keeps its newest line
 * first; drawing needs both a font and lines, while ageing needs no font.
 */
#include "Graphics/TextConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/OverlayTestSupport.h"

namespace {

// CreateFont on the base reaches CreateFontObject, which notes the request and hands out the
// member font or refuses, depending on fail. The console thus runs its own font handling while
// each draw ends up in font.draws.
class TestConsole : public CTextConsole {
 public:
  ~TestConsole() override {
    // The base releases the font after this class's members are gone: give it back first.
    CreateFontFails();
  }
  // A refused request makes the console give back the font it held. The flag is up for this one
  // call, so later requests succeed again.
  void CreateFontFails() {
    fail = true;
    CreateFont("none", 1);
    fail = false;
  }
  RecordingFont font{20};
  bool fail = false;
  std::string name;
  float size = 0.0f;
  int requests = 0;

 protected:
  bool CreateFontObject(const char* n, float s, IV9Font** out) override {
    ++requests;
    name = n;
    size = s;
    if (fail) return false;
    // The reference taken here belongs to the caller, which gives it back when the font is
    // replaced. Without it that release would eat into the count of a font that is a plain member.
    font.AddRef();
    *out = &font;
    return true;
  }
};

class TextConsoleTest : public ::testing::Test {
 protected:
  // The heights come in drawing order, so one comparison checks the number of lines, their order
  // and their places.
  std::vector<int> Ys() const {
    std::vector<int> ys;
    for (const DrawnText& d : console.font.draws) ys.push_back(d.y);
    return ys;
  }
  // Stands before the console, so the screen size is set when the console is built and holds until
  // it is gone.
  ScopedScreenSize screen{800, 600};
  TestConsole console;
};

TEST_F(TextConsoleTest, DefaultsAndFontRequest) {
  EXPECT_FLOAT_EQ(console.GetX(), 0.0f);
  EXPECT_FLOAT_EQ(console.GetY(), 0.7f);
  EXPECT_FLOAT_EQ(console.GetWidth(), 0.5f);
  EXPECT_FLOAT_EQ(console.GetHeight(), 0.3f);
  EXPECT_TRUE(console.GetLines().empty());
  EXPECT_TRUE(console.CreateFont("Arial", 20));
  EXPECT_EQ(console.name, "Arial");
  // The size is asked for in pixels but reaches the hook as a fraction of the screen height, here
  // 20 / 600.
  EXPECT_FLOAT_EQ(console.size, 20.0f / 600.0f);
  EXPECT_EQ(console.font.refs, 2);
  // A second font replaces the first, which is given back.
  EXPECT_TRUE(console.CreateFont("Arial", 20));
  EXPECT_EQ(console.font.refs, 2);
}

TEST_F(TextConsoleTest, LinesAgeAndGoOnceBelowZero) {
  console.AddText("five", 5.0f, Color(255, 255, 255, 255));
  console.AddText("negative", -0.5f, Color(255, 255, 255, 255));
  console.Update(0.0f);  // a negative time goes at the next update, even with dt 0
  ASSERT_EQ(console.GetLines().size(), 1u);
  // Five updates of one second bring the time from 5 to 0, and the line has to survive each of
  // them.
  for (int i = 0; i < 5; ++i) {
    console.Update(1.0f);
    ASSERT_EQ(console.GetLines().size(), 1u) << i;
  }
  EXPECT_FLOAT_EQ(console.GetLines().front().secondsLeft, 0.0f);  // exactly 0 stays this frame
  console.Update(1.0f);
  EXPECT_TRUE(console.GetLines().empty());
}

TEST_F(TextConsoleTest, NewestStandsAtTheBottomAndOlderOnesStackUp) {
  ASSERT_TRUE(console.CreateFont("Arial", 20));
  // The red component carries the line number, which ties a recorded colour to its line.
  for (int i = 0; i < 12; ++i)
    console.AddText(("line " + std::to_string(i)).c_str(), 5.0f, Color(uint8_t(i), 0, 0, 255));
  console.Render();
  // 20-pixel lines from the bottom edge (600) while the pen is still below 420.
  EXPECT_EQ(Ys(), (std::vector<int>{579, 558, 537, 516, 495, 474, 453, 432, 411}));
  const std::vector<DrawnText>& draws = console.font.draws;
  EXPECT_EQ(draws[0].text, "line 11");
  EXPECT_EQ(draws[8].text, "line 3");
  EXPECT_EQ(draws[0].colour, Color(11, 0, 0, 255));
  for (const DrawnText& d : draws) {
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.z, 0.0f);
  }
}

TEST_F(TextConsoleTest, PlacedBoxMovesAndLimitsTheLines) {
  ASSERT_TRUE(console.CreateFont("Arial", 20));
  for (int i = 0; i < 6; ++i) console.AddText("x", 5.0f, Color(255, 255, 255, 255));
  struct Case {
    float x, y, width, height;
    int left;
    std::vector<int> ys;
  };
  // First case: the bottom edge is (0.5 + 0.1) x 600 = 360 and the top 300, giving 339, 318 and
  // 297, with the left edge at 0.25 x 800 = 200. In the second the six lines run out before the
  // room does. A height of 0 puts both edges together and draws nothing.
  const std::vector<Case> cases = {{0.25f, 0.5f, 0.5f, 0.1f, 200, {339, 318, 297}},
                                   {0.5f, 0.0f, 1.0f, 1.0f, 400, {579, 558, 537, 516, 495, 474}},
                                   {0.0f, 0.5f, 0.5f, 0.0f, 0, {}}};
  for (const Case& c : cases) {
    console.font.draws.clear();
    console.Place(c.x, c.y, c.width, c.height);
    EXPECT_FLOAT_EQ(console.GetWidth(), c.width);
    console.Render();
    EXPECT_EQ(Ys(), c.ys) << c.height;
    for (const DrawnText& d : console.font.draws) EXPECT_EQ(d.x, c.left);
  }
}

TEST_F(TextConsoleTest, NothingDrawnWithoutLinesOrFont) {
  console.AddText("waiting", 5.0f, Color(255, 255, 255, 255));
  console.Render();  // no font yet
  console.fail = true;
  EXPECT_FALSE(console.CreateFont("Missing", 20));
  console.fail = false;
  console.Update(1.0f);  // lines still age
  EXPECT_FLOAT_EQ(console.GetLines().front().secondsLeft, 4.0f);
  console.Render();
  EXPECT_TRUE(console.font.draws.empty());

  ASSERT_TRUE(console.CreateFont("Arial", 20));
  console.ClearLines();
  console.Render();
  EXPECT_TRUE(console.font.draws.empty());
}

TEST_F(TextConsoleTest, NullTextIsIgnored) {
  EXPECT_FALSE(console.AddText(nullptr, 5.0f, Color(255, 255, 255, 255)));
  EXPECT_TRUE(console.GetLines().empty());
  EXPECT_TRUE(console.AddText("", 5.0f, Color(255, 255, 255, 255)));
  EXPECT_EQ(console.GetLines().size(), 1u);
}

TEST_F(TextConsoleTest, LineCountIsBoundedAndTheOldestGoFirst) {
  // With 50 lines too many, texts "0" to "49" are dropped and the oldest one left, at the back, is
  // "50".
  const size_t added = CTextConsole::kMaxLines + 50;
  for (size_t i = 0; i < added; ++i) console.AddText(std::to_string(i).c_str(), 5.0f, Color(255, 255, 255, 255));
  EXPECT_EQ(console.GetLines().size(), CTextConsole::kMaxLines);
  EXPECT_EQ(console.GetLines().front().text, std::to_string(added - 1));
  EXPECT_EQ(console.GetLines().back().text, std::to_string(added - CTextConsole::kMaxLines));
}

TEST_F(TextConsoleTest, LineTimeIsFiniteAndBounded) {
  const float inf = std::numeric_limits<float>::infinity();
  // Times are clamped to kMaxSeconds on either side of zero, and a NaN, which no comparison could
  // clamp, becomes 0.
  const std::vector<std::pair<float, float>> cases = {{inf, CTextConsole::kMaxSeconds},
                                                      {1e30f, CTextConsole::kMaxSeconds},
                                                      {std::nanf(""), 0.0f},
                                                      {-inf, -CTextConsole::kMaxSeconds},
                                                      {12.5f, 12.5f}};
  for (const auto& c : cases) {
    console.ClearLines();
    console.AddText("t", c.first, Color(255, 255, 255, 255));
    EXPECT_EQ(console.GetLines().front().secondsLeft, c.second) << c.first;
  }
  console.ClearLines();
  console.AddText("forever?", inf, Color(255, 255, 255, 255));
  // An infinite time was stored as kMaxSeconds, so this update leaves exactly 0 and the next small
  // step removes the line. A stored infinity would stay infinite however much was subtracted.
  console.Update(CTextConsole::kMaxSeconds);
  EXPECT_EQ(console.GetLines().size(), 1u);
  console.Update(0.001f);
  EXPECT_TRUE(console.GetLines().empty());
}

}  // namespace
