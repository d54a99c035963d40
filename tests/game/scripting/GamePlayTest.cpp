// The game's Lua functions that need a game in progress, and whole games started, ended and
// recorded through them as the screens do it: the players' types, avatars and arcade scores, the
// board set up by a script, a new game asked for by the handler of the old one's end or by a
// scene script, a game ended twice, a resignation while the computer thinks, and one game played
// with the mouse to its end with "games.PDN" and "scores.dat" checked byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Graphics/D3DCamera.h"
#include "Graphics/ICamera.h"
#include "app/CheckersApp.h"
#include "app/OrbitCamera.h"
#include "client/CheckersClient.h"
#include "players/Player.h"
#include "records/GameSettings.h"
#include "records/Scores.h"
#include "rules/CMessage.h"
#include "rules/RulesEngine.h"
#include "support/AppTestHost.h"
#include "support/TestSupport.h"

#include "GameTestScene.h"

namespace {

using testsupport::AppTestHost;
using testsupport::MouseButtonEvent;
using testsupport::MouseMotionEvent;

const char kJoin[] =
    "function Join(...)\n"
    "  local out = ''\n"
    "  for i = 1, select('#', ...) do out = out .. (i > 1 and ' ' or '') .. tostring(select(i, ...)) end\n"
    "  return out\n"
    "end\n";

// The screens' answer to the end of a game: 102 with the losing side, 103 a draw.
const char kGameScreen[] =
    "SetCoordTrans(800, 600)\n"
    "function OnGame(id, event, a, b, c, d)\n"
    "  OnEvent(id, event, a, b, c, d)\n"
    "  if event == 102 then if id == 1 then EndGame(-1) else EndGame(1) end end\n"
    "  if event == 103 then EndGame(0) end\n"
    "  if (event == 102 or event == 103) and playAgain then StartGame() end\n"
    "end\n"
    "SetEventHandler('OnGame')\n";

struct Call {
  const char* code;
  std::string results;
  std::function<void(CCheckersApp&)> effect = nullptr;
};

class GamePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Start(std::string(kJoin) + kGameScreen));
    gametest::WriteScene(host);
    host.Run("SetPlayerName('Ann') SetHotseatName('Bob')");
  }

  void RunCalls(const std::vector<Call>& calls) {
    for (const Call& c : calls) {
      SCOPED_TRACE(c.code);
      EXPECT_EQ(c.results, host.String(std::string("Join(") + c.code + ")"));
      if (c.effect) c.effect(*host.App());
    }
  }

  CCheckersApp& App() { return *host.App(); }
  CCheckersClient* Client() { return App().GetClient(); }
  CRulesEngine& Engine() { return *App().GetEngine(); }
  CGameSettings& Settings() { return *App().GetSettings(); }

  // A new game of these seats, at the computer's level 1.
  void StartGame(int first, int second) {
    host.Run("SetPlayerType(0, " + std::to_string(first) + ") SetPlayerType(1, " + std::to_string(second) +
             ") SetDifficultyLevel(1, 1) StartGame()");
    ASSERT_NE(nullptr, Client());
    host.Frame();
  }

  // Frames until nothing moves, no move waits and the computer does not think.
  void Settle() {
    for (int i = 0; i < 10000; ++i) {
      host.Frame();
      CCheckersClient* client = Client();
      if (client && !client->GetMovingPiece() && !client->GetQueuedMoveCount() && !Engine().IsThinking()) return;
      usleep(1000);
    }
    ADD_FAILURE() << "the game did not settle";
  }

  // The pixel the view camera shows the square's centre at.
  void SquarePixel(int row, int column, int* x, int* y) {
    ICamera* camera = App().GetViewCamera();
    Matrix4 view;
    camera->GetViewMatrix(&view);
    Matrix4 viewProjection;
    MatrixMultiply(&view, &D3DCamera::GetLastProjection(), &viewProjection);
    const Vector3 p = Client()->GetSquare(row * 8 + column).position;
    const float* m = &viewProjection.m[0][0];
    const float cx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float cy = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float cw = p.x * m[3] + p.y * m[7] + p.z * m[11] + m[15];
    Viewport viewport;
    camera->GetViewport(&viewport);
    *x = int(float(viewport.x) + float(viewport.width) * (cx / cw + 1.0f) / 2.0f);
    *y = int(float(viewport.y) + float(viewport.height) * (1.0f - cy / cw) / 2.0f);
  }

  // A press and a release over the square, as the window sends them.
  void Click(int row, int column) { Drag(row, column, row, column); }

  // The mouse moved onto the square, pressed and let go there, all between two frames (a
  // touchpad's tap, or any quick click during a slow frame).
  void Tap(int row, int column) {
    int x = 0, y = 0;
    SquarePixel(row, column, &x, &y);
    host.Push(MouseMotionEvent(x, y));
    host.Push(MouseButtonEvent(SDL_BUTTON_LEFT, true, x, y));
    host.Push(MouseButtonEvent(SDL_BUTTON_LEFT, false, x, y));
    host.Frame();
    host.Frame();
  }

  // Pressed over one square, carried to the other with the button held and let go there.
  void Drag(int fromRow, int fromColumn, int toRow, int toColumn) {
    int x = 0, y = 0;
    SquarePixel(fromRow, fromColumn, &x, &y);
    host.Push(MouseMotionEvent(x, y));
    host.Frame();
    host.Push(MouseButtonEvent(SDL_BUTTON_LEFT, true, x, y));
    host.Frame();
    SquarePixel(toRow, toColumn, &x, &y);
    host.Push(MouseMotionEvent(x, y));
    host.Frame();
    host.Push(MouseButtonEvent(SDL_BUTTON_LEFT, false, x, y));
    host.Frame();
    host.Frame();
  }

  std::string Board() {
    std::string rows;
    for (int row = 7; row >= 0; --row) {
      for (int column = 0; column < 8; ++column) rows += ".wWrR"[Engine().GetPieceAt(int8_t(row), int8_t(column)) + 1];
      rows += row ? "/" : "";
    }
    return rows;
  }

  std::string Records() const { return testsupport::ReadFile(host.Path("games.PDN")); }

  AppTestHost host;
};

