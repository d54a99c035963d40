// One real game program (the application, its client and the Lua functions, headless) against a
// scripted peer on loopback: the peer speaks the frame format through a raw socket and keeps its
// own board, so it can play the other side honestly or lie. The application's screen answers
// the game's end as the game screen does (EndGame on 102, 103 and an accepted draw, within the
// event) and records every event.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "Graphics/TextConsole.h"
#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "network/NetworkManager.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "support/AppTestHost.h"
#include "support/ScriptedPeer.h"
#include "support/SteppedClock.h"
#include "support/TestSupport.h"

#include "GameTestScene.h"

namespace nettest {

// Frames take no time while it lives: console lines stay put (and moves stand still).
struct StoppedClock : testsupport::SteppedClock {
  StoppedClock() : SteppedClock(0) {}
};

// The game screen's answers: the end of the game recorded at once, and a draw offer answered by
// answerOffer when a test sets it.
inline const char kNetworkScreen[] =
    "SetCoordTrans(800, 600)\n"
    "function OnGame(id, event, a, b, c, d)\n"
    "  OnEvent(id, event, a, b, c, d)\n"
    "  if event == 102 then if id == 1 then EndGame(-1) else EndGame(1) end end\n"
    "  if event == 103 or event == 115 then EndGame(0) end\n"
    "  if event == 114 and answerOffer then answerOffer() end\n"
    "end\n"
    "SetEventHandler('OnGame')\n";

class NetworkPlay : public ::testing::Test {
 protected:
  // Each frame takes this long whatever it really takes: a move plays out in a few frames and a
  // console line stays for ten frames a second of its time.
  static constexpr double kFrameSeconds = 0.1;
  // The set-up time of the tests of it (ShortSetUpTime); the others keep the game's own, which
  // no set-up on a loaded machine comes near.
  static constexpr int kSetupMs = 1000;

  void SetUp() override {
    ASSERT_TRUE(host.Start(kNetworkScreen));
    gametest::WriteScene(host);
    host.Run("SetPlayerName('" + playerName + "') SetPlayerAvatar(" + std::to_string(playerAvatar) + ")");
    Network().SetPort(port);
  }

  // For the next Host: a joiner that has not completed the set-up within kSetupMs is dropped.
  void ShortSetUpTime() {
    CNetworkManager::Timeouts timeouts;
    timeouts.setupMs = kSetupMs;
    Network().SetTimeouts(timeouts);
  }

  CCheckersApp& App() { return *host.App(); }
  CCheckersClient* Client() { return App().GetClient(); }
  CRulesEngine& Engine() { return *App().GetEngine(); }
  CGameSettings& Settings() { return *App().GetSettings(); }
  CNetworkManager& Network() { return *App().GetNetwork(); }
  void Pump() {
    host.Frame();
    usleep(500);
  }
  std::function<void()> Pumping() {
    return [this] { Pump(); };
  }

