// The installed Network Game and Records screens and the network side of the game screen,
// headless, with a scripted peer on loopback: hosting and its Cancel, joining ("Connecting..."
// first, the join made at the next tick), the set-up into the game screen, chat both ways, the
// peer's draw offers declined and accepted, a lost connection; the records' list, charts and the
// removal of a player after asking.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Graphics/TextConsole.h"
#include "V9GUI/GUIItem.h"
#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "network/NetworkManager.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "support/ScriptedPeer.h"
#include "support/SteppedClock.h"
#include "support/TestSupport.h"

#include "InstalledScreens.h"
#include "NetworkGame.h"

namespace {

using nettest::Frame;
using nettest::Received;
using nettest::Text;
using nettest::U16;
using nettest::operator+;

class NetworkScreens : public screenstest::InstalledScreens {
 public:
  void SetUp() override {
    InstalledScreens::SetUp();
    // A twentieth of a second a frame: the game screen's timer runs and console lines stay.
    clock.emplace(0.05);
    host->App()->GetNetwork()->SetPort(port);
    Click("Title.OnEvent", "Title.ids.network");
    ASSERT_EQ("Network.OnEvent", Screen());
    Type("Network.ids.name + 1", "Ann");
  }

  void Type(const std::string& field, const std::string& text) {
    host->Run("ItemCommand(" + field + ", 'SetString', '" + text + "')");
  }
  std::string Waiting() { return host->String("Network.waiting or ''"); }
  CGameSettings& Settings() { return *host->App()->GetSettings(); }
  std::function<void()> Frames() {
    return [this] { host->Frame(); };
  }
  // Frames until the screen of that handler is current.
  bool AwaitScreen(const std::string& handler) {
    return nettest::WaitFor([&] {
      host->Frame();
      return Screen() == handler;
    });
  }
  bool ConsoleShows(const std::string& text) {
    for (const CTextConsoleLine& line : host->App()->GetConsole()->GetLines())
      if (line.text == text) return true;
    return false;
  }

  // Hosting as the first side; the peer joins and completes the set-up; the game screen comes.
  void HostAndEnterTheGame() { screenstest::HostForPeer(*this, peer, port); }

  std::optional<testsupport::SteppedClock> clock;
  int port = nettest::FreePort();
  nettest::ScriptedPeer peer;
};

TEST_F(NetworkScreens, HostingWaitsWithTheBusyDraughtsmenAndCancelEndsIt) {
  // The radio group as a click on the second box leaves it.
  host->Run("ItemCommand(Network.ids.first, 'Set', 0) ItemCommand(Network.ids.second, 'Set', 1)");
  Click("Network.OnEvent", "Network.ids.host");
  EXPECT_EQ("hosting", Waiting());
  EXPECT_EQ("You play second: waiting for a player.", Text("Network.ids.text"));
  // Texts are drawn over every image: the screen's own, under the dialog, are hidden while it is open.
  auto hidden = [&](const char* item) {
    GUIItem* found = GUIManager::CurrentScreen()->FindItem(uint32_t(host->Number(item)));
    return found && found->IsDisabled() && !found->IsShownWhenDisabled();
  };
  for (const char* item :
       {"Network.ids.first + 1", "Network.ids.captures + 1", "Network.ids.address + 1", "Network.ids.host"})
    EXPECT_TRUE(hidden(item)) << item;
  EXPECT_EQ(1, host->Number("IsNetworkGame()"));
  EXPECT_EQ(3, Settings().m_playerType[0]);  // the peer's seat
  ASSERT_TRUE(nettest::WaitFor([&] { return nettest::IsListening(port); }));
  const double sprite = host->Number("ItemCommand(Network.ids.busy, 'GetSpriteID')");
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return host->Number("ItemCommand(Network.ids.busy, 'GetSpriteID')") != sprite;
  }));
  // Nothing else on the screen answers while it waits; Cancel does.
  Click("Network.OnEvent", "Network.ids.back");
  EXPECT_EQ("Network.OnEvent", Screen());
  Click("Network.OnEvent", "Network.ids.cancel");
  EXPECT_EQ("", Waiting());
  EXPECT_FALSE(hidden("Network.ids.first + 1"));
  EXPECT_FALSE(hidden("Network.ids.host"));
  EXPECT_EQ(0, host->Number("IsNetworkGame()"));
  EXPECT_FALSE(nettest::IsListening(port));
  EXPECT_FALSE(std::filesystem::exists(host->Path("games.PDN")));
  Key("Network.OnEvent", 27);
  EXPECT_EQ("Title.OnEvent", Screen());
}

