/*
 * Checks what a CPlayer does with a move: the rules engine accepts or refuses it, and for a person
 * an accepted step also goes to the network peer and into the score records. The fixture creates
 * the CScores and, in Connect, the CNetworkManager, but hands neither to the player, which has to
 * find them itself. Tests that look at the traffic call Connect first and Sent last, because Sent
 * closes the connection.
 */
#include "players/Player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "network/NetworkManager.h"
#include "records/Scores.h"
#include "rules/CheckersEngine.h"
#include "support/FakePeer.h"
#include "support/RulesFakes.h"
#include "support/TestSupport.h"

namespace {

using nettest::Bytes;
using nettest::FakePeer;
using nettest::Frame;
using nettest::operator+;

// A man of the first side on 19 that must capture twice: over 28 to 37, then over 44 to 51.
const rulestest::Placement kDoubleCapture = {{19, 0}, {28, 2}, {44, 2}, {56, 2}};

// Numbers go out as two bytes, low byte first, each behind its tag. For side 0 moving 19 to 37 the
// payload is TAG_INDEX 0 0, TAG_SQUARE 19 0, TAG_SQUARE 37 0.
Bytes MoveFrame(uint16_t side, int16_t from, int16_t to) {
  Bytes payload = {TAG_INDEX, uint8_t(side), uint8_t(side >> 8), TAG_SQUARE, uint8_t(from), uint8_t(from >> 8),
                   TAG_SQUARE, uint8_t(to),  uint8_t(to >> 8)};
  return Frame(NET_MOVE, payload);
}

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() : m_cwd(m_dir.path()) {
    rulestest::SetUp(engine, kDoubleCapture, SIDE_FIRST);
    person.Init(CPlayer::kPerson, 0, &engine);
    person.SetName("Ann");
  }

  // The manager joins the fake peer, which then sees what the players send.
  void Connect() {
    ASSERT_TRUE(peer.Listen());
    network = std::make_unique<CNetworkManager>(peer.Port());
    ASSERT_TRUE(network->Join("127.0.0.1"));
    ASSERT_TRUE(peer.Accept());
    ASSERT_EQ(network->GetState(), CNetworkManager::STATE_CONNECTED);
  }
  // Everything the peer received once the manager has sent its queue and hung up.
  Bytes Sent() {
    // Nothing a player does after this reaches the peer, so every move to be checked must come
    // before it.
    network->Disconnect();
    return peer.Receive(4096);
  }

  // Declaration order matters: the temporary directory is entered before scores is built, and left
  // only after scores is destroyed.
  testsupport::TempDir m_dir;
  testsupport::ScopedWorkingDir m_cwd;  // "scores.dat" is written here
  CScores scores;
  CCheckersEngine engine;
  CPlayer person;
  FakePeer peer;
  std::unique_ptr<CNetworkManager> network;
};

