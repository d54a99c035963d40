// The search thread: run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "rules/Search.h"
#include "support/RulesFakes.h"
#include "win32/random.h"

using rulestest::Event;
using rulestest::Events;
using rulestest::FakeHost;
using rulestest::FakeScores;

namespace {

class ThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLevelTable();
    Win32Srand(1);
    Events().clear();
  }
  void TearDown() override {
    ResetLevelTable();
    Events().clear();
  }
  // A level-10 search at the deepest depth, started after the first side's opening slide.
  static void StartDeepSearch(CCheckersEngine& engine, FakeHost& host) {
    ConfigureLevel(10, kMaxSearchDepth, 0);
    host.settings.level = 10;
    engine.SetHost(&host);
    engine.NewGame();
    delete engine.MakeMove(19, 26);
    ASSERT_TRUE(engine.StartComputerMove());
  }
  // A level-3 search that is always a weak move (depth 1), started after the first side's
  // opening slide, with the events recorded from there.
  static void StartWeakSearch(CCheckersEngine& engine, FakeHost& host) {
    ConfigureLevel(3, 3, 100);
    host.settings.level = 3;
    engine.SetHost(&host);
    engine.NewGame();
    delete engine.MakeMove(19, 26);
    engine.SetEventCallback(rulestest::RecordEvent);
    ASSERT_TRUE(engine.StartComputerMove());
  }
  // Polls as the frame loop does, until the computer has moved.
  static bool WaitForMove(CCheckersEngine& engine) {
    for (int i = 0; i < 20000 && engine.IsThinking(); ++i) {
      engine.Update();
      if (engine.IsThinking()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !engine.IsThinking();
  }
};

class NoThreadEngine : public CCheckersEngine {
 protected:
  bool LaunchSearch() override { return false; }
};

}  // namespace

TEST_F(ThreadTest, ComputerPlaysADoubleCaptureStepByStep) {
  FakeHost host;
  host.settings.level = 6;
  CCheckersEngine engine;
  engine.SetHost(&host);
  engine.NewGame();
  rulestest::SetUp(engine, {{42, 2}, {35, 0}, {21, 0}, {1, 0}, {60, 2}}, SIDE_SECOND, rulestest::RecordEvent);
  Events().clear();
  ASSERT_TRUE(engine.StartComputerMove());
  EXPECT_TRUE(engine.IsThinking());
  ASSERT_TRUE(WaitForMove(engine));
  const std::vector<Event> expected = {{EC_MOVE, {42, 28, 2}}, {EC_MOVE, {35, -1, -1}},
                                       {EC_MOVE, {28, 14, 2}}, {EC_MOVE, {21, -1, -1}},
                                       {EC_SIDECHANGED, {1}}};
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(engine.GetSideToMove(), 0u);
  EXPECT_EQ(host.moves, (std::vector<std::string>{"22x15/2", "15x8/2"}));
}

TEST_F(ThreadTest, RuleQueriesWhileTheSearchRuns) {
  FakeHost host;
  host.settings.level = 10;
  CCheckersEngine engine;
  engine.SetHost(&host);
  engine.NewGame();
  delete engine.MakeMove(19, 26);
  ASSERT_TRUE(engine.StartComputerMove());
  int queries = 0;
  while (engine.IsThinking()) {
    for (int sq = 0; sq < 64; ++sq) {
      delete engine.GetLegalMoves(static_cast<int8_t>(sq));
      delete engine.GetJumpTargets(sq);
      engine.GetPieceAtSquare(static_cast<int8_t>(sq));
    }
    engine.IsDraw();
    EXPECT_EQ(engine.MakeMove(42, 33), nullptr);  // nobody moves while the computer thinks
    ++queries;
    engine.Update();
  }
  EXPECT_GT(queries, 0);
  EXPECT_EQ(engine.GetSideToMove(), 0u);
  int secondMen = 0;
  for (int sq = 0; sq < 64; ++sq) secondMen += engine.GetPieceAtSquare(static_cast<int8_t>(sq)) == 2;
  EXPECT_EQ(secondMen, 12);  // one of them has moved
  EXPECT_EQ(engine.GetPieceAtSquare(26), 0);
}

