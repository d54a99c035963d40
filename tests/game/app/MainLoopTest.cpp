// The program as a whole: its entry, the loop between messages and frames, and the ways it ends
// (Quit, the close button, an error), each with the settings written.
#include "app/MainLoop.h"

#include <d3d8_recording.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/CheckersApp.h"
#include "app/WndProc.h"
#include "support/AppTestHost.h"
#include "support/GUITestHost.h"
#include "support/SteppedClock.h"
#include "support/TestSupport.h"

namespace {

using namespace testsupport;

const char kErrorCaption[] = "A really, really bad thing happened.  Here it is.: ";

std::string StartScript(const std::string& body) { return std::string(GUITestHost::kRecordingHandler) + body; }

TEST(Program, EntryWritesItsValuesRunsAndEndsWithTheSettingsWritten) {
  AppTestHost host;
  host.WriteScript("StartGUI.lua", StartScript("SetEventHandler('Ticks')\n"
                                               "frames = 0\n"
                                               "function Ticks(id, event)\n"
                                               "  if event == 7 or event == 6 then\n"
                                               "    frames = frames + 1\n"
                                               "    if frames == 3 then QuitProgram() else StartTimer(0) end\n"
                                               "  end\n"
                                               "end\n"));
  EXPECT_EQ(1, WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW));
  EXPECT_EQ(nullptr, CBaseGame::GetInstance());

  char cwd[256];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  EXPECT_EQ(std::string(cwd) + '\0', host.RegistryString("PROGRAMPATH").value_or(""));
  EXPECT_EQ(std::string("1.00") + '\0', host.RegistryString("VERSION").value_or(""));
  EXPECT_EQ(800u, host.RegistryInt("SCREENWIDTH").value_or(0));
  EXPECT_EQ(1u, host.RegistryInt("MUSTJUMP").value_or(0));
  EXPECT_GE(D3D8JournalMatching("Present(").size(), 2u);
  EXPECT_TRUE(host.boxes.empty());
}

// A start that fails part-way ends at once: no frame runs on the missing parts.
TEST(Program, AStartThatFailsEndsWithoutALoop) {
  AppTestHost::Options options;
  options.recording.failDirect3DCreate = true;
  AppTestHost host(options);
  host.WriteScript("StartGUI.lua", "");
  EXPECT_EQ(1, WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW));
  EXPECT_EQ(nullptr, CBaseGame::GetInstance());
  EXPECT_TRUE(D3D8JournalMatching("BeginScene(").empty());
  EXPECT_FALSE(host.RegistryInt("SCREENWIDTH").has_value()) << "no renderer opened at that size";
  EXPECT_FALSE(host.RegistryInt("DISPBITDEPTH").has_value()) << "nor at that depth";
  EXPECT_EQ(1u, host.RegistryInt("MUSTJUMP").value_or(0));
}

// An error is reported once, in the log and a box, and ends the program through the normal end.
TEST(Program, AnErrorIsReportedOnceAndTheSettingsAreStillWritten) {
  struct Case {
    const char* name;
    std::string script;
    const char* text;  // in the report
  };
  const Case cases[] = {
      {"in the first screen", "this is not Lua\n", "Lua Error - Script Load"},
      {"during a frame",
       StartScript("SetEventHandler('Later')\nStartTimer(0)\n"
                   "function Later(id, event) if event == 6 then error('broken handler') end end\n"),
       "broken handler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppTestHost host;
    host.SetRegistryInt("UNLOCKLEVEL", 4);
    host.WriteScript("StartGUI.lua", c.script);
    EXPECT_EQ(1, WinMain(nullptr, nullptr, const_cast<LPSTR>(""), SW_SHOW));
    ASSERT_EQ(1u, host.boxes.size());
    EXPECT_EQ(0u, host.boxes[0].rfind(kErrorCaption, 0)) << host.boxes[0];
    EXPECT_NE(std::string::npos, host.boxes[0].find(c.text)) << host.boxes[0];
    EXPECT_NE(std::string::npos, ReadFile(host.Path("errorlog.txt")).find(c.text));
    EXPECT_EQ(4u, host.RegistryInt("UNLOCKLEVEL").value_or(0));
    EXPECT_EQ(3u, host.RegistryInt("SOUNDVOL").value_or(0));
  }
}

// Quit clears running and closes the window: no frame runs after it, and the loop ends at the
// quit message.
TEST(MainLoop, QuitEndsTheLoopWithoutAnotherFrame) {
  AppTestHost host;
  ASSERT_TRUE(host.Start("SetEventHandler('OnEvent')\n"));
  ASSERT_TRUE(host.Frame());
  D3D8ClearJournal();
  host.Run("QuitProgram()");
  EXPECT_FALSE(host.App()->IsRunning());
  int turns = 0;
  while (host.Step()) ASSERT_LT(++turns, 100);
  EXPECT_TRUE(D3D8JournalMatching("BeginScene(").empty());
  EXPECT_EQ(nullptr, host.App()->GetWindow());
}

// While the window is inactive the frames go on (the GUI's timers run) but nothing is drawn.
TEST(MainLoop, AnInactiveWindowUpdatesButDrawsNothing) {
  // Three frames of 4 ms: the timer runs out at the third.
  SteppedClock clock(0.004);
  AppTestHost host;
  ASSERT_TRUE(
      host.Start("SetEventHandler('OnEvent')\n"
                 "StartTimer(0.01)\n"));
  ASSERT_TRUE(host.Dispatch());
  host.TakeEvents();
  host.Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(host.Dispatch());
  EXPECT_EQ(0, g_windowActive);
  D3D8ClearJournal();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(host.Frame());
  EXPECT_TRUE(D3D8JournalMatching("BeginScene(").empty());
  EXPECT_TRUE(D3D8JournalMatching("Present(").empty());
  EXPECT_EQ((std::vector<std::string>{"0,6,0,0,0,0"}), host.TakeEvents());
}

// Each drawn frame: the scene cleared whole, the depth cleared again for the GUI, then present.
TEST(MainLoop, AFrameClearsDrawsTheGUIAndPresents) {
  AppTestHost host;
  ASSERT_TRUE(host.Start(""));
  ASSERT_TRUE(host.Dispatch());
  D3D8ClearJournal();
  ASSERT_TRUE(host.Step());
  const std::vector<std::string> clears = D3D8JournalMatching("Clear(");
  ASSERT_EQ(2u, clears.size());
  EXPECT_NE(std::string::npos, clears[0].find("TARGET|ZBUFFER|STENCIL")) << clears[0];
  EXPECT_NE(std::string::npos, clears[1].find(", ZBUFFER,")) << clears[1];
  EXPECT_EQ(1u, D3D8JournalMatching("BeginScene(").size());
  EXPECT_EQ(1u, D3D8JournalMatching("EndScene(").size());
  EXPECT_EQ(1u, D3D8JournalMatching("Present(").size());
}

}  // namespace