TEST_F(PlayerTest, NotItsTurnPlaysNothingSendsNothingRecordsNothing) {
  Connect();
  CPlayer second;
  second.Init(CPlayer::kPerson, 1, &engine);
  second.SetName("Bo");
  // Starts as true, so the false expected below must have been written by MakeMove.
  bool accepted = true;
  EXPECT_EQ(second.MakeMove(44, 35, &accepted), nullptr);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(engine.GetPieceAtSquare(44), 2);
  EXPECT_EQ(engine.GetPieceAtSquare(35), -1);
  EXPECT_FALSE(second.TakeTurn());
  EXPECT_FALSE(engine.IsThinking());
  EXPECT_EQ(scores.GetPlayerCount(), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayerTest, EachAcceptedStepOfAPersonGoesToThePeerOnceAndARefusedOneNotAtAll) {
  Connect();
  bool accepted = true;
  // A slide while a capture is compulsory, a man moving backwards, a square off the board.
  const std::pair<int8_t, int8_t> refused[] = {{19, 26}, {19, 10}, {19, -1}};
  for (const auto& step : refused) {
    SCOPED_TRACE(testing::Message() << int(step.first) << " to " << int(step.second));
    EXPECT_EQ(person.MakeMove(step.first, step.second, &accepted), nullptr);
    EXPECT_FALSE(accepted);
  }
  EXPECT_EQ(scores.GetPlayerCount(), 0);  // nothing recorded for a refused step

  // The jump from 19 over 28 lands on 37, where 44 can be taken next. The turn therefore goes on,
  // and the returned list holds the one landing square, 51.
  MoveTargetList* further = person.MakeMove(19, 37, &accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(rulestest::Targets(further), (std::vector<std::pair<int, int>>{{51, 1}}));
  EXPECT_EQ(person.MakeMove(19, 28, &accepted), nullptr);  // not the capturing piece
  EXPECT_FALSE(accepted);
  // Null comes back both for a refused step and for one that ends the turn; only accepted tells
  // the two apart.
  EXPECT_EQ(person.MakeMove(37, 51, &accepted), nullptr);  // the turn is over
  EXPECT_TRUE(accepted);
  EXPECT_EQ(engine.GetSideToMove(), 1u);

  // Five further attempts were made besides these two steps or after them being refused, yet the
  // stream holds just the two accepted ones, in playing order.
  EXPECT_EQ(Sent(), MoveFrame(0, 19, 37) + MoveFrame(0, 37, 51));
}

TEST_F(PlayerTest, OnlyAPersonSendsAndRecordsTheComputerAndThePeerDoNot) {
  struct Case {
    int32_t type;
    bool reports;
  };
  const Case cases[] = {{CPlayer::kPerson, true}, {CPlayer::kComputer, false}, {CPlayer::kNetwork, false}};
  // One connection serves the whole loop, so the bytes compared at the end cover the three types
  // together and a frame from the computer or network player would show.
  Connect();
  Bytes expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    // The previous round left the board in the middle of a double capture, so the position is set
    // up again.
    rulestest::SetUp(engine, kDoubleCapture, SIDE_FIRST);
    CPlayer player;
    player.Init(c.type, 0, &engine);
    // scores outlives the rounds; under a shared name the person's record would also be found for
    // the other two types.
    const std::string name = "Player" + std::to_string(c.type);
    player.SetName(name);
    player.score = 12.5f;
    bool accepted = false;
    // The list of further captures belongs to the caller. It is not needed here, and deleting a
    // null pointer does nothing.
    delete player.MakeMove(19, 37, &accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(scores.FindPlayerNumber(name.c_str()) >= 0, c.reports);
    if (c.reports) expected = expected + MoveFrame(0, 19, 37);
  }
  EXPECT_EQ(Sent(), expected);
}

TEST_F(PlayerTest, ThePersonsArcadeScoreIsOfferedTruncatedTowardZero) {
  struct Case {
    float score;
    int32_t offered;
  };
  // Converting a float that is out of range or NaN to an integer is undefined in C++, so those two
  // need results of their own: 1e20 gives the largest int32_t and NaN gives 0.
  const Case cases[] = {{7.9f, 7},
                        {7.0f, 7},
                        {0.99f, 0},
                        {-3.7f, -3},
                        {1e20f, std::numeric_limits<int32_t>::max()},
                        {std::nanf(""), 0}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "score " << c.score);
    rulestest::SetUp(engine, kDoubleCapture, SIDE_FIRST);
    const std::string name = "Ann" + std::to_string(n++);
    // A new record starts at 0, which an offer of -3 would not beat.
    scores.SetArcadeScore(name, -1000);  // below every offer, so the offer is what stays
    person.SetName(name);
    person.score = c.score;
    delete person.MakeMove(19, 37);
    EXPECT_EQ(scores.GetArcadeScore(name), c.offered);
  }
}

TEST_F(PlayerTest, APersonWithoutANameOrAConnectionStillPlays) {
  person.SetName("");
  person.score = 50.0f;
  bool accepted = false;
  delete person.MakeMove(19, 37, &accepted);  // no network manager at all
  EXPECT_TRUE(accepted);
  EXPECT_EQ(scores.GetPlayerCount(), 0);
  EXPECT_EQ(engine.GetPieceAtSquare(37), 0);

  CNetworkManager idle(nettest::FreePort());  // exists, never connected
  person.SetName("Ann");
  // Finishes the capture begun above, from 37 over 44 to 51. With a name set, the score of 50 is
  // now recorded, though the manager has no connection.
  EXPECT_EQ(person.MakeMove(37, 51, &accepted), nullptr);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(scores.GetArcadeScore("Ann"), 50);
}

TEST_F(PlayerTest, TheComputerStartsItsSearchOnlyOnItsTurn) {
  rulestest::SetUp(engine, kDoubleCapture, SIDE_SECOND);
  CPlayer computer, other;
  computer.Init(CPlayer::kComputer, 1, &engine);
  other.Init(CPlayer::kComputer, 0, &engine);
  // The player without the turn goes first, while an idle engine still proves that it started
  // nothing.
  EXPECT_FALSE(other.TakeTurn());
  EXPECT_FALSE(engine.IsThinking());
  EXPECT_TRUE(computer.TakeTurn());
  EXPECT_TRUE(engine.IsThinking());  // the engine's destructor stops the search
}

TEST(PlayerBasicsTest, ANewPlayerIsEmptyAndWithoutAnEngineNeverHasTheTurn) {
  CPlayer player;
  EXPECT_EQ(player.type, 0);
  EXPECT_EQ(player.avatar, 0u);
  EXPECT_EQ(player.score, 0.0f);
  EXPECT_EQ(player.GetName(), "");
  bool accepted = true;
  // Init was never called, so there is no engine to ask and the player has to refuse by itself.
  EXPECT_EQ(player.MakeMove(19, 26, &accepted), nullptr);
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(player.TakeTurn());
}

}  // namespace
