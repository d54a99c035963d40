// A hostile peer against the game program: messages for the wrong seat or squares, illegal and
// out-of-turn moves, set-up in mid-game, forged ends and draw answers, bad chat and names, a
// flood, a silent connection and a peer that vanishes. Each is refused or handled; the local game
// goes on or ends cleanly, and the records hold only results that were reached.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "Graphics/TextConsole.h"
#include "NetworkPlayFixture.h"
#include "rules/CheckersEngine.h"

namespace nettest {
namespace {

// After the set-up the application plays the first side and has moved 9-13; the peer (seat 1)
// is to move.
class HostilePeer : public NetworkPlay {
 protected:
  void SetUp() override {
    NetworkPlay::SetUp();
    HostAndSetUp(0);
    LocalMove(0, {{17, 24}});
    Settle();
    Listen();
    events.clear();
    before = ScriptedPeer::Board(Engine());
  }

  std::string before;
};

struct BadMove {
  const char* name;
  Bytes frame;
};

class RefusedMove : public HostilePeer, public ::testing::WithParamInterface<BadMove> {};

TEST_P(RefusedMove, LeavesTheBoardAndTheTurnAsTheyWere) {
  ASSERT_TRUE(peer.Send(GetParam().frame));
  Handled();
  EXPECT_EQ(before, ScriptedPeer::Board(Engine()));
  EXPECT_EQ(1u, Engine().GetSideToMove());
  EXPECT_TRUE(Heard(101).empty());
  // The game goes on: the peer's real move is taken.
  PeerMove(1, {{44, 35}});
  EXPECT_EQ(0u, Engine().GetSideToMove());
}

// 300 and 291 are squares 44 and 35 in their low byte: narrowed, each would be the legal 44-35.
INSTANTIATE_TEST_SUITE_P(
    Moves, RefusedMove,
    ::testing::Values(
        BadMove{"WrongSeat", MoveFrame(0, 10, 19)},
        BadMove{"NoSeat", MoveFrame(2, 44, 35)},
        BadMove{"SeatAllOnes", MoveFrame(0xFFFF, 44, 35)},
        BadMove{"From300", MoveFrame(1, 300, 35)},
        BadMove{"To291", MoveFrame(1, 44, 291)},
        BadMove{"From64", MoveFrame(1, 64, 55)},
        BadMove{"To64", MoveFrame(1, 55, 64)},
        BadMove{"FromMinusOne", MoveFrame(1, -1, 35)},
        BadMove{"ToMinus221", MoveFrame(1, 44, -221)},
        BadMove{"LightSquare", MoveFrame(1, 45, 36)},
        BadMove{"TwoRowsAtOnce", MoveFrame(1, 44, 28)},
        BadMove{"Sideways", MoveFrame(1, 44, 46)},
        BadMove{"Backwards", MoveFrame(1, 40, 49)},
        BadMove{"EmptySquare", MoveFrame(1, 33, 26)},
        BadMove{"TheLocalSidesMan", MoveFrame(1, 24, 33)},
        BadMove{"NoToField", Frame(NET_MOVE, U16(1) + I16(44))},
        BadMove{"FromAsAWideInteger", Frame(NET_MOVE, U16(1) + Bytes{5, 44, 0, 0, 0} + I16(35))},
        BadMove{"NoFields", Frame(NET_MOVE)}),
    [](const ::testing::TestParamInfo<BadMove>& info) { return info.param.name; });

// On the application's turn: the peer's own move is out of turn, and the application's move,
// legal as it is, is not the peer's to make.
TEST_F(HostilePeer, OnTheLocalTurnThePeerMovesNothing) {
  PeerMove(1, {{44, 35}});
  Listen();
  events.clear();
  const std::string afterMove = ScriptedPeer::Board(Engine());
  ASSERT_TRUE(peer.Send(MoveFrame(1, 40, 33) + MoveFrame(0, 19, 26)));
  Handled();
  EXPECT_EQ(afterMove, ScriptedPeer::Board(Engine()));
  EXPECT_EQ(0u, Engine().GetSideToMove());
  EXPECT_TRUE(Heard(101).empty());
  // Nothing was played for the application's seat, so nothing went back as its move.
  for (Received& message : TakeSent()) EXPECT_NE(uint32_t(NET_MOVE), message.type);
  LocalMove(0, {{19, 26}});
}

TEST_F(HostilePeer, SetUpMessagesInMidGameChangeNothing) {
  ASSERT_TRUE(peer.Send(Frame(NET_HELLO)));
  ASSERT_TRUE(peer.Send(Frame(NET_SETUP, U16(0) + Text("CanSlide") + Text("Mallory") + U16(9))));
  ASSERT_TRUE(peer.Send(Frame(NET_SETUPREPLY, Text("Mallory") + U16(9))));
  Handled();
  EXPECT_TRUE(TakeSent().empty());  // no second set-up answered
  EXPECT_TRUE(Heard(108).empty());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(0)->type);
  EXPECT_EQ(CPlayer::kNetwork, Client()->GetPlayer(1)->type);
  EXPECT_EQ("Bob", Client()->GetPlayer(1)->GetName());
  EXPECT_EQ(7, host.Number("GetAvatarForPlayer(1)"));
  EXPECT_EQ(1, host.Number("GetJumpRequiredWhenPossible()"));
  EXPECT_EQ(before, ScriptedPeer::Board(Engine()));
}

struct ForgedEnd {
  const char* name;
  Bytes frame;
};

class ForgedGameOver : public HostilePeer, public ::testing::WithParamInterface<ForgedEnd> {};

// The application plays the first side: an end that says so lost, or drawn without an agreement,
// is not the peer's to give while the engine sees the game go on.
TEST_P(ForgedGameOver, IsRefusedAndTheGameGoesOn) {
  ASSERT_TRUE(peer.Send(GetParam().frame));
  Handled();
  EXPECT_TRUE(Heard(102).empty());
  EXPECT_TRUE(Heard(103).empty());
  EXPECT_FALSE(Client()->IsGameOver());
  EXPECT_FALSE(std::filesystem::exists(host.Path("games.PDN")));
  PeerMove(1, {{44, 35}});
  LocalMove(0, {{21, 30}});
}

INSTANTIATE_TEST_SUITE_P(Ends, ForgedGameOver,
                         ::testing::Values(ForgedEnd{"WeLost", Frame(NET_GAMEOVER, I16(-1))},
                                           ForgedEnd{"WeLostBadly", Frame(NET_GAMEOVER, I16(-32768))},
                                           ForgedEnd{"Drawn", Frame(NET_GAMEOVER, I16(0))},
                                           ForgedEnd{"WithoutItsResult", Frame(NET_GAMEOVER)},
                                           ForgedEnd{"ResultAsAByte", Frame(NET_GAMEOVER, Byte(1))}),
                         [](const ::testing::TestParamInfo<ForgedEnd>& info) { return info.param.name; });

TEST_F(HostilePeer, DrawAnswersWithoutAnOfferAreRefused) {
  ASSERT_TRUE(peer.Send(Frame(NET_ACCEPTDRAW)));
  ASSERT_TRUE(peer.Send(Frame(NET_DECLINEDRAW)));
  Handled();
  EXPECT_TRUE(Heard(115).empty());
  EXPECT_TRUE(Heard(116).empty());
  EXPECT_FALSE(Client()->IsGameOver());
  // Nor does an answer to an offer already answered count, nor a draw end it did not agree.
  host.Run("OfferDraw()");
  ASSERT_TRUE(peer.WaitFor(NET_OFFERDRAW, Pumping()));
  ASSERT_TRUE(peer.Send(Frame(NET_DECLINEDRAW) + Frame(NET_ACCEPTDRAW) + Frame(NET_GAMEOVER, I16(0))));
  Handled();
  EXPECT_EQ(1u, Heard(116).size());
  EXPECT_TRUE(Heard(115).empty());
  EXPECT_TRUE(Heard(103).empty());
  EXPECT_FALSE(Client()->IsGameOver());
}

TEST_F(HostilePeer, RepeatedOffersOpenOneQuestion) {
  ASSERT_TRUE(peer.Send(Frame(NET_OFFERDRAW) + Frame(NET_OFFERDRAW) + Frame(NET_OFFERDRAW)));
  Handled();
  EXPECT_EQ(1u, Heard(114).size());
}

struct ChatCase {
  const char* name;
  Bytes frame;
  bool shown;
  float seconds;  // on the console, when shown
};

class HostileChat : public HostilePeer, public ::testing::WithParamInterface<ChatCase> {};

TEST_P(HostileChat, IsBoundedOrRefusedWhole) {
  StoppedClock clock;
  App().GetConsole()->ClearLines();
  ASSERT_TRUE(peer.Send(GetParam().frame));
  Handled();
  // Newest first: the line behind it that showed it handled, then its own when it is shown.
  const auto& lines = App().GetConsole()->GetLines();
  ASSERT_EQ(GetParam().shown ? 2u : 1u, lines.size());
  if (GetParam().shown) {
    EXPECT_FLOAT_EQ(GetParam().seconds, lines.back().secondsLeft);
  }
  EXPECT_EQ(CNetworkManager::STATE_CONNECTED, Network().GetState());
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Lines, HostileChat,
    ::testing::Values(
        ChatCase{"Plain", ChatFrame("hi", 5, 1, 2, 3, 255), true, 5},
        ChatCase{"LongestText", ChatFrame(std::string(1023, 'a'), 5, 1, 2, 3, 255), true, 5},
        ChatCase{"TextOverTheLimit", ChatFrame(std::string(1024, 'a'), 5, 1, 2, 3, 255), false, 0},
        ChatCase{"HugeText", ChatFrame(std::string(60000, 'a'), 5, 1, 2, 3, 255), false, 0},
        ChatCase{"TextWithoutItsEnd", Frame(NET_CHAT, Bytes{10, 'a', 'b'}), false, 0},
        ChatCase{"NoTime", Frame(NET_CHAT, Text("hi") + Byte(1) + Byte(2) + Byte(3) + Byte(4)), false, 0},
        ChatCase{"NoAlpha", Frame(NET_CHAT, Text("hi") + F32(5) + Byte(1) + Byte(2) + Byte(3)), false, 0},
        ChatCase{"NotANumber", ChatFrame("hi", kNaN, 1, 2, 3, 255), false, 0},
        ChatCase{"ForEver", ChatFrame("hi", kInfinity, 1, 2, 3, 255), false, 0},
        ChatCase{"ForAnAge", ChatFrame("hi", 1e9f, 1, 2, 3, 255), true, 60},
        ChatCase{"BeforeItWasSent", ChatFrame("hi", -kInfinity, 1, 2, 3, 255), false, 0},
        ChatCase{"NegativeTime", ChatFrame("hi", -5, 1, 2, 3, 255), true, 0}),
    [](const ::testing::TestParamInfo<ChatCase>& info) { return info.param.name; });

TEST_F(NetworkPlay, ChatBeforeTheSetUpIsRefused) {
  StoppedClock clock;
  host.Run("HostMPGame(1) StartGame()");
  ASSERT_TRUE(peer.socket.Connect(port));
  App().GetConsole()->ClearLines();
  ASSERT_TRUE(peer.Send(ChatFrame("buy gold", 5, 1, 2, 3, 255)));
  PumpFor(150);
  // Handled by now: the greeting behind it has been answered.
  ASSERT_TRUE(peer.Send(Frame(NET_HELLO)));
  ASSERT_TRUE(peer.WaitFor(NET_SETUP, Pumping()));
  EXPECT_TRUE(App().GetConsole()->GetLines().empty());
}

// A name with quotes, backslashes and line breaks reaches the game record escaped, on one line.
TEST_F(NetworkPlay, APeersNameReachesTheGameRecordEscaped) {
  HostAndSetUp(0, "Bo\"b\\ \r\nDROP");
  EXPECT_EQ("Bo\"b\\ \r\nDROP", Client()->GetPlayer(1)->GetName());
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(1))));  // resigns
  ASSERT_TRUE(PumpUntil([&] { return Client()->IsRecorded(); }, "the resignation recorded"));
  EXPECT_EQ("[Black \"Network Bo\\\"b\\\\ DROP\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1-0\n\n", Records());
}

