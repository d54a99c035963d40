// The real program, started as a player starts it, in a run folder of its own on an 800x600
// display of its own: it shows the title screen, opens Options, changes the resolution and the
// volumes there, goes back and quits; the test takes a screenshot of each screen and reads the
// registry the program left.
//
// The program is driven through its own screens by wrappers of the screen scripts
// (ProgramDriver.h).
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

#include "ProgramDriver.h"
#include "ScreenCapture.h"

namespace {

using namespace testsupport;
using programtest::ProgramRun;
namespace fs = std::filesystem;

TEST(Program, OptionsChangedOnTheScreensAreStoredWhenTheProgramQuits) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  XvfbDisplay display(800, 600);
  ASSERT_FALSE(display.Name().empty()) << "no Xvfb";

  ProgramRun run(display.Name());
  // The title: Options, and Quit when it is shown again; Options: 1024x768, sound low, music
  // off, then Back.
  run.Wrap("StartGUI", "Title.OnEvent", {{"Title.ids.options"}, {"Title.ids.quit"}});
  run.Wrap("Options", "Options.OnEvent",
           {{"Options.ids.resolution[3]", "Options.ids.sound[2]", "Options.ids.music[1]", "Options.ids.back"}});
  run.Start();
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
    EXPECT_TRUE(run.AwaitReady(step.ready));
    if (step.screenshot) {
      EXPECT_TRUE(MovePointer(display.Name(), step.mouseX, step.mouseY));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_TRUE(SaveScreen(display.Name(), (shots / step.screenshot).string()));
    }
    run.Go(step.ready);
  }
  const ProcessResult& result = run.Join();
  EXPECT_EQ(0, result.exitCode) << result.output;

  // What the program stored: the options changed on the screens, and every other value.
  setenv("QUORVANE_REGISTRY_DIR", (run.Path() / "registry").c_str(), 1);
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
  EXPECT_EQ(fs::canonical(run.Path()).string(), fs::canonical(path).string());
}

}  // namespace
