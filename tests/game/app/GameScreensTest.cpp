// The installed screens of a game, headless: Play the Computer and Two Players set the game up
// and start it, the game screen shows the players and whose move it is and ends the game (by the
// rules, by a resignation, by a draw agreed at the board), and Game over tells the result,
// unlocks the next level and plays again. The controls are pressed as the GUI presses them,
// through the screen's handler with the item's id.
#include <gtest/gtest.h>

#include <string>

#include "app/CheckersApp.h"
#include "client/CheckersClient.h"
#include "client/GameObject.h"
#include "client/Piece.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/RulesEngine.h"
#include "support/AppTestHost.h"
#include "support/TestSupport.h"

#include "InstalledScreens.h"

namespace {

using screenstest::InstalledScreens;

class GameScreens : public InstalledScreens {
 public:
  // A name typed into the field and confirmed with Enter.
  void Type(const std::string& handler, const std::string& field, const std::string& name) {
    host->Run("ItemCommand(" + field + ", 'SetString', '" + name + "') " + handler + "(" + field + ", 9, 0, 0, 0, 0)");
  }
  std::string Text(const std::string& item) { return host->String("ItemCommand(" + item + ", 'GetString')"); }
  CGameSettings& Settings() { return *host->App()->GetSettings(); }
  CCheckersClient* Client() { return host->App()->GetClient(); }

  // Frames until the screen of that handler is current (the game screen waits for the last move).
  void AwaitScreen(const std::string& handler) {
    for (int i = 0; i < 400 && Screen() != handler; ++i) ASSERT_TRUE(host->Frame());
    ASSERT_EQ(handler, Screen());
  }

  // The game's end as the engine tells it: the losing side, 1 the first.
  void Lose(int32_t side) {
    auto* over = new CMessage;
    over->SetType(EC_GAMEOVER);
    over->Write(&side, 4, TAG_INT);
    CCheckersClient::PostEvent(over);
    ASSERT_TRUE(host->Frame());
  }

  std::string Records() const { return testsupport::ReadFile(host->Path("games.PDN")); }

  // Against the computer at that level from the title, as Ann.
  void StartAgainstTheComputer(int level) {
    host->Run("SetUnlockLevel(" + std::to_string(level) + ") SetDifficultyLevel(" + std::to_string(level) + ", 1)");
    Click("Title.OnEvent", "Title.ids.computer");
    Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", "Ann");
    Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
    ASSERT_EQ("Game.OnEvent", Screen());
  }
};

TEST_F(GameScreens, PlayTheComputerSetsTheGameUpAndStartsIt) {
  host->Run("SetUnlockLevel(4) SetJumpRequiredWhenPossible(1)");
  Click("Title.OnEvent", "Title.ids.computer");
  ASSERT_EQ("PlayComputer.OnEvent", Screen());
  // Without a name nothing starts.
  Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
  EXPECT_EQ("PlayComputer.OnEvent", Screen());
  EXPECT_EQ(nullptr, Client());
  EXPECT_EQ("Type your name first.", Text("PlayComputer.ids.note"));

  Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", "  Ann ");
  EXPECT_EQ("Ann", Settings().GetPlayerName());
  for (int i = 0; i < 2; ++i) Click("PlayComputer.OnEvent", "PlayComputer.ids.avatar + 2");
  for (int i = 0; i < 5; ++i) Click("PlayComputer.OnEvent", "PlayComputer.ids.harder");  // held at level 4
  EXPECT_EQ("Level 4: the computer plays as a club player.", Text("PlayComputer.ids.level"));
  host->Run("ItemCommand(PlayComputer.ids.captures, 'Set', 0)");
  Click("PlayComputer.OnEvent", "PlayComputer.ids.captures");
  EXPECT_EQ(0, Settings().m_mustJump);
  Click("PlayComputer.OnEvent", "PlayComputer.ids.start");

  EXPECT_EQ("Game.OnEvent", Screen());
  ASSERT_NE(nullptr, Client());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(0)->type);
  EXPECT_EQ(CPlayer::kComputer, Client()->GetPlayer(1)->type);
  EXPECT_EQ(4, Settings().m_diffLevel[1]);
  EXPECT_EQ(3, GetScores()->GetAvatar("Ann"));
  EXPECT_EQ("Standard.LUA", Settings().GetEnvScript());
  EXPECT_EQ("StandardPieces.LUA", Settings().GetPieceScript());
  EXPECT_EQ("Ann", Text("Game.ids.names[1]"));
  EXPECT_EQ("Computer", Text("Game.ids.names[2]"));
  EXPECT_EQ("Your move", Text("Game.ids.states[1]"));
  EXPECT_EQ("", Text("Game.ids.states[2]"));
}

