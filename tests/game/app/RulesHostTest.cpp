// The application as the rules engine's host: the rule settings the engine reads at a new game,
// and each move step written in draughts notation for the game record.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "app/CheckersApp.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CheckersEngine.h"
#include "support/AppTestHost.h"

namespace {

using testsupport::AppTestHost;

TEST(RulesHost, TheEngineReadsTheSettingsAtANewGame) {
  struct Case {
    uint8_t mustJump;
    int32_t level;
    int32_t secondType;
  };
  const Case cases[] = {{0, 7, 2}, {1, 3, 1}, {1, 50, 3}};
  AppTestHost host;
  ASSERT_TRUE(host.Start(""));
  CCheckersApp* app = host.App();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    app->GetSettings()->m_mustJump = c.mustJump;
    app->GetSettings()->m_diffLevel[1] = c.level;
    app->GetSettings()->m_playerType[1] = c.secondType;
    RuleSettings settings;
    ASSERT_TRUE(app->GetRuleSettings(settings));
    EXPECT_EQ(c.mustJump, settings.mustJump);
    EXPECT_EQ(c.level, settings.level);  // as stored: the engine decides what a level means
    EXPECT_EQ(c.secondType, settings.secondPlayerType);
    app->GetEngine()->NewGame();
    EXPECT_EQ(c.mustJump != 0, static_cast<CCheckersEngine*>(app->GetEngine())->GetMustJump());
  }
}

TEST(RulesHost, WithoutSettingsThereAreNoRules) {
  AppTestHost host;
  CCheckersApp app;  // constructed, not started
  RuleSettings settings;
  EXPECT_FALSE(app.GetRuleSettings(settings));
}

// A move made through the engine reaches the game record as "from-to" in notation numbers.
TEST(RulesHost, EachMoveStepGoesToTheGameRecord) {
  AppTestHost host;
  ASSERT_TRUE(host.Start(""));
  CRulesEngine* engine = host.App()->GetEngine();
  engine->NewGame();
  GetScores()->ClearMoves();
  bool moved = false;
  for (int8_t square = 0; square < 64 && !moved; ++square) {
    if (engine->GetPieceAtSquare(square) != 0) continue;  // a man of the first side
    std::unique_ptr<MoveTargetList> targets(engine->GetLegalMoves(square));
    if (!targets || targets->empty()) continue;
    delete engine->MakeMove(square, int8_t(targets->front().square));
    moved = true;
  }
  ASSERT_TRUE(moved);
  ASSERT_EQ(1u, GetScores()->GetFirstMoves().size());
  EXPECT_TRUE(std::regex_match(GetScores()->GetFirstMoves().front(), std::regex("[0-9]+-[0-9]+")))
      << GetScores()->GetFirstMoves().front();
  EXPECT_TRUE(GetScores()->GetSecondMoves().empty());

  // The host's own step, as the engine calls it: a capture continues the mover's last move.
  host.App()->AddMove(22, 15, 2, '-');
  host.App()->AddMove(11, 18, 0, 'x');
  EXPECT_EQ("22-15", GetScores()->GetSecondMoves().back());
  EXPECT_EQ("11x18", GetScores()->GetFirstMoves().back());
}

}  // namespace
