// The launcher's script run and runtime check, inside the test process.
#include "launcher/RegApp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EnvSupport.h"
#include "core/CError.h"
#include "launcher/DirectXDialog.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace {

// The machine answers only the runtime's version, with the bytes given.
void SetMachineVersion(std::optional<std::string> bytes) {
  // Captures the bytes by copy because the hook outlives this call. False means the value does not
  // exist. The data is handed over at full length, so size limits are left to the reader.
  SetMachineValueHook([bytes](const std::string& key, const std::string& value, DWORD* type, std::vector<BYTE>* data) {
    if (!bytes || key != "Software\\Microsoft\\DirectX" || value != "Version") return false;
    if (type) *type = REG_SZ;
    if (data) data->assign(bytes->begin(), bytes->end());
    return true;
  });
}

// Adds the closing NUL of a registry string, so "4.08.01.0810" becomes 13 bytes.
std::string Text(const char* version) { return std::string(version) + '\0'; }

// Replaces the shell and the notice with recorders, so no program starts and no window opens. The
// hooks capture this fixture, so TearDown must clear them before it is destroyed.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    SetShellExecuteHook([this](const char* file) {
      started.push_back(file);
      // ShellExecute results above 32 mean success, so 42 reports a start that worked.
      return intptr_t{42};
    });
    SetDirectXDialogHook([this](const char*, const std::string&) {
      ++notices;
      // Read when the notice is shown, not when the hook is set, so a test can still choose the
      // answer after SetUp.
      return answer;
    });
  }
  void TearDown() override {
    SetShellExecuteHook(nullptr);
    SetDirectXDialogHook(nullptr);
    // Set by the tests themselves, sometimes with references to their locals, which are gone by
    // now.
    SetMachineValueHook(nullptr);
  }

  std::vector<std::string> started;
  int notices = 0;
  int answer = IDCANCEL;
};

struct CheckCase {
  const char* name;
  std::optional<std::string> version;  // the value's bytes; nullopt: no value
  int answer;
  std::vector<std::string> started;
  int notices;
};

class LaunchFileCheck : public Launcher, public ::testing::WithParamInterface<CheckCase> {};

// A passing version starts the file without a notice. A failing one shows one notice, and
// IDC_GOTHERE then opens the page through the same shell hook, which is why the page appears in
// started.
TEST_P(LaunchFileCheck, StartsTheFileOrShowsTheNotice) {
  const CheckCase& c = GetParam();
  SetMachineVersion(c.version);
  answer = c.answer;
  CRegApp app;
  app.LaunchFile("Quorvane");
  EXPECT_EQ(started, c.started);
  EXPECT_EQ(notices, c.notices);
}

const std::string kPage = "https://docs.mesa3d.org/";