// The name as the game record shows it: quotes and backslashes escaped.
std::string Escaped(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

struct NameCase {
  const char* name;
  bool appJoins;  // the name comes in the host's set-up, else in the joiner's reply
  size_t length;
  size_t kept;
  int avatar;  // as taken: 0, never read from the cut name's rest, once the name is cut
};

class PeersName : public NetworkPlay, public ::testing::WithParamInterface<NameCase> {};

// A name is read with a limit of 127 bytes: 126 and its NUL come whole, a longer one is cut to
// 126 and the fields behind it are not read. The set-up is taken either way, the seat stays the
// peer's past the set-up time and the game goes on to its record.
TEST_P(PeersName, IsCutToWhatTheSetUpCarriesAndTheGameGoesOn) {
  const NameCase& c = GetParam();
  std::string sent;
  for (size_t i = 0; i < c.length; ++i) sent += i % 10 == 3 ? '"' : i % 10 == 7 ? '\\' : char('a' + i % 26);
  ShortSetUpTime();
  if (c.appJoins)
    JoinAndSetUp(0, "MustJump", sent, 9);
  else
    HostAndSetUp(0, sent, 9);
  const std::string kept = sent.substr(0, c.kept);
  EXPECT_EQ(kept, Client()->GetPlayer(1)->GetName());
  EXPECT_EQ(c.avatar, host.Number("GetAvatarForPlayer(1)"));
  PumpFor(2 * kSetupMs);
  Listen();
  EXPECT_TRUE(Heard(117).empty());
  EXPECT_EQ(CNetworkManager::STATE_CONNECTED, Network().GetState());
  LocalMove(0, {{17, 24}});
  PeerMove(1, {{44, 35}});
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(1))));  // resigns
  ASSERT_TRUE(PumpUntil([&] { return Client()->IsRecorded(); }, "the resignation recorded"));
  EXPECT_EQ("[Black \"Network " + Escaped(kept) + "\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1. 9-13 23-18 1-0\n\n",
            Records());
}