// One side at a time: the first when the screen is new, the one chosen last when it comes again.
TEST_F(NetworkScreens, OneSideIsChosenAtATime) {
  EXPECT_TRUE(Checked("Network.ids.first"));
  EXPECT_FALSE(Checked("Network.ids.second"));
  Press("Network.ids.second");
  EXPECT_FALSE(Checked("Network.ids.first"));
  EXPECT_TRUE(Checked("Network.ids.second"));
  Key("Network.OnEvent", 27);
  Click("Title.OnEvent", "Title.ids.network");
  EXPECT_FALSE(Checked("Network.ids.first"));
  EXPECT_TRUE(Checked("Network.ids.second"));
}

TEST_F(NetworkScreens, HostingNeedsANameFirst) {
  Type("Network.ids.name + 1", "");
  Click("Network.OnEvent", "Network.ids.host");
  EXPECT_EQ("", Waiting());
  EXPECT_EQ("Type your name first.", Text("Network.ids.note"));
  EXPECT_EQ(0, host->Number("IsNetworkGame()"));
}

TEST_F(NetworkScreens, JoiningShowsConnectingFirstAndJoinsAtTheNextTick) {
  ASSERT_TRUE(peer.socket.Listen());
  host->App()->GetNetwork()->SetPort(peer.socket.Port());
  Type("Network.ids.address + 1", "127.0.0.1");
  host->Run("Network.OnEvent(Network.ids.join, 0, 0, 0, 0, 0)");
  // Shown before the join, which waits for its answer at the next tick.
  EXPECT_EQ("Connecting to 127.0.0.1...", Text("Network.ids.text"));
  EXPECT_EQ(0, host->Number("IsNetworkGame()"));
  EXPECT_EQ("127.0.0.1", Settings().GetIPAddress());
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return Waiting() == "joined";
  }));
  ASSERT_TRUE(peer.socket.Accept());
  ASSERT_TRUE(peer.WaitFor(NET_HELLO, Frames()));
  ASSERT_TRUE(peer.Send(Frame(NET_SETUP, U16(1) + nettest::Text("MustJump") + nettest::Text("Bob") + U16(5))));
  ASSERT_TRUE(AwaitScreen("Game.OnEvent"));
  EXPECT_EQ(1, host->Number("GetPlayerType(1)"));
  EXPECT_EQ("Their move", Text("Game.ids.states[1]"));
  EXPECT_EQ("Opponent", Text("Game.ids.names[1]"));
}

TEST_F(NetworkScreens, JoiningNobodySaysSo) {
  Type("Network.ids.address + 1", "127.0.0.1");
  host->Run("Network.OnEvent(Network.ids.address + 1, 9, 0, 0, 0, 0)");  // Enter in the field
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return Waiting() == "";
  }));
  EXPECT_EQ("Nobody answered at 127.0.0.1.", Text("Network.ids.note"));
  EXPECT_EQ(0, host->Number("IsNetworkGame()"));
}