  // Frames until condition holds; what names what the test waited for when it never came.
  ::testing::AssertionResult PumpUntil(const std::function<bool()>& condition, const std::string& what) {
    if (nettest::WaitFor([&] {
          Pump();
          Listen();
          return condition();
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "waited " << kPatienceMs / 1000 << " s for " << what;
  }
  // Frames for a while, and a few however slow they are, for what must not happen: then proved
  // to have had its chance by what came behind it (Handled, TakeSent).
  void PumpFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (int frames = 0; frames < 5 || Clock::now() < end; ++frames) Pump();
  }
  // Frames until every move has been played out; the first lets the events of a move just made
  // start it.
  void Settle() {
    for (int i = 0; i < 20000; ++i) {
      Pump();
      CCheckersClient* client = Client();
      if (!client || (!client->GetMovingPiece() && !client->GetQueuedMoveCount())) return;
    }
    ADD_FAILURE() << "the moves were not played out";
  }

  // The events the screen heard with code, as "id,code,0,0,0,0", in order.
  std::vector<std::string> Heard(int code) {
    std::vector<std::string> out;
    for (const std::string& event : events)
      if (event.find("," + std::to_string(code) + ",") != std::string::npos) out.push_back(event);
    return out;
  }
  void Listen() {
    for (const std::string& event : host.TakeEvents()) events.push_back(event);
  }
  // Frames until the screen has heard code.
  ::testing::AssertionResult WaitToHear(int code) {
    return PumpUntil([&] { return !Heard(code).empty(); }, "event " + std::to_string(code));
  }
  bool ConsoleShows(const std::string& text) {
    for (const CTextConsoleLine& line : App().GetConsole()->GetLines())
      if (line.text == text) return true;
    return false;
  }

  // What the peer sent so far has been handled, and the screen has heard its events: a chat line
  // sent behind it has reached the console (messages are handled in order, and their events
  // reach the screen at the next frame). After the set-up only, when chat is taken.
  void Handled() {
    const std::string ping = "ping " + std::to_string(++m_pings);
    ASSERT_TRUE(peer.Send(ChatFrame(ping, 1, 1, 1, 1, 1)));
    ASSERT_TRUE(PumpUntil([&] { return ConsoleShows(ping); }, "the chat line \"" + ping + "\""));
    Pump();
    Listen();
  }
  // Everything the application has sent the peer so far.
  std::vector<Received> TakeSent() {
    return peer.TakeSent([&](const std::string& line) { host.Run("AddChatMessage('" + line + "')"); }, Pumping());
  }

  // The application hosts and plays appSeat; the peer joins, greets, answers the set-up.
  void HostAndSetUp(int appSeat, const std::string& peerName = "Bob", uint16_t peerAvatar = 7,
                    ScriptedPeer* joiner = nullptr) {
    ScriptedPeer& peer = joiner ? *joiner : this->peer;
    host.Run(std::string("HostMPGame(") + (appSeat == 0 ? "1" : "0") + ") StartGame()");
    ASSERT_TRUE(peer.socket.Connect(port));
    ASSERT_TRUE(peer.Send(Frame(NET_HELLO)));
    Received setup;
    ASSERT_TRUE(peer.WaitFor(NET_SETUP, Pumping(), &setup));
    setupSeat = setup.Index();
    setupRule = setup.String();
    setupName = setup.String();
    setupAvatar = setup.Index();
    ASSERT_TRUE(peer.Send(Frame(NET_SETUPREPLY, Text(peerName) + U16(peerAvatar))));
    ASSERT_TRUE(WaitToHear(108));
  }

  // The application joins the peer, which hosts and gives it appSeat.
  void JoinAndSetUp(int appSeat, const std::string& rule = "MustJump", const std::string& peerName = "Bob",
                    uint16_t peerAvatar = 7) {
    ASSERT_TRUE(peer.socket.Listen());
    Network().SetPort(peer.socket.Port());
    ASSERT_EQ(1, host.Number("JoinMPGame('127.0.0.1')"));
    ASSERT_TRUE(peer.socket.Accept());
    host.Run("StartGame()");
    ASSERT_TRUE(peer.WaitFor(NET_HELLO, Pumping()));
    ASSERT_TRUE(peer.Send(
        Frame(NET_SETUP, U16(uint16_t(appSeat)) + Text(rule) + Text(peerName) + U16(peerAvatar))));
    Received reply;
    ASSERT_TRUE(peer.WaitFor(NET_SETUPREPLY, Pumping(), &reply));
    setupName = reply.String();
    setupAvatar = reply.Index();
    ASSERT_TRUE(WaitToHear(108));
  }

  // A move of the person at the application, as the input state machine makes it, and the
  // peer's check that each step came over the wire as made.
  void LocalMove(int seat, const ScriptedPeer::Ply& ply) {
    Settle();
    for (const ScriptedPeer::Hop& hop : ply) {
      bool accepted = false;
      delete Client()->GetPlayer(seat)->MakeMove(int8_t(hop.from), int8_t(hop.to), &accepted);
      ASSERT_TRUE(accepted) << hop.from << "-" << hop.to;
      Received move;
      ASSERT_TRUE(peer.WaitFor(NET_MOVE, Pumping(), &move));
      EXPECT_EQ(seat, move.Index());
      EXPECT_EQ(hop.from, move.Square());
      EXPECT_EQ(hop.to, move.Square());
      delete peer.engine.MakeMove(int8_t(hop.from), int8_t(hop.to));
    }
  }
  // The peer's move, and the application's board once it has taken it.
  void PeerMove(int seat, const ScriptedPeer::Ply& ply, ScriptedPeer* other = nullptr) {
    ScriptedPeer& peer = other ? *other : this->peer;
    peer.Play(seat, ply);
    ASSERT_TRUE(PumpUntil([&] { return ScriptedPeer::Board(Engine()) == ScriptedPeer::Board(peer.engine); },
                          "the peer's move on the board"));
    Settle();
  }

  std::string Records() const { return testsupport::ReadFile(host.Path("games.PDN")); }
  size_t RecordCount() const {
    size_t count = 0;
    const std::string records = Records();
    for (size_t at = records.find("[Result "); at != std::string::npos; at = records.find("[Result ", at + 1)) ++count;
    return count;
  }

  testsupport::SteppedClock frameClock{kFrameSeconds};
  // The person at the application.
  std::string playerName = "Ann";
  int playerAvatar = 3;
  testsupport::AppTestHost host;
  int port = FreePort();
  ScriptedPeer peer;
  std::vector<std::string> events;
  // What the set-up message told the peer.
  int setupSeat = -1;
  std::string setupRule, setupName;
  int setupAvatar = -1;

 private:
  int m_pings = 0;
};

}  // namespace nettest
