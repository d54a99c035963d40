// Network play of the game program against a scripted peer: the set-up for either seat, moves
// both ways, chat, draw offers, the slide-count rule's draw, resignation and the end of a game,
// and what ends hosting and joining.
#include <gtest/gtest.h>

#include <filesystem>

#include "Graphics/TextConsole.h"
#include "NetworkPlayFixture.h"
#include "rules/CheckersEngine.h"
#include "support/RulesFakes.h"

namespace nettest {
namespace {

struct HostCase {
  const char* name;
  int appSeat;
  int mustJump;  // the application's rule
};

class HostingSetUp : public NetworkPlay, public ::testing::WithParamInterface<HostCase> {};

TEST_P(HostingSetUp, AssignsTheSeatsAndTellsTheJoinerTheRuleNameAndAvatar) {
  const HostCase& c = GetParam();
  host.Run("SetJumpRequiredWhenPossible(" + std::to_string(c.mustJump) + ")");
  HostAndSetUp(c.appSeat);
  const int peerSeat = 1 - c.appSeat;
  EXPECT_EQ(peerSeat, setupSeat);
  EXPECT_EQ(c.mustJump ? "MustJump" : "CanSlide", setupRule);
  EXPECT_EQ("Ann", setupName);
  EXPECT_EQ(3, setupAvatar);
  // On both machines the joined event names the local seat.
  EXPECT_EQ(std::vector<std::string>{std::to_string(c.appSeat) + ",108,0,0,0,0"}, Heard(108));
  EXPECT_EQ(CPlayer::kPerson, Settings().m_playerType[c.appSeat]);
  EXPECT_EQ(CPlayer::kNetwork, Settings().m_playerType[peerSeat]);
  EXPECT_EQ(1, host.Number("GetPlayerType(" + std::to_string(c.appSeat) + ")"));
  EXPECT_EQ(3, host.Number("GetPlayerType(" + std::to_string(peerSeat) + ")"));
  EXPECT_EQ(7, host.Number("GetAvatarForPlayer(" + std::to_string(peerSeat) + ")"));
  EXPECT_EQ("Bob", Client()->GetPlayer(peerSeat)->GetName());
  EXPECT_EQ("Ann", Client()->GetPlayer(c.appSeat)->GetName());
  EXPECT_EQ(1, host.Number("IsNetworkGame()"));
  // The seat is taken: the host listens no more.
  EXPECT_TRUE(nettest::WaitFor([&] { return !IsListening(port); }));
}

INSTANTIATE_TEST_SUITE_P(Seats, HostingSetUp,
                         ::testing::Values(HostCase{"FirstSideMustJump", 0, 1}, HostCase{"SecondSideCanSlide", 1, 0}),
                         [](const ::testing::TestParamInfo<HostCase>& info) { return info.param.name; });

struct JoinCase {
  const char* name;
  int appSeat;
  const char* rule;
  int mustJump;  // what the joiner's engine takes from it for this game
};

class JoiningSetUp : public NetworkPlay, public ::testing::WithParamInterface<JoinCase> {};

// The joiner's own rule (the other one here) stays its setting, for its next local game.
TEST_P(JoiningSetUp, AdoptsTheHostsSeatsAndRuleForThisGameOnly) {
  const JoinCase& c = GetParam();
  const int own = c.mustJump ? 0 : 1;
  host.Run("SetJumpRequiredWhenPossible(" + std::to_string(own) + ")");
  JoinAndSetUp(c.appSeat, c.rule);
  EXPECT_EQ("Ann", setupName);
  EXPECT_EQ(3, setupAvatar);
  EXPECT_EQ(std::vector<std::string>{std::to_string(c.appSeat) + ",108,0,0,0,0"}, Heard(108));
  EXPECT_EQ(CPlayer::kPerson, Settings().m_playerType[c.appSeat]);
  EXPECT_EQ(CPlayer::kNetwork, Settings().m_playerType[1 - c.appSeat]);
  EXPECT_EQ(c.mustJump != 0, static_cast<CCheckersEngine&>(Engine()).GetMustJump());
  EXPECT_EQ(own, host.Number("GetJumpRequiredWhenPossible()"));
  EXPECT_EQ(own, Settings().m_mustJump);
  EXPECT_EQ("Bob", Client()->GetPlayer(1 - c.appSeat)->GetName());

  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 2) StartGame()");
  EXPECT_EQ(own != 0, static_cast<CCheckersEngine&>(Engine()).GetMustJump());
}

INSTANTIATE_TEST_SUITE_P(Seats, JoiningSetUp,
                         ::testing::Values(JoinCase{"FirstSideMustJump", 0, "MustJump", 1},
                                           JoinCase{"SecondSideCanSlide", 1, "CanSlide", 0},
                                           JoinCase{"AnyOtherTextSlides", 0, "mustjump", 0}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

TEST_F(NetworkPlay, MovesCrossBothWaysAndTheResignationIsRecordedOnceWithoutAnEcho) {
  HostAndSetUp(0);
  LocalMove(0, {{17, 24}});
  PeerMove(1, {{44, 35}});
  LocalMove(0, {{21, 30}});
  PeerMove(1, {{46, 37}});
  // The person at the application captures; the peer's board and the application's agree.
  LocalMove(0, {{30, 44}});
  PeerMove(1, {{51, 37}});
  EXPECT_EQ(ScriptedPeer::Board(peer.engine), ScriptedPeer::Board(Engine()));

  // The peer resigns: the screen records a win of the first side, and nothing goes back.
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(1))));
  ASSERT_TRUE(PumpUntil([&] { return Client()->IsRecorded(); }, "the peer's resignation recorded"));
  EXPECT_EQ(std::vector<std::string>{"0,102,0,0,0,0"}, Heard(102));
  EXPECT_EQ("[Black \"Network Bob\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n"
            "1. 9-13 23-18 2. 11-16 24-19 3. 16x23 26x19 1-0\n\n",
            Records());
  host.Run("EndGame(1)");  // a screen that ends it again changes nothing
  PumpFor(200);
  for (Received& message : TakeSent()) EXPECT_NE(uint32_t(NET_GAMEOVER), message.type);
  EXPECT_EQ(1u, RecordCount());
}

