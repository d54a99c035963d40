// The turns and the input state machine of the game client, as tables of mouse steps and what the
// client shows after each (input state, hovered and selected square, the OK, BAD and SELECTED
// markers); the players' turns against the computer; and the end of the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "client/CheckersClient.h"
#include "client/Piece.h"
#include "players/Player.h"
#include "records/Scores.h"
#include "support/TestSupport.h"

namespace {

using clienttest::ClientFixture;
using clienttest::Square;

constexpr int kOff = -1;  // the mouse off the board
constexpr int kGUI = -2;  // the mouse over the sprite that covers square (2, 1)
constexpr uint8_t kNone = CCheckersClient::kNoSquare;

struct Step {
  int row, column;  // or kOff, kGUI
  bool left;
  uint32_t state;
  uint8_t hover, selected;
  const char* markers;  // the shown ones of "OK", "BAD", "SELECTED", joined by blanks
};

std::string Shown(CCheckersClient& client) {
  std::string shown;
  const struct {
    CCheckersClient::Marker marker;
    const char* name;
  } markers[] = {{CCheckersClient::MARKER_OK, "OK"},
                 {CCheckersClient::MARKER_BAD, "BAD"},
                 {CCheckersClient::MARKER_SELECTED, "SELECTED"}};
  for (const auto& m : markers)
    if (client.GetMarkerPlace(m.marker).shown) shown += std::string(shown.empty() ? "" : " ") + m.name;
  return shown;
}

class ClientInputTest : public ClientFixture {
 protected:
  // Each step: the mouse and button for two frames (the GUI's hover follows a frame later), then
  // the client's state.
  void Play(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      if (s.row == kOff)
        gui.SetMouse(5, 5, s.left ? 1 : 0);
      else if (s.row == kGUI)
        gui.SetMouse(275, 225, s.left ? 1 : 0);
      else
        Mouse(s.row, s.column, s.left);
      Frame();
      Frame();
      EXPECT_EQ(s.state, client->GetInputState());
      EXPECT_EQ(int(s.hover), int(client->GetHoverSquare()));
      EXPECT_EQ(int(s.selected), int(client->GetSelectedSquare()));
      EXPECT_EQ(s.markers, Shown(*client));
    }
  }
  void HotSeat() {
    Start();
    Frame();
    ASSERT_EQ(CCheckersClient::INPUT_CHOOSING_PIECE, client->GetInputState());
  }
};

constexpr uint32_t kWaiting = CCheckersClient::INPUT_WAITING;
constexpr uint32_t kChoosing = CCheckersClient::INPUT_CHOOSING_PIECE;
constexpr uint32_t kHolding = CCheckersClient::INPUT_HOLDING_PIECE;
constexpr uint32_t kTarget = CCheckersClient::INPUT_CHOOSING_TARGET;
constexpr uint32_t kNext = CCheckersClient::INPUT_NEXT_CAPTURE;

const std::string kStart = "r.r.r.r./.r.r.r.r/r.r.r.r./......../......../.w.w.w.w/w.w.w.w./.w.w.w.w";

TEST_F(ClientInputTest, ClickOnAPieceThenOnATargetMakesTheMove) {
  HotSeat();
  Play({
      {2, 1, false, kChoosing, 17, kNone, "OK"},   // a man that can move
      {3, 0, false, kChoosing, 24, kNone, "BAD"},  // an empty square
      {0, 1, false, kChoosing, 1, kNone, "BAD"},   // a man that cannot move
      {kOff, 0, false, kChoosing, kNone, kNone, ""},
      {2, 1, true, kHolding, 17, 17, "SELECTED"},
      {2, 1, false, kTarget, 17, 17, "SELECTED"},      // released over the piece itself
      {3, 2, false, kTarget, 26, 17, "OK SELECTED"},   // a target
      {4, 3, false, kTarget, 35, 17, "BAD SELECTED"},  // no target
      {3, 2, true, kWaiting, 26, 17, ""},              // the move is made
  });
  EXPECT_EQ("r.r.r.r./.r.r.r.r/r.r.r.r./......../..w...../...w.w.w/w.w.w.w./.w.w.w.w", Board());
}