TEST_F(GamePlay, WithoutAGameThoseThatNeedOneAnswerZeroOrDoNothing) {
  RunCalls({
      {"GetAvatarForPlayer(0), GetAvatarForPlayer(1)", "0 0"},
      {"GetArcadeScoreForPlayer(0), GetArcadeScoreForPlayer(1)", "0 0"},
      {"SetArcadeScoreForPlayer(0, 5)", ""},
      {"GetPlayerType(0), GetPlayerType(1)", "1 2"},  // the settings
      {"EndGame(1)", "", [](CCheckersApp& app) { EXPECT_EQ(nullptr, app.GetClient()); }},
  });
  EXPECT_EQ("", Records()) << "no game, no record";
}

TEST_F(GamePlay, ThePlayersOfTheGameInProgress) {
  host.Run("SetPlayerAvatar(7) SetHotseatAvatar(5) SetDifficultyLevel(4, 1)");
  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 2) StartGame()");
  RunCalls({
      {"GetPlayerType(0), GetPlayerType(1), GetPlayerType(7)", "1 2 2"},
      // The settings may change under a game; its players keep their seats.
      {"SetPlayerType(1, 1)", "", [](CCheckersApp& app) { EXPECT_EQ(1, app.GetSettings()->m_playerType[1]); }},
      {"GetPlayerType(1)", "2"},
      {"GetAvatarForPlayer(0), GetAvatarForPlayer(1), GetAvatarForPlayer(-3)", "7 4 4"},  // the computer: its level
      {"SetArcadeScoreForPlayer(0, 12.7)", "",
       [](CCheckersApp& app) { EXPECT_EQ(12.0f, app.GetClient()->GetPlayer(0)->score); }},
      {"GetArcadeScoreForPlayer(0)", "12"},
      {"SetArcadeScoreForPlayer(1, -3.9)", "",
       [](CCheckersApp& app) {
         EXPECT_EQ(-3.0f, app.GetClient()->GetPlayer(1)->score);
         app.GetClient()->GetPlayer(0)->score = 12.5f;
       }},
      {"GetArcadeScoreForPlayer(0), GetArcadeScoreForPlayer(1)", "13 -2"},
      {"GetCurrentPlayer()", "0"},
  });

  host.Run("SetPlayerType(0, 1) SetPlayerType(1, 1) StartGame()");
  RunCalls({{"GetAvatarForPlayer(0), GetAvatarForPlayer(1)", "7 5"}});  // the second person: the hot seat
  Client()->GetPlayer(1)->type = CPlayer::kNetwork;
  Client()->GetPlayer(1)->avatar = 9;
  RunCalls({{"GetAvatarForPlayer(0), GetAvatarForPlayer(1)", "7 9"}});  // the peer's own
  // The computer on the first seat: the person on the second plays under the player's name.
  host.Run("SetPlayerType(0, 2) SetPlayerType(1, 1) SetDifficultyLevel(3, 0) StartGame()");
  RunCalls({{"GetAvatarForPlayer(0), GetAvatarForPlayer(1)", "3 7"}});
}