TEST_F(NetworkPlay, TheLocalResignationReachesThePeerOnceAsTheResultsSign) {
  HostAndSetUp(1);
  PeerMove(0, {{17, 24}});
  // Resigning seat 1 is a win of the first side; any positive result tells it.
  host.Run("EndGame(65536)");
  Received over;
  ASSERT_TRUE(peer.WaitFor(NET_GAMEOVER, Pumping(), &over));
  EXPECT_EQ(1, over.Square());
  EXPECT_TRUE(over.AtEnd());
  // The peer's own end in answer is taken as the same end: nothing more is sent or recorded.
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(1))));
  PumpFor(300);
  Handled();
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ("[Black \"Ann\"]\n[White \"Network Bob\"]\n[Result \"1-0\"]\n1. 9-13 1-0\n\n", Records());
}

TEST_F(NetworkPlay, ChatLinesCrossBothWays) {
  StoppedClock clock;
  HostAndSetUp(0);
  host.Run("AddChatMessage('good luck', 4, 10, 20, 30, 255)");
  Received chat;
  ASSERT_TRUE(peer.WaitFor(NET_CHAT, Pumping(), &chat));
  EXPECT_EQ("good luck", chat.String());
  EXPECT_EQ(4.0f, chat.Float());
  EXPECT_EQ((std::vector<int>{10, 20, 30, 255}),
            (std::vector<int>{chat.Byte(), chat.Byte(), chat.Byte(), chat.Byte()}));
  // A text longer than the peer takes goes cut to what it takes, not refused there.
  host.Run("AddChatMessage(string.rep('x', 5000))");
  ASSERT_TRUE(peer.WaitFor(NET_CHAT, Pumping(), &chat));
  EXPECT_EQ(std::string(1023, 'x'), chat.String());

  ASSERT_TRUE(peer.Send(ChatFrame("you too", 6.5f, 200, 100, 50, 255)));
  ASSERT_TRUE(PumpUntil([&] { return ConsoleShows("you too"); }, "the peer's chat line"));
  const CTextConsoleLine& line = App().GetConsole()->GetLines().front();
  EXPECT_EQ("you too", line.text);
  EXPECT_FLOAT_EQ(6.5f, line.secondsLeft);
  EXPECT_EQ(Color(200, 100, 50, 255), line.colour);
}