TEST_F(ClientInputTest, DraggingAPieceToATargetMakesTheMoveOnRelease) {
  HotSeat();
  Play({
      {2, 1, true, kHolding, 17, 17, "SELECTED"},
      {3, 0, true, kHolding, 24, 17, "OK SELECTED"},  // held over a target
      {4, 1, true, kHolding, 33, 17, "BAD SELECTED"},
      {2, 1, true, kHolding, 17, 17, "SELECTED"},  // back over the piece: neither OK nor BAD
      {3, 0, true, kHolding, 24, 17, "OK SELECTED"},
      {3, 0, false, kWaiting, 24, 17, ""},
  });
  EXPECT_EQ("r.r.r.r./.r.r.r.r/r.r.r.r./......../w......./...w.w.w/w.w.w.w./.w.w.w.w", Board());
}

TEST_F(ClientInputTest, ARefusedTargetResetsTheSelectionAndTheSamePersonChoosesAgain) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"a press on a square that is no target",
       {{2, 1, true, kHolding, 17, 17, "SELECTED"},
        {2, 1, false, kTarget, 17, 17, "SELECTED"},
        {4, 3, true, kChoosing, kNone, 17, ""},  // refused, then the same side's turn again
        {4, 3, false, kChoosing, 35, 17, "BAD"}}},
      {"a drop off the board",
       {{2, 1, true, kHolding, 17, 17, "SELECTED"},
        {kOff, 0, true, kHolding, kNone, 17, "SELECTED"},
        {kOff, 0, false, kChoosing, kNone, 17, ""}}},
      {"a drop on the other side's man",
       {{2, 1, true, kHolding, 17, 17, "SELECTED"}, {5, 2, false, kChoosing, kNone, 17, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HotSeat();
    Play(c.steps);
    EXPECT_EQ(kStart, Board());
    EXPECT_EQ(0u, GetScores()->GetFirstMoves().size()) << "nothing recorded";
    EXPECT_EQ(0.0f, client->GetPlayer(0)->score);
    EXPECT_EQ(0u, engine.GetSideToMove());
  }
}

TEST_F(ClientInputTest, AMultiCaptureKeepsTheSamePieceUntilItsLastJump) {
  Start();
  SetPosition({{Square(2, 1), 0}, {Square(3, 2), 2}, {Square(5, 4), 2}, {Square(7, 0), 2}, {Square(0, 5), 0}});
  Frame();
  Play({
      {0, 5, false, kChoosing, 5, kNone, "BAD"},  // a capture is compulsory: this man may not slide
      {2, 1, true, kHolding, 17, 17, "SELECTED"},
      {2, 1, false, kTarget, 17, 17, "SELECTED"},
      {4, 3, true, kNext, 35, 35, "SELECTED"},  // landed; must go on from here
      {4, 3, false, kNext, 35, 35, "SELECTED"},
      {2, 1, true, kNext, 17, 35, "BAD SELECTED"},  // presses off the targets are ignored
      {kOff, 0, true, kNext, kNone, 35, "SELECTED"},
      {kOff, 0, false, kNext, kNone, 35, "SELECTED"},
      {6, 5, false, kNext, 53, 35, "OK SELECTED"},
      {6, 5, true, kWaiting, 53, 35, ""},
  });
  EXPECT_EQ("r......./.....w../......../......../......../......../......../.....w..", Board());
  EXPECT_EQ(1u, engine.GetSideToMove());
  EXPECT_EQ(std::list<std::string>({"9x18x27"}), GetScores()->GetFirstMoves());
}

TEST_F(ClientInputTest, TheMouseOverAGUIItemPicksNoSquare) {
  gui.WriteTexture("panel.png", 8, 8, 0xFFFFFFFF);
  gui.Run("CreateItem(1, 'Sprite', 'panel.png')\nSetItemPosition(1, 255, 205, 40, 40)\n");
  HotSeat();
  Play({
      {kGUI, 0, false, kChoosing, kNone, kNone, ""},  // square (2, 1) lies under the sprite
      {kGUI, 0, true, kChoosing, kNone, kNone, ""},
      {kGUI, 0, false, kChoosing, kNone, kNone, ""},
      {2, 3, false, kChoosing, 19, kNone, "OK"},  // beside it the board answers
      {2, 3, true, kHolding, 19, 19, "SELECTED"},
      {kGUI, 0, true, kHolding, kNone, 19, "SELECTED"},
      {kGUI, 0, false, kChoosing, kNone, 19, ""},  // released over the GUI: no square, no move
  });
  EXPECT_EQ(kStart, Board());
}

TEST_F(ClientInputTest, AgainstTheComputerThePersonSeesNoMarkerWhileItThinksOrAnyPieceMoves) {
  settings->m_playerType[1] = CPlayer::kComputer;
  Start();
  Frame();
  Play({{2, 1, true, kHolding, 17, 17, "SELECTED"}, {3, 2, false, kWaiting, 26, 17, ""}});
  Mouse(2, 3);  // over a first-side man that can move, all along
  bool thought = false;
  int frames = 0;
  while (engine.GetSideToMove() == 1 || client->GetMovingPiece() || engine.IsThinking()) {
    Frame();
    thought = thought || engine.IsThinking();
    if (engine.IsThinking() || client->GetMovingPiece()) {
      EXPECT_EQ(kWaiting, client->GetInputState());
      ASSERT_EQ("", Shown(*client));
    }
    usleep(500);
    ASSERT_LT(++frames, 5000) << "the computer never moved";
  }
  EXPECT_TRUE(thought);
  Frame();
  Frame();
  EXPECT_EQ(kChoosing, client->GetInputState());
  EXPECT_EQ(2u, GetScores()->GetFirstMoves().size() + GetScores()->GetSecondMoves().size());
}

TEST_F(ClientInputTest, TheFirstFrameNamesThePeopleAndLeavesTheComputerUnnamed) {
  const struct {
    int32_t first, second;
    const char* name0;
    const char* name1;
  } cases[] = {
      {CPlayer::kPerson, CPlayer::kPerson, "Ann", "Bob"},  // the second person is the hot-seat name
      {CPlayer::kPerson, CPlayer::kComputer, "Ann", ""},
      {CPlayer::kComputer, CPlayer::kPerson, "", "Ann"},
      {CPlayer::kNetwork, CPlayer::kPerson, "", "Ann"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    settings->m_playerType[0] = c.first;
    settings->m_playerType[1] = c.second;
    Start();
    client->GetPlayer(0)->score = client->GetPlayer(1)->score = 5.0f;
    EXPECT_EQ("", client->GetPlayer(0)->GetName());
    client->Update(0.0f);
    EXPECT_EQ(c.name0, client->GetPlayer(0)->GetName());
    EXPECT_EQ(c.name1, client->GetPlayer(1)->GetName());
    EXPECT_EQ(0.0f, client->GetPlayer(0)->score);
    EXPECT_EQ(0.0f, client->GetPlayer(1)->score);
    engine.NewGame();  // stops a search the computer on the first seat may have started
  }
}

// After a win, a loss or a draw the game is over: a computer that lost never searches, and the
// mouse changes nothing.
TEST_F(ClientInputTest, AfterTheLastCaptureNoTurnStartsAndNoInputIsTaken) {
  settings->m_playerType[1] = CPlayer::kComputer;
  Start();
  SetPosition({{Square(2, 1), 0}, {Square(3, 2), 2}, {Square(0, 7), 0}});
  Frame();
  Play({{2, 1, true, kHolding, 17, 17, "SELECTED"}, {4, 3, false, kWaiting, 35, 17, ""}});
  Settle();
  EXPECT_TRUE(client->IsGameOver());
  const std::vector<std::string> fired = gui.TakeEvents();
  EXPECT_NE(fired.end(), std::find(fired.begin(), fired.end(), "0,102,0,0,0,0"));
  for (int i = 0; i < 30; ++i) {
    Mouse(0, 7, i % 2 == 0);
    Frame();
    ASSERT_FALSE(engine.IsThinking()) << "a search after the game ended";
    ASSERT_EQ(kWaiting, client->GetInputState());
    ASSERT_EQ("", Shown(*client));
  }
}

TEST_F(ClientInputTest, EndGameEndsTheTurnsAndRecordsTheGameOnce) {
  settings->m_diffLevel[1] = 4;
  settings->m_playerType[1] = CPlayer::kComputer;
  Start();
  Frame();
  Play({{2, 1, true, kHolding, 17, 17, "SELECTED"}});
  client->EndGame(1);
  client->EndGame(1);
  client->EndGame(-1);
  EXPECT_TRUE(client->IsGameOver());
  EXPECT_EQ("", Shown(*client));
  Play({{2, 1, false, kWaiting, 17, 17, ""}, {2, 3, true, kWaiting, 17, 17, ""}});
  EXPECT_EQ(1, GetScores()->GetResultVsComputer("Ann", 1, 4));
  EXPECT_EQ(0, GetScores()->GetResultVsComputer("Ann", -1, 4));
  EXPECT_EQ("[Black \"AI Level 4\"]\n[White \"Ann\"]\n[Result \"1-0\"]\n1-0\n\n",
            testsupport::ReadFile(gui.Path("games.PDN")));
  // Ready for the next game of the menus: a person against the computer.
  EXPECT_EQ(CPlayer::kPerson, settings->m_playerType[0]);
  EXPECT_EQ(CPlayer::kComputer, settings->m_playerType[1]);
}

// The records count from the side of the person who played the computer, wherever the computer
// sat; the game record names the first side White and tells the result from its side.
TEST_F(ClientInputTest, ThePersonsResultIsRecordedFromTheirSideWhenTheComputerSatFirst) {
  const struct {
    bool computerFirst;
    int32_t result;
    int wins, losses, draws;
    const char* resultText;
  } cases[] = {
      {false, 1, 1, 0, 0, "1-0"}, {false, -2, 0, 1, 0, "0-1"},   {true, 1, 0, 1, 0, "1-0"},
      {true, -1, 1, 0, 0, "0-1"}, {true, 0, 0, 0, 1, "1/2-1/2"},
  };
  for (const auto& c : cases) {
    const std::string name = "Ann" + std::to_string(&c - cases);
    SCOPED_TRACE(name);
    std::remove(gui.Path("games.PDN").c_str());
    settings->m_playerType[0] = c.computerFirst ? CPlayer::kComputer : CPlayer::kPerson;
    settings->m_playerType[1] = c.computerFirst ? CPlayer::kPerson : CPlayer::kComputer;
    settings->m_diffLevel[0] = 2;
    settings->m_diffLevel[1] = 3;
    settings->SetPlayerName(name);
    Start();
    client->Update(0.0f);  // the names
    engine.NewGame();      // the computer on the first seat has started to think
    client->EndGame(c.result);
    const int level = c.computerFirst ? 2 : 3;
    EXPECT_EQ(c.wins, GetScores()->GetResultVsComputer(name, 1, level));
    EXPECT_EQ(c.losses, GetScores()->GetResultVsComputer(name, -1, level));
    EXPECT_EQ(c.draws, GetScores()->GetResultVsComputer(name, 0, level));
    const std::string computer = "AI Level " + std::to_string(level);
    const std::string white = c.computerFirst ? computer : name, black = c.computerFirst ? name : computer;
    EXPECT_EQ("[Black \"" + black + "\"]\n[White \"" + white + "\"]\n[Result \"" + c.resultText + "\"]\n" +
                  c.resultText + "\n\n",
              testsupport::ReadFile(gui.Path("games.PDN")));
  }
}

}  // namespace
