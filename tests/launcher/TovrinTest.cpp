// The launcher program, run as a process in a folder of its own for each case.
#include <gtest/gtest.h>

#include <string>

#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {

// Looked for in the launcher's output, where its presence or absence tells whether an error was
// reported on screen as well as in the log.
const char kCaption[] = "A really, really bad thing happened.  Here it is.";
const char kNoticeCaption[] = "Directx 9.0 Required";
// The one argument the opener must receive, compared exactly with what opener.sh wrote.
const char kPage[] = "https://docs.mesa3d.org/";

// Each case gets a fresh folder in which the launcher runs. What it started is judged only by the
// text files that small shell programs leave there, so the tests need no hold on the started
// processes.
class Tovrin : public ::testing::Test {
 protected:
  // The programs append, so starting one twice leaves two lines and a repeated start cannot hide
  // behind an earlier one.
  void SetUp() override {
    WriteProgram(dir / "marker.sh", "echo started >> marker.txt");
    WriteProgram(dir / "sentinel.sh", "echo done >> sentinel.txt");
    // One line per argument, so an extra argument would show up as an extra line.
    WriteProgram(dir / "opener.sh", "for a in \"$@\"; do echo \"$a\" >> opened.txt; done");
  }

  void Script(const std::string& text, const std::string& name = "Scripts/launch.lua") { WriteFile(dir / name, text); }

  // Unless a case says otherwise, the machine has no runtime and the notice is not answered.
  ProcessResult Run(Environment env = {}) {
    // emplace leaves a key the case already passed, so these three are only defaults. The opener
    // below is assigned instead and replaces whatever the case gave, which keeps every run on the
    // recording script.
    env.emplace("QUORVANE_TEST", "1");
    env.emplace("QUORVANE_GRAPHICS_VERSION", "");
    env.emplace("QUORVANE_NOTICE_ANSWER", std::nullopt);
    env["QUORVANE_SHELL_OPENER"] = dir / "opener.sh";
    return RunProcess(TOVRIN_PATH, dir.path(), env);
  }

  std::string Log() { return ReadFile(dir / "errorlog.txt"); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }

  // The sentinel is started last; once it ran, whatever came before had its chance to run too.
  void ExpectNothingElseStarted() {
    // ASSERT_TRUE leaves only this helper, not the test that called it, so callers make this their
    // last step.
    ASSERT_TRUE(WaitForLines(dir / "sentinel.txt", 1));
    // The result is dropped on purpose: the wait ends early if a file turns up, and the two checks
    // below decide. A passing run spends the full 300 ms here.
    WaitFor([&] { return Exists("marker.txt") || Exists("opened.txt"); }, std::chrono::milliseconds(300));
    EXPECT_FALSE(Exists("marker.txt"));
    EXPECT_FALSE(Exists("opened.txt"));
  }

  TempDir dir;
};

// A script that cannot be loaded still ends the launcher with code 0; the failure shows only in
// the log and the output. The log spells the path with a backslash.
TEST_F(Tovrin, MissingScriptIsReportedAsALoadError) {
  ProcessResult r = Run();
  EXPECT_EQ(r.exitCode, 0);
  std::string log = Log();
  EXPECT_NE(log.find("===\n--- RegApp(169)\nLua Error - loading \"Scripts\\launch.lua\"\nError Message:cannot open"),
            std::string::npos)
      << log;
  EXPECT_NE(r.output.find(kCaption), std::string::npos) << r.output;
}

// The expected text is searched for anywhere in the log, so a row may give just a fragment. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ScriptError {
  const char* name;
  const char* script;
  const char* expected;  // the message lines of the report
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one Tovrin already has.
class TovrinScriptError : public Tovrin, public ::testing::WithParamInterface<ScriptError> {};

TEST_P(TovrinScriptError, IsReportedOnceAndTheLauncherEndsNormally) {
  Script(GetParam().script);
  ProcessResult r = Run();
  EXPECT_EQ(r.exitCode, 0);
  std::string log = Log();
  EXPECT_NE(log.find(GetParam().expected), std::string::npos) << log;
  // The report begins at the first byte of the log with its rule and, by the next check, ends it
  // with four newlines.
  EXPECT_EQ(log.find("==================================="), 0u);
  EXPECT_EQ(log.rfind("\n\n\n\n"), log.size() - 4);
  // The search for another rule starts at the first run of four newlines, where the first report
  // ends, so a second report appended after it would be found.
  EXPECT_EQ(log.find("===", log.find("\n\n\n\n")), std::string::npos) << "one report only";
  EXPECT_NE(r.output.find(kCaption), std::string::npos);
}

