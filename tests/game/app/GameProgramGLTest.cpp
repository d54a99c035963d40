// The real program plays a short game on an 800x600 display of its own: from the title to Play
// the Computer, where Ann starts a game at level 1; the game screen shows the start position and
// is then given one that ends quickly (ClearBoard and PlacePiece); Ann captures with the mouse, the
// computer's one move follows, Ann captures again and is crowned, which wins; Game over, the main
// menu, Quit. Screenshots of the board at the start, after the capture and after the crowning, and
// of Game over, go to build/screenshots; both records are checked to the byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "core/Registry.h"
#include "records/Scores.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include "ProgramDriver.h"
#include "ScreenCapture.h"

namespace {

using namespace testsupport;
using programtest::ProgramRun;
namespace fs = std::filesystem;

TEST(GameProgram, AShortGameThroughTheScreensIsWonAndRecorded) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  XvfbDisplay display(800, 600);
  ASSERT_FALSE(display.Name().empty()) << "no Xvfb";

  ProgramRun run(display.Name());
  run.Wrap("StartGUI", "Title.OnEvent", {{"Title.ids.computer"}, {"Title.ids.quit"}});
  run.Wrap("PlayComputer", "PlayComputer.OnEvent",
           {{"ItemCommand(PlayComputer.ids.name + 1, 'SetString', 'Ann')", "PlayComputer.ids.start"}});
  // The first side's men on the squares of notation 9 and 22, the second side's on 18 and 29.
  run.Wrap(
      "Game", "Game.OnEvent",
      {{"ClearBoard()", "PlacePiece(6, 5, 0)", "PlacePiece(5, 4, 2)", "PlacePiece(5, 2, 0)", "PlacePiece(7, 0, 2)"}},
      programtest::kGameWatch);
  run.Wrap("GameOver", "GameOver.OnEvent", {{"GameOver.ids.menu"}});
  run.Start();

  const fs::path shots(QUORVANE_SCREENSHOT_DIR);
  auto shoot = [&](const char* name) { EXPECT_TRUE(SaveScreen(display.Name(), (shots / name).string())) << name; };
  // Only for the pictures: what the test goes on with is waited for.
  auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

  EXPECT_TRUE(run.AwaitReady("StartGUI.1"));
  run.Go("StartGUI.1");
  EXPECT_TRUE(run.AwaitReady("PlayComputer.1"));
  run.Go("PlayComputer.1");
  EXPECT_TRUE(run.AwaitReady("Game.1"));
  MovePointer(display.Name(), 790, 590);
  pause(300);
  shoot("board_start.png");
  run.Go("Game.1");
  EXPECT_TRUE(run.AwaitDone("Game.1"));

  // The man on 9 takes the man on 18, then the computer's man on 29 moves to 25.
  EXPECT_TRUE(programtest::PlayMove(run, display.Name(), {{2, 1}, {4, 3}}));
  EXPECT_TRUE(run.AwaitWatched("Game", "0 nil false"));
  pause(2500);
  shoot("board_capture.png");
  // The man on 22 takes it, lands on the far row and is crowned: the computer has no man left.
  EXPECT_TRUE(programtest::PlayMove(run, display.Name(), {{5, 2}, {7, 0}}));
  pause(1400);
  shoot("board_crowned.png");

  EXPECT_TRUE(run.AwaitReady("GameOver.1"));
  shoot("game_over.png");
  run.Go("GameOver.1");
  EXPECT_TRUE(run.AwaitReady("StartGUI.2"));
  run.Go("StartGUI.2");
  const ProcessResult& result = run.Join();
  EXPECT_EQ(0, result.exitCode) << result.output;

  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1. 9x18 29-25 2. 22x29 1-0\n\n",
            ReadFile(run / "games.PDN"));
  // Ann's record: the first avatar, the best score (a capture 100, the computer's slide 1, a
  // capture 100 and a crowning 150) and a win at level 1.
  PlayerRecord ann = {};
  std::strcpy(ann.name, "Ann");
  ann.avatar = 1;
  ann.arcadeScore = 351;
  ann.results[2] = 1;
  EXPECT_EQ("0 -1\n" + std::string(reinterpret_cast<const char*>(&ann), sizeof ann), ReadFile(run / "scores.dat"));
  setenv("QUORVANE_REGISTRY_DIR", (run.Path() / "registry").c_str(), 1);
  DWORD unlocked = 0;
  EXPECT_TRUE(RegistryReadInt("UNLOCKLEVEL", &unlocked));
  EXPECT_EQ(2u, unlocked) << "the win unlocked level 2";
}

}  // namespace
