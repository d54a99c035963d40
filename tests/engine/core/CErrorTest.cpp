/*
 * Checks how CError gathers formatted lines and reports them to a log file and a message box, and
 * how ThrowError builds and throws one. The report tests replace the message box and the system
 * time with hooks and work in a temporary directory, so the output is fixed and no dialog waits
 * for a click.
 */
#include "core/CError.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using testsupport::ReadFile;
using testsupport::ScopedWorkingDir;
using testsupport::TempDir;

namespace {
// Holds copies of the texts, so they can be checked after Report has returned.
struct Box {
  std::string text, caption;
  UINT type;
};

class CErrorReport : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHook([this](const char* text, const char* caption, UINT type) {
      boxes.push_back({text, caption, type});
      return IDOK;
    });
    // The fields run year, month, day of week, day, hour, minute, second, so 2, 6, 3 is 3
    // February, a Saturday. The banner prints month/day/year without leading zeros.
    SetSystemTimeHook([](SYSTEMTIME* t) {
      *t = SYSTEMTIME{2024, 2, 6, 3, 9, 5, 7, 0};
    });
  }
  // The message box hook captures this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetSystemTimeHook(nullptr);
  }
  TempDir dir;
  // Declared after dir because it uses its path; it is also destroyed first, before the directory
  // object goes.
  ScopedWorkingDir cwd{dir.path()};
  std::vector<Box> boxes;
};

const char kBanner[] =
    "===================================\n2/3/2024  9:5:7\n===================================\n";
}  // namespace

TEST(CError, LocationAndMessageLines) {
  CError e;
  e.AddLocation("main", 12);
  // The %d sits in an argument, not in the format, so it must come out as plain text.
  e.AddMessage("Texture Load Error: %s", "wood%d.png");
  ASSERT_EQ(e.Lines().size(), 2u);
  EXPECT_EQ(e.Lines().front(), "--- main(12)\n");
  EXPECT_EQ(e.Lines().back(), "Texture Load Error: wood%d.png\n");
}

TEST(CError, LongTextIsCutButKeepsItsLineBreak) {
  std::string longText(5000, 'x');
  CError e;
  e.AddMessage("%s", longText.c_str());
  e.AddLocation(longText.c_str(), 1);
  for (const std::string& line : e.Lines()) {
    // That leaves 1022 characters of text in front of the line break.
    EXPECT_EQ(line.size(), CError::kLineBuffer - 1);  // the NUL makes 1024
    EXPECT_EQ(line.back(), '\n');
  }
}

TEST_F(CErrorReport, EmptyErrorWritesBannerAndShowsEmptyBox) {
  CError e;
  e.Report();
  EXPECT_EQ(ReadFile(dir / "errorlog.txt"), std::string(kBanner) + "\n\n\n\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "");
  EXPECT_EQ(boxes[0].caption, "A really, really bad thing happened.  Here it is.");
  EXPECT_EQ(boxes[0].type, 0x50000u);
}

TEST_F(CErrorReport, PercentSignsReachLogAndBoxUnchanged) {
  CError e;
  e.AddLocation("tex.cpp", 40);
  e.AddMessage("Texture Load Error: %s", "100%s%n.png");
  e.Report();
  const std::string lines = "--- tex.cpp(40)\nTexture Load Error: 100%s%n.png\n";
  EXPECT_EQ(ReadFile(dir / "errorlog.txt"), kBanner + lines + "\n\n\n\n");
  EXPECT_EQ(boxes.at(0).text, lines);
}

TEST_F(CErrorReport, ReportsAreAppended) {
  CError e;
  e.AddMessage("one");
  e.Report();
  e.Report();
  // The entry is the line's own break plus four more. Reporting twice gives two equal entries, so
  // Report leaves the error's lines in place.
  const std::string entry = std::string(kBanner) + "one\n\n\n\n\n";
  EXPECT_EQ(ReadFile(dir / "errorlog.txt"), entry + entry);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(CErrorReport, UnwritableLogStillShowsTheBox) {
  std::filesystem::create_directory(dir / "errorlog.txt");  // a folder where the file should be
  CError e;
  e.AddMessage("still shown");
  e.Report();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "still shown\n");
}

TEST(CError, ThrowErrorFollowsTheFixedSequence) {
  try {
    ThrowError("site.cpp", 7, "Bad %s", "thing");
    FAIL();
  } catch (CError* e) {
    // The location comes before the message. The error is thrown as a pointer, so whoever catches
    // it must delete it.
    EXPECT_EQ(e->Text(), "--- site.cpp(7)\nBad thing\n");
    delete e;
  }
}
