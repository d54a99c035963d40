// Two real programs on one machine, each in a run folder and a registry of its own and on an
// 800x600 display of its own, play a short network game through their screens: Ann hosts from
// Network Game as the first side, Bob joins by address; Ann chats, Bob answers; Ann moves with the
// mouse, Bob answers with his; Ann resigns from the pause menu. Both record the game once; then
// Ann looks at her records. Screenshots of the waiting host, both boards after the same move, the
// chat and the records screen with its charts go to build/screenshots.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "network/NetworkManager.h"
#include "records/Scores.h"
#include "support/FakePeer.h"
#include "support/TestSupport.h"
#include "support/XvfbDisplay.h"

#include "ProgramDriver.h"
#include "ScreenCapture.h"

namespace {

using namespace testsupport;
using programtest::ProgramRun;
namespace fs = std::filesystem;

PlayerRecord Record(const char* name, int avatar, int arcadeScore) {
  PlayerRecord record = {};
  std::strcpy(record.name, name);
  record.avatar = avatar;
  record.arcadeScore = arcadeScore;
  return record;
}

std::string Bytes(const PlayerRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST(NetworkProgram, TwoProgramsPlayAShortGameThroughTheirScreens) {
  if (!HaveDisplay()) GTEST_SKIP() << "no display";
  if (nettest::IsListening(CNetworkManager::DefaultPort)) GTEST_SKIP() << "another program listens on port 6000 here";
  XvfbDisplay displayA(800, 600), displayB(800, 600);
  ASSERT_FALSE(displayA.Name().empty()) << "no Xvfb";
  ASSERT_FALSE(displayB.Name().empty()) << "no Xvfb";

  ProgramRun ann(displayA.Name()), bob(displayB.Name());
  // Ann's records from earlier games against the computer, for the records screen: at level 1
  // three wins and a loss, at level 2 two wins, two losses and a draw, at level 4 a win and two
  // losses; and Cleo, who has played nobody.
  PlayerRecord annBefore = Record("Ann", 2, 540);
  const int results[][4] = {{1, 3, 1, 0}, {2, 2, 2, 1}, {4, 1, 2, 0}};  // level, wins, losses, draws
  for (const auto& r : results) {
    annBefore.results[3 * (r[0] - 1) + 2] = r[1];
    annBefore.results[3 * (r[0] - 1) + 0] = r[2];
    annBefore.results[3 * (r[0] - 1) + 1] = r[3];
  }
  const std::string annScores = "0 -1\n" + Bytes(annBefore) + Bytes(Record("Cleo", 6, 120));
  WriteFile(ann / "scores.dat", annScores);

  ann.Wrap("StartGUI", "Title.OnEvent", {{"Title.ids.network"}, {"Title.ids.records"}, {"Title.ids.quit"}});
  ann.Wrap("Network", "Network.OnEvent",
           {{"ItemCommand(Network.ids.name + 1, 'SetString', 'Ann')", "Network.ids.host"}});
  ann.Wrap("Game", "Game.OnEvent",
           {{"ItemCommand(Game.ids.chat + 1, 'SetString', 'Good luck, Bob!')",
             "Game.OnEvent(Game.ids.chat + 1, 9, 0, 0, 0, 0)"}},
           programtest::kGameWatch);
  ann.Wrap("GameOver", "GameOver.OnEvent", {{"GameOver.ids.menu"}});
  ann.Wrap("Records", "Records.OnEvent", {{"Records.ids.back"}});
  bob.Wrap("StartGUI", "Title.OnEvent", {{"Title.ids.network"}, {"Title.ids.quit"}});
  bob.Wrap("Network", "Network.OnEvent",
           {{"ItemCommand(Network.ids.name + 1, 'SetString', 'Bob')",
             "ItemCommand(Network.ids.address + 1, 'SetString', '127.0.0.1')", "Network.ids.join"}});
  bob.Wrap("Game", "Game.OnEvent",
           {{"ItemCommand(Game.ids.chat + 1, 'SetString', 'Thanks, Ann. Have fun!')",
             "Game.OnEvent(Game.ids.chat + 1, 9, 0, 0, 0, 0)"}},
           programtest::kGameWatch);
  bob.Wrap("GameOver", "GameOver.OnEvent", {{"GameOver.ids.menu"}});
  ann.Start();
  bob.Start();

  const fs::path shots(QUORVANE_SCREENSHOT_DIR);
  auto shoot = [&](const XvfbDisplay& display, const char* name) {
    EXPECT_TRUE(SaveScreen(display.Name(), (shots / name).string())) << name;
  };
  auto click = [](const XvfbDisplay& display, int x, int y) { EXPECT_TRUE(ClickPointer(display.Name(), x, y)); };
  // Only for the pictures: what the test goes on with is waited for.
  auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  auto step = [](ProgramRun& run, const char* ready) {
    EXPECT_TRUE(run.AwaitReady(ready)) << ready;
    run.Go(ready);
  };

  // Ann hosts and waits; Bob joins her once she listens.
  step(ann, "StartGUI.1");
  step(ann, "Network.1");
  EXPECT_TRUE(WaitFor([] { return nettest::IsListening(CNetworkManager::DefaultPort); }, std::chrono::seconds(60)));
  pause(1000);
  shoot(displayA, "network_waiting.png");
  step(bob, "StartGUI.1");
  step(bob, "Network.1");

  // The game screens: Ann's chat line, then Bob's answer, on both consoles.
  step(ann, "Game.1");
  pause(1000);
  step(bob, "Game.1");
  pause(1500);
  shoot(displayB, "network_chat.png");

  // Ann's man from 9 to 13; both boards show it once Bob's program has taken it.
  MovePointer(displayB.Name(), 790, 590);
  EXPECT_TRUE(programtest::PlayMove(ann, displayA.Name(), {{2, 1}, {3, 0}}));
  MovePointer(displayA.Name(), 790, 590);
  EXPECT_TRUE(bob.AwaitWatched("Game", "1 nil false"));
  pause(3000);
  shoot(displayA, "network_board_host.png");
  shoot(displayB, "network_board_joiner.png");
  // Bob's from 23 to 18, which Ann's program takes.
  EXPECT_TRUE(programtest::PlayMove(bob, displayB.Name(), {{5, 4}, {4, 3}}));
  EXPECT_TRUE(ann.AwaitWatched("Game", "0 nil false"));

  // Ann resigns from the pause menu: its Menu button, then Resign.
  click(displayA, 284, 36);
  EXPECT_TRUE(ann.AwaitWatched("Game", "0 pause false"));
  click(displayA, 400, 314);
  step(ann, "GameOver.1");
  step(bob, "GameOver.1");

  // Ann's records, with their charts.
  step(ann, "StartGUI.2");
  EXPECT_TRUE(ann.AwaitReady("Records.1"));
  MovePointer(displayA.Name(), 790, 590);
  pause(500);
  shoot(displayA, "records.png");
  ann.Go("Records.1");
  step(ann, "StartGUI.3");
  step(bob, "StartGUI.2");
  const ProcessResult& annResult = ann.Join();
  const ProcessResult& bobResult = bob.Join();
  EXPECT_EQ(0, annResult.exitCode) << annResult.output;
  EXPECT_EQ(0, bobResult.exitCode) << bobResult.output;

  // One record each, of the same game: the first side resigned.
  EXPECT_EQ("[Black \"Network Bob\"]\n[White \"Ann\"]\n[Result \"0-1\"]\n1. 9-13 23-18 0-1\n\n",
            ReadFile(ann / "games.PDN"));
  EXPECT_EQ("[Black \"Bob\"]\n[White \"Network Ann\"]\n[Result \"0-1\"]\n1. 9-13 23-18 0-1\n\n",
            ReadFile(bob / "games.PDN"));
  // A network game adds no result against the computer and no better score here: Ann's records
  // are as they were; Bob's is new, with the first avatar.
  EXPECT_EQ(annScores, ReadFile(ann / "scores.dat"));
  EXPECT_EQ("0 -1\n" + Bytes(Record("Bob", 1, 0)), ReadFile(bob / "scores.dat"));
}

}  // namespace