// A syntax error is reported as loading, at 169, and an error raised by the running script at 175.
// Lua puts the position before the text of error("boom"), but level 0 in error(42, 0) leaves it
// out, so that message is the bare 42.
INSTANTIATE_TEST_SUITE_P(
    Cases, TovrinScriptError,
    ::testing::Values(
        ScriptError{"UnclosedCall", "LaunchApp(\"marker.sh\"",
                    "--- RegApp(169)\nLua Error - loading \"Scripts\\launch.lua\"\n"
                    "Error Message:Scripts/launch.lua:1: "},
        ScriptError{"ErrorWithText", "error(\"boom\")",
                    "--- RegApp(175)\nLua Error - running \"Scripts\\launch.lua\"\n"
                    "Error Message:Scripts/launch.lua:1: boom\n\n"},
        ScriptError{"ErrorWithNumber", "error(42, 0)",
                    "--- RegApp(175)\nLua Error - running \"Scripts\\launch.lua\"\nError Message:42\n\n"},
        ScriptError{"NoFile", "LaunchApp()",
                    "Lua Error - running \"Scripts\\launch.lua\"\nError Message:Scripts/launch.lua:1: bad argument #1 "
                    "to 'LaunchApp' (string expected, got no value)"},
        ScriptError{"TableForTheFile", "LaunchApp({})", "bad argument #1 to 'LaunchApp' (string expected, got table)"},
        ScriptError{"TextForTheShellFlag", "LaunchApp(\"marker.sh\", \"yes\")",
                    "bad argument #2 to 'LaunchApp' (number expected, got string)"}),
    [](const ::testing::TestParamInfo<ScriptError>& i) { return std::string(i.param.name); });

// Lua turns a number into text, so error(42, 0) above still gets a report. A table has no such
// conversion, and this is the one script failure here that changes the exit code.
TEST_F(Tovrin, AnErrorValueThatIsNoTextEndsWithCodeOneAndNoReport) {
  Script("error({})");
  ProcessResult r = Run();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(Exists("errorlog.txt"));
  EXPECT_EQ(r.output.find(kCaption), std::string::npos);
}

// The second argument 1 skips the runtime check: Run's default leaves the machine without a
// runtime, yet the program starts and no notice appears.
TEST_F(Tovrin, DirectStartNeedsNoRuntime) {
  Script("LaunchApp(\"marker.sh\", 1)");
  ProcessResult r = Run();
  EXPECT_EQ(r.exitCode, 0);
  // The marker is written by a separate process that may still be running when the launcher has
  // ended, so the test waits for the line instead of reading the file at once.
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
  EXPECT_FALSE(Exists("errorlog.txt"));
  EXPECT_EQ(r.output.find(kNoticeCaption), std::string::npos);
}

TEST_F(Tovrin, TwoStartsStartTwoPrograms) {
  Script("LaunchApp(\"marker.sh\", 1)\nLaunchApp(\"marker.sh\", 1)\n");
  EXPECT_EQ(Run().exitCode, 0);
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 2));
  EXPECT_EQ(ReadFile(dir / "marker.txt"), "started\nstarted\n");
}

TEST_F(Tovrin, ProgramsStartedBeforeAnErrorStayStarted) {
  Script("LaunchApp(\"marker.sh\", 1)\nerror(\"late\")\n");
  EXPECT_EQ(Run().exitCode, 0);
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
  EXPECT_NE(Log().find("launch.lua:2: late"), std::string::npos);
}

// Two lookups are covered: the script, whose folder and file name both differ in case from
// Scripts/launch.lua, and the program, written as marker.sh but named MARKER.SH.
TEST_F(Tovrin, ScriptIsFoundWithoutRegardToCase) {
  Script("LaunchApp(\"MARKER.SH\", 1)", "scripts/LAUNCH.LUA");
  EXPECT_EQ(Run().exitCode, 0);
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
  EXPECT_FALSE(Exists("errorlog.txt"));
}

struct VersionCase {
  const char* version;
  bool passes;
};