// Each scene of the list builds the whole board: 64 squares, 24 capture spots, the six markers,
// lights and scenery, and pieces with their models.
TEST_F(GameScreens, EachInstalledSceneBuildsTheWholeBoard) {
  Click("Title.OnEvent", "Title.ids.computer");
  Type("PlayComputer.OnEvent", "PlayComputer.ids.name + 1", "Ann");
  const struct {
    int row;
    const char* name;
    const char* script;
  } scenes[] = {{0, "Library", "Room.LUA"}, {1, "Garden", "Standard.LUA"}};
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.name);
    host->Run("ItemCommand(PlayComputer.ids.scenes + 3, 'SetSelectedIndex', " + std::to_string(scene.row) +
              ") PlayComputer.OnEvent(PlayComputer.ids.scenes + 3, 2, 0, 0, 0, 0)");
    EXPECT_EQ(scene.name, host->String("ItemCommand(PlayComputer.ids.scenes + 3, 'GetSelectedString')"));
    Click("PlayComputer.OnEvent", "PlayComputer.ids.start");
    ASSERT_EQ("Game.OnEvent", Screen());
    EXPECT_EQ(scene.script, Settings().GetEnvScript());
    ASSERT_TRUE(host->Frame());
    CCheckersClient& client = *Client();
    for (int i = 0; i < CCheckersClient::kSquareCount; ++i) EXPECT_EQ(0.5f, client.GetSquare(i).halfSize) << i;
    for (int type : {0, 2})
      for (int i = 0; i < 12; ++i) EXPECT_TRUE(client.GetReserveRecord(type * 8 + i).IsReserve()) << type << " " << i;
    for (int marker = 0; marker < CCheckersClient::MARKER_COUNT; ++marker) {
      ASSERT_NE(nullptr, client.GetMarker(CCheckersClient::Marker(marker))) << marker;
      EXPECT_NE(nullptr, client.GetMarker(CCheckersClient::Marker(marker))->GetModel()) << marker;
    }
    EXPECT_GE(client.GetLights().size(), 3u);
    EXPECT_NE(nullptr, client.GetSkyDome());
    EXPECT_NE(nullptr, client.GetGroundPlane());
    for (const auto& object : client.GetSceneObjects()) EXPECT_NE(nullptr, object->GetModel());
    ASSERT_EQ(24u, client.GetPieces().size());
    for (const auto& piece : client.GetPieces()) EXPECT_NE(nullptr, piece->GetModel());
    host->Run("RunGUI('PlayComputer.lua')");
  }
}

TEST_F(GameScreens, TwoPlayersNeedTwoNamesAndPlayAtThisMachine) {
  Click("Title.OnEvent", "Title.ids.players");
  ASSERT_EQ("TwoPlayers.OnEvent", Screen());
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.firstName + 1", "Ann");
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", "Ann");
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  EXPECT_EQ("The two players need names of their own.", Text("TwoPlayers.ids.note"));
  EXPECT_EQ(nullptr, Client());
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", "Bob");
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.secondAvatar");  // the ring turns back, to the last avatar
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  ASSERT_EQ("Game.OnEvent", Screen());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(1)->type);
  EXPECT_EQ("Bob", Settings().GetHotseatName());
  EXPECT_EQ(10, GetScores()->GetAvatar("Bob"));
  EXPECT_EQ("Bob", Text("Game.ids.names[2]"));
  EXPECT_EQ("To move", Text("Game.ids.states[1]"));
}