INSTANTIATE_TEST_SUITE_P(Lengths, PeersName,
                         ::testing::Values(NameCase{"LongestReply", false, 126, 126, 9},
                                           NameCase{"ReplyOneOver", false, 127, 126, 0},
                                           NameCase{"LongReply", false, 1050, 126, 0},
                                           NameCase{"LongestSetUp", true, 126, 126, 9},
                                           NameCase{"LongSetUp", true, 1050, 126, 0}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// A rule over the limit is cut, and nothing behind it is read: the host has the empty name and
// the avatar 0, never what the joiner's memory held, the rule slides and the game goes on.
TEST_F(NetworkPlay, ARuleOverTheLimitLeavesTheHostNamelessAndTheGameGoesOn) {
  JoinAndSetUp(0, std::string(300, 'r'), "He said \"checkmate\" \"", 9);
  EXPECT_EQ("", Client()->GetPlayer(1)->GetName());
  EXPECT_EQ(0, host.Number("GetAvatarForPlayer(1)"));
  EXPECT_FALSE(static_cast<CCheckersEngine&>(Engine()).GetMustJump());
  LocalMove(0, {{17, 24}});
  PeerMove(1, {{44, 35}});
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(1))));  // resigns
  ASSERT_TRUE(PumpUntil([&] { return Client()->IsRecorded(); }, "the resignation recorded"));
  EXPECT_EQ("[Black \"Network \"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1. 9-13 23-18 1-0\n\n", Records());
}