TEST_F(NetworkPlay, DrawOffersAreAnsweredEitherWayAndAnAgreedDrawIsRecordedOnce) {
  HostAndSetUp(0);
  LocalMove(0, {{17, 24}});
  // The peer's offer, declined here.
  ASSERT_TRUE(peer.Send(Frame(NET_OFFERDRAW)));
  ASSERT_TRUE(WaitToHear(114));
  EXPECT_EQ(1u, Heard(114).size());
  host.Run("DeclineDraw()");
  ASSERT_TRUE(peer.WaitFor(NET_DECLINEDRAW, Pumping()));
  // Our offer, declined there.
  host.Run("OfferDraw()");
  ASSERT_TRUE(peer.WaitFor(NET_OFFERDRAW, Pumping()));
  ASSERT_TRUE(peer.Send(Frame(NET_DECLINEDRAW)));
  ASSERT_TRUE(WaitToHear(116));
  EXPECT_EQ(1u, Heard(116).size());
  EXPECT_FALSE(Client()->IsGameOver());
  PeerMove(1, {{44, 35}});
  // Our offer again, accepted there: the screen ends the game drawn and tells the peer.
  host.Run("OfferDraw()");
  ASSERT_TRUE(peer.WaitFor(NET_OFFERDRAW, Pumping()));
  ASSERT_TRUE(peer.Send(Frame(NET_ACCEPTDRAW)));
  Received over;
  ASSERT_TRUE(peer.WaitFor(NET_GAMEOVER, Pumping(), &over));
  EXPECT_EQ(0, over.Square());
  Listen();
  EXPECT_EQ(1u, Heard(115).size());
  // The peer's own end of the agreed draw changes nothing more.
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(0))));
  PumpFor(300);
  Handled();
  EXPECT_TRUE(Heard(103).empty());
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_EQ("[Black \"Network Bob\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n1. 9-13 23-18 1/2-1/2\n\n", Records());
}

TEST_F(NetworkPlay, AcceptingThePeersOfferAgreesTheDraw) {
  JoinAndSetUp(1);
  ASSERT_TRUE(peer.Send(Frame(NET_OFFERDRAW)));
  ASSERT_TRUE(WaitToHear(114));
  host.Run("AcceptDraw() EndGame(0)");
  ASSERT_TRUE(peer.WaitFor(NET_ACCEPTDRAW, Pumping()));
  Received over;
  ASSERT_TRUE(peer.WaitFor(NET_GAMEOVER, Pumping(), &over));
  EXPECT_EQ(0, over.Square());
  EXPECT_EQ("[Black \"Ann\"]\n[White \"Network Bob\"]\n[Result \"1/2-1/2\"]\n1/2-1/2\n\n", Records());
}

// An endgame of kings on both boards, played by the slide: the kings on 8 and 55 go to and fro,
// the app at its own level and the peer's engine at the peer's.
class SlideCountGame : public NetworkPlay {
 protected:
  void SetUp() override {
    NetworkPlay::SetUp();
    rulestest::Events().clear();
  }
  void TearDown() override { rulestest::Events().clear(); }

  // The app hosts at appLevel, playing appSeat.
  void Start(int appSeat, int appLevel, int peerLevel, const rulestest::Placement& pieces) {
    m_appSeat = appSeat;
    Settings().m_diffLevel[1] = appLevel;
    HostAndSetUp(appSeat);
    CCheckersEngine& engine = static_cast<CCheckersEngine&>(Engine());
    ASSERT_EQ(uint32_t(appLevel), engine.GetSearchDepth());
    engine.ClearBoard();
    for (const auto& piece : pieces) engine.SetSquare(int8_t(piece.first), int8_t(piece.second));
    rulestest::SetUp(peer.engine, pieces, SIDE_FIRST, rulestest::RecordEvent);
    peer.engine.SetLevel(uint32_t(peerLevel));
    Settle();
    ASSERT_EQ(ScriptedPeer::Board(peer.engine), ScriptedPeer::Board(Engine()));
  }

  // The next slide, by whichever seat is to move, on both boards; the moves play out meanwhile.
  // True once an engine drew at it: the peer's, or the app's (its screen heard 103).
  bool Slide() {
    static const int shuttle[4][2] = {{8, 17}, {55, 46}, {17, 8}, {46, 55}};
    const int side = m_slides % 2;
    const int8_t from = int8_t(shuttle[m_slides % 4][0]), to = int8_t(shuttle[m_slides % 4][1]);
    ++m_slides;
    rulestest::Events().clear();
    if (side == m_appSeat) {
      bool accepted = false;
      delete Client()->GetPlayer(side)->MakeMove(from, to, &accepted);
      EXPECT_TRUE(accepted) << "slide " << m_slides;
      EXPECT_TRUE(peer.WaitFor(NET_MOVE, Pumping())) << "slide " << m_slides;
      delete peer.engine.MakeMove(from, to);
    } else {
      peer.Play(side, {{from, to}});
      const bool taken = nettest::WaitFor([&] {
        Pump();
        return ScriptedPeer::Board(Engine()) == ScriptedPeer::Board(peer.engine);
      });
      EXPECT_TRUE(taken) << "slide " << m_slides;
    }
    Pump();  // the slide's events
    Listen();
    return HasFailure() || PeerDrew() || !Heard(103).empty();
  }
  bool PeerDrew() const {
    for (const rulestest::Event& event : rulestest::Events())
      if (event.type == EC_DRAW) return true;
    return false;
  }