TEST_F(GamePlay, PlacePieceTakesColumnsAndRowsZeroToSevenFromTheOtherCorner) {
  StartGame(1, 1);
  host.Run("ClearBoard()");
  RunCalls({
      {"PlacePiece(1, 0, 2)", "", [this](CCheckersApp&) { EXPECT_EQ(2, Engine().GetPieceAt(7, 6)); }},
      {"PlacePiece(7, 6.9, 1)", "", [this](CCheckersApp&) { EXPECT_EQ(1, Engine().GetPieceAt(1, 0)); }},
  });
  // Each of these would wrap into a real square: (8, 0) into row 6, column 7.
  host.Run("PlacePiece(8, 0, 0) PlacePiece(-1, 1, 0) PlacePiece(0, 8, 0) PlacePiece(0, -1, 0) PlacePiece(1e12, 0, 0)");
  EXPECT_EQ("......r./......../......../......../......../......../W......./........", Board());
  host.Frame();
  EXPECT_NE(nullptr, Client()->GetSquare(7 * 8 + 6).piece) << "the client follows the engine's board";
  RunCalls({{"IsDraw()", "0"}});
}

// The handler of the game's end ends it and starts the next one while the client is still
// dispatching that event: the old client goes once its dispatch returns.
TEST_F(GamePlay, AHandlerOfTheGamesEndMayStartTheNextGame) {
  StartGame(1, 2);
  host.Run("playAgain = true");
  CCheckersClient* old = Client();
  int32_t losing = 0;  // the second side
  CMessage* over = new CMessage;
  over->SetType(EC_GAMEOVER);
  over->Write(&losing, 4, TAG_INT);
  CCheckersClient::PostEvent(over);
  host.TakeEvents();
  host.Frame();
  ASSERT_NE(nullptr, Client());
  EXPECT_NE(old, Client());
  EXPECT_FALSE(Client()->IsGameOver());
  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1-0\n\n", Records());
  host.Frame();
  int onSquares = 0;
  for (int i = 0; i < 64; ++i) onSquares += Client()->GetSquare(i).piece != nullptr;
  EXPECT_EQ(24, onSquares);
}

TEST_F(GamePlay, ASceneScriptAskingForANewGameGetsTheOneBeingSetUp) {
  host.WriteScript("Scene.lua", std::string(gametest::kSceneScript) + "StartGame()\n");
  host.Run("StartGame()");
  EXPECT_EQ(1, host.Number("sceneRuns"));
  ASSERT_NE(nullptr, Client());
  EXPECT_EQ(Client(), CCheckersClient::GetInstance());
  host.Frame();
  EXPECT_NE(nullptr, Client()->GetSquare(1).piece);
}

TEST_F(GamePlay, AGameIsRecordedOnceAndAnAbandonedGamesMovesStayOutOfTheNextRecord) {
  StartGame(1, 1);
  delete Client()->GetPlayer(0)->MakeMove(int8_t(2 * 8 + 1), int8_t(3 * 8 + 2));  // abandoned after one move
  StartGame(1, 1);
  delete Client()->GetPlayer(0)->MakeMove(int8_t(2 * 8 + 3), int8_t(3 * 8 + 4));
  host.Run("EndGame(0) EndGame(1) EndGame(-1)");
  EXPECT_EQ("[Black \"Bob\"]\n[White \"Ann\"]\n[Result \"1/2-1/2\"]\n1. 10-15 1/2-1/2\n\n", Records());
  EXPECT_TRUE(Client()->IsGameOver());
}