// A reply whose fields do not read is refused with its message, so that set-up never completes
// and the seat goes to the next joiner.
TEST_F(NetworkPlay, AReplyWithoutItsAvatarIsRefusedAndTheSeatFreedForTheNext) {
  ShortSetUpTime();
  host.Run("HostMPGame(1) StartGame()");
  ASSERT_TRUE(peer.socket.Connect(port));
  ASSERT_TRUE(peer.Send(Frame(NET_HELLO)));
  ASSERT_TRUE(peer.WaitFor(NET_SETUP, Pumping()));
  ASSERT_TRUE(peer.Send(Frame(NET_SETUPREPLY, Text("Mallory"))));
  PumpFor(150);
  Listen();
  EXPECT_TRUE(Heard(108).empty());
  // Dropped once its set-up time is out; the next joiner gets the seat.
  EXPECT_TRUE(peer.socket.WaitClosed());
  ScriptedPeer next;
  ASSERT_TRUE(next.socket.Connect(port));
  ASSERT_TRUE(next.Send(Frame(NET_HELLO)));
  Received setup;
  ASSERT_TRUE(next.WaitFor(NET_SETUP, Pumping(), &setup));
  EXPECT_EQ(1, setup.Index());
  ASSERT_TRUE(next.Send(Frame(NET_SETUPREPLY, Text("Bob") + U16(1))));
  ASSERT_TRUE(WaitToHear(108));
  EXPECT_EQ(1u, Heard(108).size());  // the refused reply's set-up never completed
  EXPECT_EQ("Bob", Client()->GetPlayer(1)->GetName());
  EXPECT_TRUE(Heard(117).empty());
}