TEST_F(NetworkScreens, TheGameScreenChatsAndAnswersTheOpponentsDrawOffers) {
  HostAndEnterTheGame();
  EXPECT_EQ("Your move", Text("Game.ids.states[1]"));
  // The chat field: a click gives it the keys, Enter sends the line with the player's name.
  host->Run("Game.OnEvent(Game.ids.chat + 1, 3, 0, 0, 0, 0)");
  Type("Game.ids.chat + 1", "hello there");
  host->Run("Game.OnEvent(Game.ids.chat + 1, 9, 0, 0, 0, 0)");
  Received chat;
  ASSERT_TRUE(peer.WaitFor(NET_CHAT, Frames(), &chat));
  EXPECT_EQ("Ann: hello there", chat.String());
  EXPECT_EQ("", Text("Game.ids.chat + 1"));
  ASSERT_TRUE(peer.Send(nettest::ChatFrame("Bob: hi", 10, 200, 200, 255, 255)));
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return ConsoleShows("Bob: hi");
  }));

  // The opponent's offer, declined from the dialog.
  ASSERT_TRUE(peer.Send(Frame(NET_OFFERDRAW)));
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return host->String("Game.dialog or ''") == "offer";
  }));
  Click("Game.OnEvent", "Game.ids.decline");
  ASSERT_TRUE(peer.WaitFor(NET_DECLINEDRAW, Frames()));
  EXPECT_EQ("", host->String("Game.dialog or ''"));
  // And accepted: the draw is told to the opponent, recorded, and Game over says so.
  ASSERT_TRUE(peer.Send(Frame(NET_OFFERDRAW)));
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return host->String("Game.dialog or ''") == "offer";
  }));
  Click("Game.OnEvent", "Game.ids.accept");
  ASSERT_TRUE(peer.WaitFor(NET_ACCEPTDRAW, Frames()));
  Received over;
  ASSERT_TRUE(peer.WaitFor(NET_GAMEOVER, Frames(), &over));
  EXPECT_EQ(0, over.Square());
  ASSERT_TRUE(AwaitScreen("GameOver.OnEvent"));
  EXPECT_EQ("Drawn game", Text("GameOver.ids.heading"));
  EXPECT_EQ("[Black \"Network Bob\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n1/2-1/2\n\n",
            testsupport::ReadFile(host->Path("games.PDN")));
}

TEST_F(NetworkScreens, OurOfferGoesToTheOpponentOnceUntilAnswered) {
  HostAndEnterTheGame();
  Click("Game.OnEvent", "Game.ids.draw");
  Click("Game.OnEvent", "Game.ids.draw");
  ASSERT_TRUE(peer.WaitFor(NET_OFFERDRAW, Frames()));
  for (int i = 0; i < 20; ++i) host->Frame();
  for (Received& message :
       peer.TakeSent([&](const std::string& line) { host->Run("AddChatMessage('" + line + "')"); }, Frames()))
    EXPECT_NE(uint32_t(NET_OFFERDRAW), message.type);
  ASSERT_TRUE(peer.Send(Frame(NET_DECLINEDRAW)));
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return ConsoleShows("Your opponent declines the draw.");
  }));
  Click("Game.OnEvent", "Game.ids.draw");
  ASSERT_TRUE(peer.WaitFor(NET_OFFERDRAW, Frames()));
  ASSERT_TRUE(peer.Send(Frame(NET_ACCEPTDRAW)));
  ASSERT_TRUE(AwaitScreen("GameOver.OnEvent"));
  EXPECT_EQ("Drawn game", Text("GameOver.ids.heading"));
}

TEST_F(NetworkScreens, ALostConnectionTellsThePlayerAndLeadsBackToTheMenu) {
  HostAndEnterTheGame();
  peer.socket.CloseConnection();
  ASSERT_TRUE(nettest::WaitFor([&] {
    host->Frame();
    return host->String("Game.dialog or ''") == "lost";
  }));
  EXPECT_EQ("Connection lost", Text("Game.ids.heading"));
  Click("Game.OnEvent", "Game.ids.leave");
  EXPECT_EQ("Title.OnEvent", Screen());
  EXPECT_FALSE(std::filesystem::exists(host->Path("games.PDN")));
}