TEST_F(ThreadTest, NewGameStopsADeepSearch) {
  FakeHost host;
  CCheckersEngine engine;
  StartDeepSearch(engine, host);
  if (HasFatalFailure()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  engine.SetEventCallback(rulestest::RecordEvent);
  engine.NewGame();
  EXPECT_FALSE(engine.IsThinking());
  EXPECT_EQ(Events(), (std::vector<Event>{{EC_BOARDCHANGED, {}}}));
  engine.Update();  // nothing left to play
  EXPECT_EQ(engine.GetPieceAt(2, 3), 0);
  EXPECT_EQ(engine.GetPieceAt(3, 2), -1);
  // And the next search still works.
  delete engine.MakeMove(19, 26);
  ConfigureLevel(10, 2, 0);
  engine.SetLevel(10);
  ASSERT_TRUE(engine.StartComputerMove());
  EXPECT_TRUE(WaitForMove(engine));
}

TEST_F(ThreadTest, DestructorStopsADeepSearch) {
  FakeHost host;
  auto engine = std::make_unique<CCheckersEngine>();
  StartDeepSearch(*engine, host);
  engine.reset();
}

TEST_F(ThreadTest, ASecondStartIsRefusedUntilTheFirstMoveIsCollected) {
  {
    FakeHost host;
    CCheckersEngine engine;
    StartDeepSearch(engine, host);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(engine.StartComputerMove());  // while the first search runs
    EXPECT_TRUE(engine.IsThinking());
  }

  // A weak move searches at depth 1, so the first search is over long before the sleep ends.
  FakeHost host;
  CCheckersEngine engine;
  StartWeakSearch(engine, host);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(engine.StartComputerMove());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(engine.StartComputerMove());  // ended, but not yet collected
  EXPECT_EQ(engine.GetSearchDepth(), 1u);
  ASSERT_TRUE(WaitForMove(engine));

  // The first search's move, played once; the refused calls announced nothing and kept the depth.
  std::vector<uint32_t> types;
  for (const Event& e : Events()) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<uint32_t>{EC_WEAKMOVE, EC_MOVE, EC_SIDECHANGED}));
  EXPECT_EQ(engine.GetSideToMove(), 0u);
  EXPECT_EQ(engine.GetSearchDepth(), 3u);
  // Collected, the next search may start.
  ASSERT_TRUE(engine.StartComputerMove());
  EXPECT_TRUE(WaitForMove(engine));
}

TEST_F(ThreadTest, ClearBoardDuringASearchDropsIt) {
  FakeHost host;
  CCheckersEngine engine;
  StartDeepSearch(engine, host);
  if (HasFatalFailure()) return;
  engine.ClearBoard();
  EXPECT_FALSE(engine.IsThinking());
  engine.SetSquare(62, 2);
  engine.SetSquare(1, 0);
  engine.SetSideToMove(SIDE_SECOND);
  ConfigureLevel(10, 3, 0);
  engine.SetLevel(10);
  ASSERT_TRUE(engine.StartComputerMove());
  ASSERT_TRUE(WaitForMove(engine));
  // The search saw the new board: the man on 62 moved.
  EXPECT_EQ(engine.GetPieceAtSquare(62), -1);
  EXPECT_EQ(engine.GetPieceAtSquare(1), 0);
}

TEST_F(ThreadTest, WeakMoves) {
  FakeHost host;
  CCheckersEngine engine;
  StartWeakSearch(engine, host);
  if (HasFatalFailure()) return;
  EXPECT_EQ(engine.GetSearchDepth(), 1u);
  ASSERT_TRUE(WaitForMove(engine));
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0].type, uint32_t(EC_WEAKMOVE));
  EXPECT_EQ(engine.GetSearchDepth(), 3u);
  EXPECT_EQ(engine.GetMaximumSearchDepth(), 3u);

  // From level 8 up no weak move happens, whatever the table says.
  ConfigureLevel(8, 3, 100);
  host.settings.level = 8;
  engine.NewGame();
  delete engine.MakeMove(19, 26);
  Events().clear();
  ASSERT_TRUE(engine.StartComputerMove());
  EXPECT_EQ(engine.GetSearchDepth(), 3u);
  ASSERT_TRUE(WaitForMove(engine));
  for (const Event& e : Events()) EXPECT_NE(e.type, uint32_t(EC_WEAKMOVE));
}

TEST_F(ThreadTest, ThreadThatCannotStartClearsTheThinkingFlag) {
  ConfigureLevel(3, 3, 100);
  FakeHost host;
  host.settings.level = 3;
  NoThreadEngine engine;
  engine.SetHost(&host);
  engine.NewGame();
  EXPECT_FALSE(engine.StartComputerMove());
  EXPECT_FALSE(engine.IsThinking());
  EXPECT_EQ(engine.GetSearchDepth(), 3u);  // the weak move's depth is given back
  engine.Update();
  EXPECT_EQ(engine.GetPieceAt(2, 3), 0);
}

TEST_F(ThreadTest, ComputerAsTheFirstSideHandsTheMoveOn) {
  FakeHost host;
  host.settings.level = 2;
  CCheckersEngine engine;
  engine.SetHost(&host);
  engine.NewGame();
  ASSERT_TRUE(engine.StartComputerMove());
  ASSERT_TRUE(WaitForMove(engine));
  EXPECT_EQ(engine.GetSideToMove(), 1u);
}