TEST_F(NetworkPlay, ASilentFirstConnectionCannotLockTheOpponentOut) {
  ShortSetUpTime();
  host.Run("HostMPGame(0) StartGame()");
  FakePeer silent;
  ASSERT_TRUE(silent.Connect(port));
  ASSERT_TRUE(PumpUntil([&] { return Network().GetState() == CNetworkManager::STATE_CONNECTED; },
                        "the silent connection taken"));
  // The opponent connects while the silent one holds the seat, greets and waits.
  ASSERT_TRUE(peer.socket.Connect(port));
  ASSERT_TRUE(peer.Send(Frame(NET_HELLO)));
  Received setup;
  ASSERT_TRUE(peer.WaitFor(NET_SETUP, Pumping(), &setup));
  EXPECT_TRUE(silent.WaitClosed());
  EXPECT_EQ(0, setup.Index());
  ASSERT_TRUE(peer.Send(Frame(NET_SETUPREPLY, Text("Bob") + U16(2))));
  ASSERT_TRUE(WaitToHear(108));
  EXPECT_EQ(std::vector<std::string>{"1,108,0,0,0,0"}, Heard(108));
  EXPECT_TRUE(Heard(117).empty());
  // Past the set-up time the opponent keeps the seat.
  PumpFor(2 * kSetupMs);
  EXPECT_EQ(CNetworkManager::STATE_CONNECTED, Network().GetState());
  PeerMove(0, {{17, 24}});
}

TEST_F(HostilePeer, AFloodEndsTheConnectionAndTheGameWithoutARecord) {
  Bytes flood;
  for (int i = 0; i < 2000; ++i) flood = flood + ChatFrame("spam", 30, 255, 0, 0, 255);
  ASSERT_TRUE(peer.Send(flood));
  ASSERT_TRUE(peer.socket.WaitClosed());
  ASSERT_TRUE(WaitToHear(117));
  EXPECT_LE(App().GetConsole()->GetLines().size(), CTextConsole::kMaxLines);
  EXPECT_TRUE(Client()->IsSettled());
  EXPECT_FALSE(Client()->IsRecorded());
  EXPECT_FALSE(std::filesystem::exists(host.Path("games.PDN")));
}

TEST_F(HostilePeer, APeerThatVanishesEndsTheGameWithoutARecordAndLeavesTheProgramUsable) {
  const std::string scoresBefore = testsupport::ReadFile(host.Path("scores.dat"));
  peer.socket.CloseConnection();
  ASSERT_TRUE(WaitToHear(117));
  EXPECT_EQ(std::vector<std::string>{"0,117,0,0,0,0"}, Heard(117));
  EXPECT_TRUE(Client()->IsGameOver());
  EXPECT_FALSE(Client()->IsRecorded());
  // A screen that ends the game after all records nothing.
  host.Run("EndGame(1)");
  EXPECT_FALSE(std::filesystem::exists(host.Path("games.PDN")));
  EXPECT_EQ(scoresBefore, testsupport::ReadFile(host.Path("scores.dat")));
  // The program goes on: a game at this machine, then hosting again.
  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 1) StartGame()");
  EXPECT_EQ(0, host.Number("IsNetworkGame()"));
  Settle();
  bool accepted = false;
  delete Client()->GetPlayer(0)->MakeMove(17, 24, &accepted);
  EXPECT_TRUE(accepted);
  ScriptedPeer next;
  events.clear();
  HostAndSetUp(1, "Bob", 7, &next);
  PeerMove(0, {{17, 24}}, &next);
}

}  // namespace
}  // namespace nettest
