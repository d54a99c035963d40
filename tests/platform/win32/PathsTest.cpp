/*
 * Checks path lookup, file opening and the random generator behind the Windows-style calls. The
 * path tests work on a temporary tree through relative names whose slashes and case differ from
 * those on disk.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "support/TestSupport.h"

using testsupport::ScopedWorkingDir;
using testsupport::TempDir;
using testsupport::WriteFile;

TEST(ResolvePath, BackslashesAndCaseAreMatchedPerComponent) {
  TempDir dir;
  WriteFile(dir / "Scripts/StartGUI.lua", "x");
  ScopedWorkingDir cwd(dir.path());
  // Components that exist take their spelling from disk, and the rest keep the caller's. In
  // "scripts/Missing.lua" only the folder is corrected.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Scripts\\StartGUI.lua", "Scripts/StartGUI.lua"},
      {"SCRIPTS\\startgui.LUA", "Scripts/StartGUI.lua"},
      {"scripts/Missing.lua", "Scripts/Missing.lua"},  // a new file keeps its own name
      {"nowhere\\deep\\file", "nowhere/deep/file"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
}

TEST(FileOpen, ReadsOnlyRegularFilesAndCreatesNewOnes) {
  TempDir dir;
  WriteFile(dir / "Fonts/Arial.V9F", "abc");
  ScopedWorkingDir cwd(dir.path());
  FILE* f = FileOpen("fonts\\arial.v9f", "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(FileOpen("Fonts", "rb"), nullptr);  // a folder is no file
  EXPECT_EQ(FileOpen("Fonts\\none", "rb"), nullptr);
  FILE* w = FileOpen("FONTS\\New.txt", "wb");
  ASSERT_NE(w, nullptr);
  std::fclose(w);
  // The new file must land in the existing "Fonts", not in a second folder spelled "FONTS".
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Fonts/New.txt"));
  EXPECT_TRUE(FileExists("fonts\\new.TXT"));
}

TEST(Win32Rand, FifteenBitsAndRepeatableFromASeed) {
  Win32Srand(1);
  EXPECT_EQ(Win32Rand(), 41);  // the classic first value after srand(1)
  Win32Srand(7);
  // The declarators are evaluated left to right, so a is the first value after the seed and b the
  // second.
  int a = Win32Rand(), b = Win32Rand();
  Win32Srand(7);
  EXPECT_EQ(Win32Rand(), a);
  EXPECT_EQ(Win32Rand(), b);
  for (int i = 0; i < 10000; ++i) {
    int r = Win32Rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, WIN32_RAND_MAX);
  }
}
