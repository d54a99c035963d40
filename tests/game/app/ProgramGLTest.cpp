// The real program, started as a player starts it, in a run folder of its own on an 800x600
// display of its own: it shows the title screen, opens Options, changes the resolution and the
// volumes there, goes back and quits; the test takes a screenshot of each screen and reads the
// registry the program left.
//
// The program is driven through its own screens by a wrapper of each screen script: a compiled
// chunk (".LUB") is found before the source, so the run folder's StartGUI.lub and Options.lub run
// the installed scripts and then pass each button press to the screen's own handler, by the
// button's id, as the GUI does for a click. That exercises the installed screens and the game's
// functions behind them without depending on where the buttons stand, on the speed of the
// software renderer or on a window manager; the GUI's own suites test the hit tests. The wrapper
// and the test meet through files: the wrapper writes "<screen>.ready" once the screen has been
// drawn for a while, and waits for "<screen>.go", which the test writes after its screenshot.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/Registry.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include "ScreenCapture.h"

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

// The wrapper of a screen: each time the screen is shown (round 1, 2, ...) it waits until it
// has been drawn for a second, writes "<name>.<round>.ready", waits for "<name>.<round>.go" and
// then presses that round's buttons in order. `handler` is the screen's handler as the script
// names it with SetEventHandler.
std::string Driver(const std::string& name, const std::string& handler,
                   const std::vector<std::vector<std::string>>& rounds) {
  std::string script = "dofile('Scripts/" + name + ".lua')\n";
  script += "local screenEvent = " + handler + "\n";
  script += "local rounds = {";
  for (const std::vector<std::string>& presses : rounds) {
    script += "{";
    for (const std::string& press : presses) script += press + ", ";
    script += "}, ";
  }
  script +=
      "}\n"
      "local function Exists(file) local f = io.open(file) if f then f:close() end return f ~= nil end\n"
      "local function Touch(file) local f = io.open(file, 'w') f:write('1') f:close() end\n"
      "local round, ticks = 0, 0\n"
      "function " +
      handler +
      "(id, event, a, b, c, d)\n"
      "  screenEvent(id, event, a, b, c, d)\n"
      "  if event == 7 or event == 5 then round = round + 1 ticks = 0 StartTimer(0.1) end\n"
      "  if event ~= 6 or not rounds[round] then return end\n"
      "  ticks = ticks + 1\n"
      "  local file = '" +
      name +
      ".' .. round\n"
      "  if ticks == 10 then Touch(file .. '.ready') end\n"
      "  if ticks < 10 or not Exists(file .. '.go') then StartTimer(0.1) return end\n"
      "  for i, press in ipairs(rounds[round]) do screenEvent(press, 0, 0, 0, 0, 0) end\n"
      "end\n";
  return script;
}

TEST(Program, OptionsChangedOnTheScreensAreStoredWhenTheProgramQuits) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  XvfbDisplay display(800, 600);
  ASSERT_FALSE(display.Name().empty()) << "no Xvfb";

  TempDir run;
  const fs::path installed(QUORVANE_RUN_DIR);
  for (const char* folder : {"Textures", "Fonts", "Sounds", "Music", "Models"})
    fs::create_directory_symlink(installed / folder, run.path() / folder);
  fs::copy(installed / "Scripts", run.path() / "Scripts", fs::copy_options::recursive);
  fs::copy_file(installed / "Quorvane", run.path() / "Quorvane");
  // The title: Options, and Quit when it is shown again; Options: 1024x768, sound low, music
  // off, then Back.
  WriteFile(run / "Scripts/StartGUI.lub",
            Driver("StartGUI", "Title.OnEvent", {{"Title.ids.options"}, {"Title.ids.quit"}}));
  WriteFile(
      run / "Scripts/Options.lub",
      Driver("Options", "Options.OnEvent",
             {{"Options.ids.resolution[3]", "Options.ids.sound[2]", "Options.ids.music[1]", "Options.ids.back"}}));

  ProcessResult result;
  std::thread program([&] {
    result = RunProcess((run.path() / "Quorvane").string(), run.path(),
                        {{"DISPLAY", display.Name()},
                         {"QUORVANE_REGISTRY_DIR", (run.path() / "registry").string()},
                         {"QUORVANE_TEST", "1"},
                         {"LIBGL_ALWAYS_SOFTWARE", "1"},
                         {"ALSOFT_DRIVERS", "null"},
                         {"SDL_VIDEODRIVER", std::nullopt}});
  });
  const fs::path shots(QUORVANE_SCREENSHOT_DIR);
  // Each step waits for its screen; a screen that never comes fails the test, and the program is
  // then told to go on, so that it still ends.
  // The screenshots show the mouse resting on a button, which then glows: Options on the title,
  // Back on Options.
  struct Step {
    const char* ready;
    const char* screenshot;  // or null
    int mouseX, mouseY;
  };
  const Step steps[] = {
      {"StartGUI.1", "title.png", 400, 412}, {"Options.1", "options.png", 640, 500}, {"StartGUI.2", nullptr, 0, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.ready);
    const std::string ready = std::string(step.ready) + ".ready";
    EXPECT_TRUE(WaitFor([&] { return fs::exists(run.path() / ready); }, std::chrono::seconds(60)));
    if (step.screenshot) {
      EXPECT_TRUE(MovePointer(display.Name(), step.mouseX, step.mouseY));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_TRUE(SaveScreen(display.Name(), (shots / step.screenshot).string()));
    }
    WriteFile(run / (std::string(step.ready) + ".go"), "1");
  }
  program.join();
  EXPECT_EQ(0, result.exitCode) << result.output;

  // What the program stored: the options changed on the screens, and every other value.
  setenv("QUORVANE_REGISTRY_DIR", (run.path() / "registry").c_str(), 1);
  struct Stored {
    const char* name;
    DWORD value;
  };
  const Stored stored[] = {{"SCREENWIDTH", 1024}, {"SCREENHEIGHT", 768}, {"DISPBITDEPTH", 32}, {"SFX", 1},
                           {"SOUNDVOL", 1},       {"MUSICVOL", 0},       {"MUSTJUMP", 1},      {"UNLOCKLEVEL", 1}};
  for (const Stored& value : stored) {
    SCOPED_TRACE(value.name);
    DWORD read = 0xDEADBEEF;
    EXPECT_TRUE(RegistryReadInt(value.name, &read));
    EXPECT_EQ(value.value, read);
  }
  char path[512] = {};
  EXPECT_TRUE(RegistryReadString("PROGRAMPATH", path, sizeof path - 1));
  EXPECT_EQ(fs::canonical(run.path()).string(), fs::canonical(path).string());
}

}  // namespace