// EightOne answers IDC_GOTHERE yet starts the game, because a passing check never asks. In the
// full-buffer pair, "4.08." plus 248 zeros and a 1 is 254 bytes with patch 1, while 249 zeros give
// the same length with patch 0; losing the last byte would make the first fail as well. TooLong
// begins with a passing version, so accepting a truncated read would wrongly start the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchFileCheck,
    ::testing::Values(
        CheckCase{"NineC", Text("4.09.00.0904"), IDCANCEL, {"Quorvane"}, 0},
        CheckCase{"EightOne", Text("4.08.01.0810"), IDC_GOTHERE, {"Quorvane"}, 0},
        CheckCase{"EightCancel", Text("4.08.00.0400"), IDCANCEL, {}, 1},
        CheckCase{"SevenGoThere", Text("4.07.00.0700"), IDC_GOTHERE, {kPage}, 1},
        CheckCase{"MajorFive", Text("5.08.00.0400"), IDCANCEL, {}, 1},
        CheckCase{"NoValueCancel", std::nullopt, IDCANCEL, {}, 1},
        CheckCase{"NoValueGoThere", std::nullopt, IDC_GOTHERE, {kPage}, 1},
        CheckCase{"NotANumber", Text("unknown"), IDCANCEL, {}, 1},
        // 254 bytes fill the buffer, the patch number up to the last byte; the text needs no NUL.
        CheckCase{"FullBufferWithoutNul", "4.08." + std::string(248, '0') + "1", IDCANCEL, {"Quorvane"}, 0},
        CheckCase{"FullBufferWithoutNulFails", "4.08." + std::string(249, '0'), IDCANCEL, {}, 1},
        // Longer than the buffer: the read fails, and so does the check.
        CheckCase{"TooLong", Text(("4.09.00.0904" + std::string(300, ' ')).c_str()), IDCANCEL, {}, 1}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(Launcher, AnEmptyFileNameIsStartedAsGiven) {
  SetMachineVersion(Text("4.09.00.0904"));
  CRegApp().LaunchFile("");
  EXPECT_EQ(started, std::vector<std::string>{""});
}

// A launcher that only records which files its script wanted checked.
class RecordingApp : public CRegApp {
 public:
  // Replaces the version check, so whatever lands in started came by the direct route.
  void LaunchFile(std::string file) override { checked.push_back(file); }
  std::vector<std::string> checked;
};

TEST_F(Launcher, ScriptStartsThroughTheShellOrThroughTheCheck) {
  TempDir dir;
  // Run finds the script relative to the working directory. Declared after dir, this object is
  // destroyed before it.
  ScopedWorkingDir cwd(dir.path());
  // The second argument picks the route: missing, 0 or nil goes to LaunchFile, a nonzero number
  // straight to the shell. 0.5 counts as nonzero, so it is not cut to an integer first, and the
  // number 12 arrives as the text "12".
  WriteFile(dir / "Scripts/launch.lua",
            "LaunchApp('a')\nLaunchApp('b', 1)\nLaunchApp('c', 0)\nLaunchApp(12, 0.5)\nLaunchApp('d', nil)\n");
  RecordingApp app;
  app.Run(nullptr);
  EXPECT_EQ(GetLauncher(), &app);
  EXPECT_EQ(app.checked, (std::vector<std::string>{"a", "c", "d"}));
  EXPECT_EQ(started, (std::vector<std::string>{"b", "12"}));
}

TEST_F(Launcher, ADirectStartDoesNotReadTheRegistry) {
  TempDir dir;
  ScopedWorkingDir cwd(dir.path());
  WriteFile(dir / "Scripts/launch.lua", "LaunchApp('Quorvane', 1)\n");
  int reads = 0;
  SetMachineValueHook([&](const std::string&, const std::string&, DWORD*, std::vector<BYTE>*) {
    ++reads;
    // An absent value would fail the check and raise a notice, so the results below also show that
    // the check was bypassed.
    return false;
  });
  CRegApp app;
  app.Run(nullptr);
  EXPECT_EQ(started, std::vector<std::string>{"Quorvane"});
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(notices, 0);
}

TEST_F(Launcher, ScriptHasTheLaunchersLibraries) {
  TempDir dir;
  ScopedWorkingDir cwd(dir.path());
  // A missing library makes the assert raise an error, which Run would throw. The 1 sends the name
  // directly to the shell, where floor(2.5) shows up as game-2.
  WriteFile(dir / "Scripts/launch.lua",
            "assert(io and string and math and debug and print)\n"
            "LaunchApp(string.format('%s-%d', 'game', math.floor(2.5)), 1)\n");
  RecordingApp app;
  app.Run(nullptr);
  EXPECT_EQ(started, std::vector<std::string>{"game-2"});
}

TEST_F(Launcher, RunErrorsAreThrownAsReports) {
  TempDir dir;
  ScopedWorkingDir cwd(dir.path());
  // A missing script and a syntax error both fail while loading and report RegApp(169); an error
  // raised by a running script reports RegApp(175).
  const struct {
    const char* script;  // nullptr: no script
    const char* line;
    const char* expected;
  } cases[] = {
      {nullptr, "--- RegApp(169)\n",
       "Lua Error - loading \"Scripts\\launch.lua\"\nError Message:cannot open Scripts/launch.lua: "},
      {"LaunchApp(", "--- RegApp(169)\n",
       "Lua Error - loading \"Scripts\\launch.lua\"\nError Message:Scripts/launch.lua:1: "},
      {"LaunchApp()", "--- RegApp(175)\n",
       "Lua Error - running \"Scripts\\launch.lua\"\nError Message:Scripts/launch.lua:1: bad argument #1"},
  };
  for (const auto& c : cases) {
    // Drops the previous case's script; remove_all does not mind a folder that is not there.
    std::filesystem::remove_all(dir / "Scripts");
    if (c.script) WriteFile(dir / "Scripts/launch.lua", c.script);
    RecordingApp app;
    CError* error = nullptr;
    try {
      app.Run(nullptr);
    } catch (CError* e) {
      // The error is thrown as a pointer and belongs to the catcher, so its text is copied out
      // before the delete below.
      error = e;
    }
    ASSERT_NE(error, nullptr);
    std::string text = error->Text();
    delete error;
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    EXPECT_TRUE(app.checked.empty());
  }
}

}  // namespace