  const rulestest::Placement kOneKingAgainstTwo = {{8, 1}, {55, 3}, {62, 3}};
  testsupport::SteppedClock m_clock{0.25};  // each move plays out in a frame or two
  int m_appSeat = 0;
  int m_slides = 0;
};

struct SlideDrawCase {
  const char* name;
  int appSeat;  // the 62nd slide is the second side's
  int appLevel;
  int peerLevel;
};

class SlideCountDraw : public SlideCountGame, public ::testing::WithParamInterface<SlideDrawCase> {};

// The rule's draw depends on the depth, which each machine takes from its own level: at level 8
// one king against two draws at the 62nd slide, at level 3 not before the 84th. Whichever draws
// first ends the game; the other takes that draw, and both record it once.
TEST_P(SlideCountDraw, ByTheDeeperEngineIsTheOneResultOnBothMachines) {
  const SlideDrawCase& c = GetParam();
  Start(c.appSeat, c.appLevel, c.peerLevel, kOneKingAgainstTwo);
  while (m_slides < 100 && !Slide()) {
  }
  ASSERT_EQ(62, m_slides);
  const bool peerFirst = c.peerLevel > c.appLevel;
  EXPECT_EQ(peerFirst, PeerDrew());
  if (peerFirst) {
    EXPECT_TRUE(Heard(103).empty());  // our engine plays on
    ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(0))));
  } else {
    // Our draw goes to the peer, whose engine plays on: the same rule's look lets it take it.
    Received over;
    ASSERT_TRUE(peer.WaitFor(NET_GAMEOVER, Pumping(), &over));
    EXPECT_EQ(0, over.Square());
    EXPECT_TRUE(peer.engine.SlideRuleCouldDraw());
  }
  ASSERT_TRUE(PumpUntil([&] { return Client()->IsRecorded(); }, "the draw recorded"));
  EXPECT_EQ(1u, Heard(103).size());
  EXPECT_EQ(1u, RecordCount());
  EXPECT_NE(std::string::npos, Records().find("[Result \"1/2-1/2\"]"));
  // Nothing more is played here, so our engine never reaches a draw of its own, and nothing
  // more is sent or recorded: not an end of ours in answer, not a second one.
  const std::string board = ScriptedPeer::Board(Engine());
  ASSERT_TRUE(peer.Send(MoveFrame(1 - c.appSeat, 8, 17) + Frame(NET_GAMEOVER, I16(0))));
  PumpFor(300);
  Handled();
  EXPECT_EQ(board, ScriptedPeer::Board(Engine()));
  EXPECT_EQ(1u, Heard(103).size());
  for (Received& message : TakeSent()) EXPECT_NE(uint32_t(NET_GAMEOVER), message.type);
  EXPECT_EQ(1u, RecordCount());
}

INSTANTIATE_TEST_SUITE_P(Levels, SlideCountDraw,
                         ::testing::Values(SlideDrawCase{"ThePeersSlideDrawsThere", 0, 3, 8},
                                           SlideDrawCase{"OurSlideDrawsThere", 1, 3, 8},
                                           SlideDrawCase{"ThePeersSlideDrawsHere", 0, 8, 3},
                                           SlideDrawCase{"OurSlideDrawsHere", 1, 8, 3}),
                         [](const ::testing::TestParamInfo<SlideDrawCase>& info) { return info.param.name; });

struct SlideClaimCase {
  const char* name;
  rulestest::Placement pieces;
  int slides;
};

class SlideCountClaim : public SlideCountGame, public ::testing::WithParamInterface<SlideClaimCase> {};