// A resignation while the computer thinks: its search ends unseen, its move is never played, and
// the next game starts as any other.
TEST_F(GamePlay, AfterAResignationTheComputerPlaysNoMore) {
  StartGame(1, 2);
  delete Client()->GetPlayer(0)->MakeMove(int8_t(2 * 8 + 1), int8_t(3 * 8 + 2));
  // The computer's turn, its search started as the client starts it.
  ASSERT_TRUE(Client()->GetPlayer(1)->TakeTurn());
  ASSERT_TRUE(Engine().IsThinking());
  host.Run("EndGame(-1)");
  const std::string board = Board();
  for (int i = 0; i < 100; ++i) {  // long enough for a search at level 1 to end
    host.Frame();
    usleep(3000);
  }
  EXPECT_EQ(board, Board());
  EXPECT_EQ(1u, Engine().GetSideToMove());
  EXPECT_EQ(nullptr, Client()->GetMovingPiece());
  StartGame(1, 2);
  EXPECT_FALSE(Engine().IsThinking());
  EXPECT_EQ(0u, Engine().GetSideToMove());
}

// A man moves from row 2 to row 3 whichever way the mouse picks it up and puts it down.
TEST_F(GamePlay, AMoveIsPlayedByQuickTapsByHeldPressesAndByADrag) {
  const struct {
    const char* name;
    std::function<void()> gesture;
  } cases[] = {
      {"a quick tap on the man, then one on its target",
       [this] {
         Tap(2, 1);
         Tap(3, 2);
       }},
      {"a press held on each",
       [this] {
         Click(2, 1);
         Click(3, 2);
       }},
      {"a drag", [this] { Drag(2, 1, 3, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame(1, 1);
    host.Run("ClearBoard() PlacePiece(6, 5, 0) PlacePiece(2, 1, 2)");
    Settle();
    ASSERT_EQ("......../.....r../......../......../......../.w....../......../........", Board());
    c.gesture();
    Settle();
    EXPECT_EQ("......../.....r../......../......../..w...../......../......../........", Board());
  }
}

// A whole game against the computer, set up and ended through the Lua functions and played with
// the mouse: every reply of the computer is forced, so both records are known to the byte.
TEST_F(GamePlay, AWholeGameIsPlayedWithTheMouseAndRecordedToTheByte) {
  std::remove(host.Path("scores.dat").c_str());
  host.Run(
      "SetPlayerType(0, 1) SetPlayerType(1, 2) SetDifficultyLevel(1, 1) StartGame()\n"
      "ClearBoard()\n"
      // The first side's men on squares 5, 9 and 10, the second side's on 17 and 18 (row 4).
      "PlacePiece(7, 6, 0) PlacePiece(6, 5, 0) PlacePiece(4, 5, 0) PlacePiece(6, 3, 2) PlacePiece(4, 3, 2)\n");
  Settle();
  EXPECT_EQ("......../......../......../.r.r..../......../.w.w..../w......./........", Board());

  Click(2, 1);  // the man on 9 ...
  Click(3, 2);  // ... to 14, where the computer must take it: 18x9
  Settle();
  EXPECT_EQ("......../......../......../.r....../......../.r.w..../w......./........", Board());
  Click(1, 0);  // the man on 5 takes twice: 5x14x21, and the computer has no man left
  Click(3, 2);
  Click(5, 0);
  Settle();
  EXPECT_EQ("......../......../w......./......../......../...w..../......../........", Board());
  EXPECT_TRUE(Client()->IsGameOver());
  const std::vector<std::string> events = host.TakeEvents();
  EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "0,102,0,0,0,0"));

  EXPECT_EQ("[Black \"AI Level 1\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1. 9-14 18x9 2. 5x14x21 1-0\n\n", Records());
  // One record, Ann's: no avatar, the best arcade score (a slide -1, then jumps of 100 and 300)
  // and one win at level 1 (counter 2).
  std::string expected = "0 -1\n";
  PlayerRecord ann = {};
  std::strcpy(ann.name, "Ann");
  ann.arcadeScore = 399;
  ann.results[2] = 1;
  expected.append(reinterpret_cast<const char*>(&ann), sizeof ann);
  EXPECT_EQ(expected, testsupport::ReadFile(host.Path("scores.dat")));
}

}  // namespace
