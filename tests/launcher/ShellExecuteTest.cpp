// Starting programs and opening documents through the shell layer.
#include <gtest/gtest.h>
#include <windows.h>

#include "EnvSupport.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {

// Runs the real shell call in a temporary folder, with a script as the opener that logs its
// argument count and then each argument. The working directory and opener are built from dir, so
// dir must stay declared before them.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteProgram(dir / "opener.sh", "echo \"$#\" >> opened.txt; for a in \"$@\"; do echo \"$a\" >> opened.txt; done");
  }

  intptr_t Start(const char* file) {
    // The returned handle is really a number: above 32 means started, anything lower is an error
    // code.
    return reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, file, nullptr, nullptr, SW_SHOWNORMAL));
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }

  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  ScopedEnv opener{"QUORVANE_SHELL_OPENER", dir / "opener.sh"};
};

TEST_F(Shell, StartsAnExecutableFileInASessionOfItsOwn) {
  // Field 6 of /proc/<pid>/stat is the session: a session leader's is its own pid.
  WriteProgram(dir / "marker.sh", "read -r pid comm state ppid pgrp sid rest < /proc/$$/stat\n"
                                  "if [ \"$sid\" = \"$$\" ]; then echo leader; else echo member; fi >> marker.txt");
  EXPECT_GT(Start("marker.sh"), 32);
  // The program runs on its own after the call returns, so its output has to be waited for.
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
  EXPECT_EQ(ReadFile(dir / "marker.txt"), "leader\n");
  EXPECT_FALSE(Exists("opened.txt"));
}

TEST_F(Shell, ResolvesBackslashesAndCase) {
  WriteProgram(dir / "Bin/Marker.sh", "echo started >> marker.txt");
  // Folder and file both differ in case from Bin/Marker.sh on disk, and the separator is a
  // backslash.
  EXPECT_GT(Start("bin\\MARKER.SH"), 32);
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
}

TEST_F(Shell, StartsAnAbsolutePath) {
  // Writes beside the script itself through $0, so the result does not depend on the program's
  // working directory.
  WriteProgram(dir / "marker.sh", "echo started >> \"$(dirname \"$0\")/marker.txt\"");
  EXPECT_GT(Start((dir / "marker.sh").c_str()), 32);
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
}

// A logged count of 1 shows that spaces do not split the name. A leading dash gains "./" so that
// the opener cannot take it for an option, and the pwned files would appear if a command line were
// expanded by a shell.
TEST_F(Shell, HandsDocumentsAndAddressesToTheOpenerAsOneArgument) {
  WriteFile(dir / "Read Me.txt", "hello");
  WriteFile(dir / "-notes.txt", "hello");
  const struct {
    const char* file;
    const char* opened;
  } cases[] = {
      {"Read Me.txt", "Read Me.txt"},
      {"read me.TXT", "Read Me.txt"},
      {"-notes.txt", "./-notes.txt"},
      {"https://docs.mesa3d.org/", "https://docs.mesa3d.org/"},
      {"https://example.org/a b;touch pwned $(touch pwned2)", "https://example.org/a b;touch pwned $(touch pwned2)"},
  };
  size_t lines = 0;
  std::string expected;
  for (const auto& c : cases) {
    EXPECT_GT(Start(c.file), 32) << c.file;
    expected += std::string("1\n") + c.opened + "\n";
    // Each call appends two lines, the count and the argument, so the total to wait for keeps
    // growing.
    lines += 2;
    // One at a time, so the log keeps their order.
    ASSERT_TRUE(WaitForLines(dir / "opened.txt", lines)) << c.file;
  }
  EXPECT_EQ(ReadFile(dir / "opened.txt"), expected);
  EXPECT_FALSE(Exists("pwned"));
  EXPECT_FALSE(Exists("pwned2"));
}

// Folders normally carry execute permission too, so that bit alone must not decide that something
// is a program.
TEST_F(Shell, AFolderIsOpenedNotStarted) {
  std::filesystem::create_directories(dir / "Saves");
  EXPECT_GT(Start("saves"), 32);
  ASSERT_TRUE(WaitForLines(dir / "opened.txt", 2));
  EXPECT_EQ(ReadFile(dir / "opened.txt"), "1\nSaves\n");
}

TEST_F(Shell, FailuresAreReportedAsShellResults) {
  WriteFile(dir / "garbage.bin", "\x01\x02\x03 not a program");
  // With the execute bit the file is tried as a program and refused for its content; a file
  // without it would go to the opener as a document.
  std::filesystem::permissions(dir / "garbage.bin", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const struct {
    const char* file;
    intptr_t result;
  } cases[] = {
      {"", SE_ERR_FNF},
      {"missing.exe", SE_ERR_FNF},
      {"C:\\Games\\Quorvane.exe", SE_ERR_FNF},  // a drive letter is no web address
      {"garbage.bin", ERROR_BAD_FORMAT},
  };
  for (const auto& c : cases) EXPECT_EQ(Start(c.file), c.result) << c.file;
  EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, nullptr, nullptr, nullptr, SW_SHOWNORMAL)),
            SE_ERR_FNF);
  // None of the failures fell through to the opener.
  EXPECT_FALSE(Exists("opened.txt"));
}

TEST_F(Shell, ParametersAndAFolderAreNotSupported) {
  WriteProgram(dir / "marker.sh", "echo started >> marker.txt");
  // Accepts any failure code; which one is returned is not fixed here.
  EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, "marker.sh", "-x", nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_LE(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, "marker.sh", nullptr, "/", SW_SHOWNORMAL)), 32);
}

TEST_F(Shell, WithoutAnOpenerNothingIsAssociated) {
  // Overrides the fixture's opener for this test and is destroyed first, so the two saved values
  // are restored in the right order.
  ScopedEnv none("QUORVANE_SHELL_OPENER", (dir / "no-such-opener").c_str());
  EXPECT_EQ(Start("https://docs.mesa3d.org/"), SE_ERR_NOASSOC);
}

// The hook's result is returned unchanged, even 7, which is in the error range, and a null file
// reaches it as an empty string.
TEST_F(Shell, TheHookAnswersInPlaceOfTheShell) {
  std::vector<std::string> seen;
  SetShellExecuteHook([&](const char* file) {
    seen.push_back(file);
    return intptr_t{7};
  });
  EXPECT_EQ(Start("https://docs.mesa3d.org/"), 7);
  EXPECT_EQ(Start(nullptr), 7);
  // The hook refers to the local seen and the fixture does not clear it, so it must be removed
  // before the test ends.
  SetShellExecuteHook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"https://docs.mesa3d.org/", ""}));
  EXPECT_FALSE(Exists("opened.txt"));
}

}  // namespace