class TovrinCheckedStart : public Tovrin, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(TovrinCheckedStart, StartsOnlyOnANewEnoughRuntime) {
  // The sentinel is started with the flag, so it runs whatever the version, and it stands second,
  // so its line proves the launcher had already dealt with the checked start.
  Script("LaunchApp(\"marker.sh\")\nLaunchApp(\"sentinel.sh\", 1)\n");
  ProcessResult r = Run({{"QUORVANE_GRAPHICS_VERSION", GetParam().version}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(Exists("errorlog.txt"));
  if (GetParam().passes) {
    ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
    EXPECT_EQ(r.output.find(kNoticeCaption), std::string::npos);
  } else {
    // The notice answers Cancel at once under the test switch.
    EXPECT_NE(r.output.find(kNoticeCaption), std::string::npos) << r.output;
    ExpectNothingElseStarted();
  }
}

// The second number is judged before the third: 5.07.09 fails although its third part is above the
// 01 that lets 4.08.01 pass.
INSTANTIATE_TEST_SUITE_P(Versions, TovrinCheckedStart,
                         ::testing::Values(VersionCase{"4.08.01.0810", true}, VersionCase{"4.09.00.0904", true},
                                           VersionCase{"5.09.00.0904", true}, VersionCase{"4.08.00.0400", false},
                                           VersionCase{"4.07.00.0700", false}, VersionCase{"5.08.00.0400", false},
                                           VersionCase{"5.07.09.0000", false}),
                         [](const ::testing::TestParamInfo<VersionCase>& i) {
                           return testsupport::CaseName(i.param.version);
                         });

TEST_F(Tovrin, WithoutADisplayTheRuntimeIsMissing) {
  Script("LaunchApp(\"marker.sh\")\nLaunchApp(\"sentinel.sh\", 1)\n");
  // Passing the version variable without a value keeps Run's default from being filled in. With
  // both display variables gone as well, the launcher has to find out for itself that there is no
  // runtime.
  ProcessResult r = Run({{"QUORVANE_GRAPHICS_VERSION", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find(kNoticeCaption), std::string::npos);
  ExpectNothingElseStarted();
}

// The answer 1004 hands the page to the opener and still does not start the program. The exact
// comparison also rules out a second opening or further arguments.
TEST_F(Tovrin, GoThereNowOpensOnlyTheDownloadPage) {
  Script("LaunchApp(\"marker.sh\")\n");
  ProcessResult r = Run({{"QUORVANE_GRAPHICS_VERSION", "4.08.00.0400"}, {"QUORVANE_NOTICE_ANSWER", "1004"}});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(WaitForLines(dir / "opened.txt", 1));
  EXPECT_EQ(ReadFile(dir / "opened.txt"), std::string(kPage) + "\n");
  EXPECT_FALSE(Exists("marker.txt"));
}

// Cancelling refuses only the one start: the script goes on to its next line, which starts the
// sentinel.
TEST_F(Tovrin, CancelStartsNothing) {
  Script("LaunchApp(\"marker.sh\")\nLaunchApp(\"sentinel.sh\", 1)\n");
  ProcessResult r = Run({{"QUORVANE_GRAPHICS_VERSION", "4.07.00.0700"}, {"QUORVANE_NOTICE_ANSWER", "2"}});
  EXPECT_EQ(r.exitCode, 0);
  ExpectNothingElseStarted();
}

// The first answer is not remembered. Each refused start asks again, so two calls open the page
// twice, and the version stays at Run's default for both.
TEST_F(Tovrin, TheNoticeIsShownOncePerCheckedStart) {
  Script("LaunchApp(\"marker.sh\")\nLaunchApp(\"marker.sh\")\n");
  ProcessResult r = Run({{"QUORVANE_NOTICE_ANSWER", "1004"}});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(WaitForLines(dir / "opened.txt", 2));
  EXPECT_EQ(ReadFile(dir / "opened.txt"), std::string(kPage) + "\n" + kPage + "\n");
  EXPECT_FALSE(Exists("marker.txt"));
}

// Runs the script from the source tree's data folder, not one written here, so this case fails if
// that script stops starting a program called Quorvane from the working folder.
TEST_F(Tovrin, TheInstalledScriptStartsTheGameFromTheRunFolder) {
  WriteFile(dir / "Scripts/launch.lua", ReadFile(std::string(QUORVANE_SOURCE_DIR) + "/data/Scripts/launch.lua"));
  WriteProgram(dir / "Quorvane", "echo game >> marker.txt");
  ProcessResult r = Run({{"QUORVANE_GRAPHICS_VERSION", "4.09.00.0904"}});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_TRUE(WaitForLines(dir / "marker.txt", 1));
  EXPECT_EQ(ReadFile(dir / "marker.txt"), "game\n");
  EXPECT_FALSE(Exists("errorlog.txt"));
}

}  // namespace