// A win against the computer at the unlocked level: recorded once, the next level unlocked.
TEST_F(GameScreens, AWinIsRecordedAndUnlocksTheNextLevel) {
  StartAgainstTheComputer(1);
  Lose(0);  // the second side, the computer's
  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1-0\n\n", Records());
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("You win!", Text("GameOver.ids.heading"));
  EXPECT_EQ("At level 1: 1 win, 0 losses, 0 draws.", Text("GameOver.ids.lines[1]"));
  EXPECT_EQ("Level 2 is unlocked.", Text("GameOver.ids.lines[2]"));
  EXPECT_EQ(2, Settings().m_unlockLevel);
}

TEST_F(GameScreens, AResignationFromThePauseMenuIsALoss) {
  StartAgainstTheComputer(2);
  Click("Game.OnEvent", "Game.ids.menu");
  Click("Game.OnEvent", "Game.ids.resign");
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("The computer wins", Text("GameOver.ids.heading"));
  EXPECT_EQ("At level 2: 0 wins, 1 loss, 0 draws.", Text("GameOver.ids.lines[1]"));
  EXPECT_EQ(2, Settings().m_unlockLevel);  // no unlock after a loss
  EXPECT_EQ("[Black \"AI Level 2\"]\n[White \"Ann\"]\n[Result \"0-1\"]\n0-1\n\n", Records());
  // Play again: the same game once more.
  Click("GameOver.OnEvent", "GameOver.ids.again");
  EXPECT_EQ("Game.OnEvent", Screen());
  EXPECT_FALSE(Client()->IsGameOver());
  EXPECT_EQ(CPlayer::kComputer, Client()->GetPlayer(1)->type);
}

TEST_F(GameScreens, TheComputerTakesADrawOnlyWhereThePositionIsOne) {
  StartAgainstTheComputer(1);
  Click("Game.OnEvent", "Game.ids.draw");
  EXPECT_FALSE(Client()->IsGameOver()) << "the start position is no draw";
  EXPECT_EQ("Game.OnEvent", Screen());
  // Two kings against one: the computer agrees.
  host->Run("ClearBoard() PlacePiece(1, 0, 3) PlacePiece(6, 7, 1) PlacePiece(4, 7, 1)");
  ASSERT_TRUE(host->Frame());
  Click("Game.OnEvent", "Game.ids.draw");
  EXPECT_TRUE(Client()->IsGameOver());
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("Drawn game", Text("GameOver.ids.heading"));
}

TEST_F(GameScreens, TwoPlayersAgreeADrawAndPlayAgainAtTheMachine) {
  Click("Title.OnEvent", "Title.ids.players");
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.firstName + 1", "Ann");
  Type("TwoPlayers.OnEvent", "TwoPlayers.ids.secondName + 1", "Bob");
  Click("TwoPlayers.OnEvent", "TwoPlayers.ids.start");
  Click("Game.OnEvent", "Game.ids.draw");
  EXPECT_EQ("Bob, Ann offers a draw.", Text("Game.ids.text"));
  Click("Game.OnEvent", "Game.ids.decline");
  EXPECT_FALSE(Client()->IsGameOver());
  Click("Game.OnEvent", "Game.ids.draw");
  Click("Game.OnEvent", "Game.ids.accept");
  AwaitScreen("GameOver.OnEvent");
  EXPECT_EQ("Drawn game", Text("GameOver.ids.heading"));
  EXPECT_EQ("[Black \"Bob\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n1/2-1/2\n\n", Records());
  Click("GameOver.OnEvent", "GameOver.ids.again");
  ASSERT_EQ("Game.OnEvent", Screen());
  EXPECT_EQ(CPlayer::kPerson, Client()->GetPlayer(1)->type) << "the second person again, not the computer";
}

TEST_F(GameScreens, TheMainMenuFromAGameResignsIt) {
  StartAgainstTheComputer(1);
  host->Run("Game.OnEvent(27, 4, 0, 0, 0, 0)");  // Escape opens the pause menu
  EXPECT_EQ("pause", host->String("Game.dialog"));
  Click("Game.OnEvent", "Game.ids.leave");
  EXPECT_EQ("Title.OnEvent", Screen());
  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"0-1\"]\n0-1\n\n", Records());
}

}  // namespace