class RecordsScreen : public screenstest::InstalledScreens {
 public:
  void SetUp() override {
    InstalledScreens::SetUp();
    CScores& scores = *GetScores();
    // Ann: two wins and a loss at level 1, a draw at level 3; Bob: nothing yet.
    scores.AddResultVsComputer("Ann", 1, 1);
    scores.AddResultVsComputer("Ann", 1, 1);
    scores.AddResultVsComputer("Ann", -1, 1);
    scores.AddResultVsComputer("Ann", 0, 3);
    scores.SetArcadeScore("Ann", 420);
    scores.GetAvatar("Bob");
    scores.Save();
    Click("Title.OnEvent", "Title.ids.records");
    ASSERT_EQ("Records.OnEvent", Screen());
  }
  double Data(const std::string& chart, int entry) {
    return host->Number("ItemCommand(Records.ids." + chart + ", 'GetData', " + std::to_string(entry) + ") or -1");
  }
  void Select(int row) {
    host->Run("ItemCommand(Records.ids.list, 'SetSelectedIndex', " + std::to_string(row) +
              ") Records.OnEvent(Records.ids.list, 2, 0, 0, 0, 0)");
  }
};

TEST_F(RecordsScreen, ShowsEachPlayersResultsByLevelAndInAll) {
  EXPECT_EQ("Ann", host->String("ItemCommand(Records.ids.list, 'GetSelectedString')"));
  EXPECT_EQ("Ann", Text("Records.ids.name"));
  EXPECT_EQ("Best arcade score: 420", Text("Records.ids.score"));
  // Three bars a level: wins, losses, draws.
  const struct {
    int entry;
    double value;
  } bars[] = {{1, 2}, {2, 1}, {3, 0}, {7, 0}, {8, 0}, {9, 1}, {30, 0}};
  for (const auto& bar : bars) {
    SCOPED_TRACE(bar.entry);
    EXPECT_EQ(bar.value, Data("bars", bar.entry));
  }
  EXPECT_EQ("3", host->String("ItemCommand(Records.ids.bars, 'GetLabel', 8)"));
  EXPECT_EQ(2, Data("pie", 1));
  EXPECT_EQ(1, Data("pie", 2));
  EXPECT_EQ(1, Data("pie", 3));
  EXPECT_EQ("", Text("Records.ids.empty"));

  Select(1);
  EXPECT_EQ("Bob", Text("Records.ids.name"));
  EXPECT_EQ(0, Data("bars", 1));
  EXPECT_EQ(-1, Data("pie", 1));  // no slice for what never happened
  EXPECT_EQ("No games against the computer yet.", Text("Records.ids.empty"));
}

TEST_F(RecordsScreen, RemovesAPlayerOnlyAfterAskingAndSavesTheRecords) {
  Select(1);
  Click("Records.OnEvent", "Records.ids.remove");
  EXPECT_EQ("Remove Bob and their records?", Text("Records.ids.text"));
  Click("Records.OnEvent", "Records.ids.no");
  EXPECT_EQ(2, host->Number("GetNumberOfPlayers()"));
  Click("Records.OnEvent", "Records.ids.remove");
  Click("Records.OnEvent", "Records.ids.yes");
  EXPECT_EQ(1, host->Number("GetNumberOfPlayers()"));
  EXPECT_EQ("Ann", Text("Records.ids.name"));
  // Saved: a fresh load of the file knows only Ann.
  const std::string saved = testsupport::ReadFile(host->Path("scores.dat"));
  EXPECT_NE(std::string::npos, saved.find("Ann"));
  EXPECT_EQ(std::string::npos, saved.find("Bob"));
  Key("Records.OnEvent", 27);
  EXPECT_EQ("Title.OnEvent", Screen());
}

}  // namespace