// A draw the rule cannot give on our board is not the peer's to claim: the rule looks only at
// the 51st slide in a row, the 62nd, ..., and a peer that drew by it says so right behind it.
TEST_P(SlideCountClaim, WhereTheRuleCannotDrawIsRefusedAndTheGameGoesOn) {
  const SlideClaimCase& c = GetParam();
  Start(0, 8, 8, c.pieces);
  for (int i = 0; i < c.slides; ++i) ASSERT_FALSE(Slide()) << "slide " << i + 1;
  ASSERT_TRUE(peer.Send(Frame(NET_GAMEOVER, I16(0))));
  PumpFor(300);
  Handled();
  EXPECT_TRUE(Heard(103).empty());
  EXPECT_FALSE(Client()->IsGameOver());
  EXPECT_FALSE(std::filesystem::exists(host.Path("games.PDN")));
  Slide();
  EXPECT_EQ(ScriptedPeer::Board(peer.engine), ScriptedPeer::Board(Engine()));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SlideCountClaim,
    ::testing::Values(SlideClaimCase{"BeforeTheRulesFirstLook", {{8, 1}, {55, 3}, {62, 3}}, 50},
                      SlideClaimCase{"AtThe56thSlide", {{8, 1}, {55, 3}, {62, 3}}, 56},
                      SlideClaimCase{"AtThe61stSlide", {{8, 1}, {55, 3}, {62, 3}}, 61},
                      SlideClaimCase{"WithTheFirstSideAhead", {{8, 1}, {1, 1}, {55, 3}}, 55},
                      SlideClaimCase{"WithSixFirstSidePieces",
                                     {{8, 1}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {12, 1}, {55, 3}, {62, 3}, {60, 3},
                                      {58, 3}, {56, 3}, {49, 3}},
                                     55}),
    [](const ::testing::TestParamInfo<SlideClaimCase>& info) { return info.param.name; });

// A local game started while hosting or joined: the connection ends and nobody can join it.
TEST_F(NetworkPlay, ALocalGameEndsHostingAndTheNetworkGameFlag) {
  host.Run("HostMPGame(1) StartGame()");
  ASSERT_TRUE(nettest::WaitFor([&] { return IsListening(port); }));
  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 2) StartGame()");
  EXPECT_EQ(0, host.Number("IsNetworkGame()"));
  EXPECT_EQ(CNetworkManager::STATE_IDLE, Network().GetState());
  EXPECT_FALSE(IsListening(port));
  EXPECT_FALSE(peer.socket.Connect(port, 0));
}

TEST_F(NetworkPlay, ALocalGameAfterJoiningEndsTheConnection) {
  JoinAndSetUp(0);
  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 1) StartGame()");
  EXPECT_EQ(0, host.Number("IsNetworkGame()"));
  EXPECT_TRUE(peer.socket.WaitClosed());
}

struct CancelCase {
  const char* name;
  bool join;
};

class WaitingScreenCancel : public NetworkPlay, public ::testing::WithParamInterface<CancelCase> {};

// The waiting screen's Cancel ends its game with EndGame: nobody has played, so nothing is
// recorded, and the hosting or joining ends.
TEST_P(WaitingScreenCancel, EndsTheNetworkAndRecordsNothing) {
  if (GetParam().join) {
    ASSERT_TRUE(peer.socket.Listen());
    Network().SetPort(peer.socket.Port());
    ASSERT_EQ(1, host.Number("JoinMPGame('127.0.0.1')"));
    ASSERT_TRUE(peer.socket.Accept());
  } else {
    host.Run("HostMPGame(0)");
    ASSERT_TRUE(nettest::WaitFor([&] { return IsListening(port); }));
  }
  host.Run("StartGame()");
  PumpFor(50);
  host.Run("EndGame(0)");
  EXPECT_EQ(0, host.Number("IsNetworkGame()"));
  EXPECT_EQ(CNetworkManager::STATE_IDLE, Network().GetState());
  EXPECT_TRUE(Client()->IsSettled());
  EXPECT_FALSE(Client()->IsRecorded());
  EXPECT_FALSE(std::filesystem::exists(host.Path("games.PDN")));
  if (GetParam().join) {
    EXPECT_TRUE(peer.socket.WaitClosed());
  } else {
    EXPECT_FALSE(IsListening(port));
  }
  // The next game is a game at this machine.
  EXPECT_EQ(CPlayer::kPerson, Settings().m_playerType[0]);
  EXPECT_EQ(CPlayer::kComputer, Settings().m_playerType[1]);
}

INSTANTIATE_TEST_SUITE_P(Ways, WaitingScreenCancel,
                         ::testing::Values(CancelCase{"Hosting", false}, CancelCase{"Joined", true}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(NetworkPlay, HostingThatCannotListenTellsTheWaitingScreen) {
  FakePeer squatter;
  ASSERT_TRUE(squatter.Listen());
  Network().SetPort(squatter.Port());
  host.Run("HostMPGame(1) StartGame()");
  ASSERT_TRUE(WaitToHear(117));
  EXPECT_TRUE(Client()->IsSettled());
  EXPECT_FALSE(std::filesystem::exists(host.Path("games.PDN")));
}

}  // namespace
}  // namespace nettest
