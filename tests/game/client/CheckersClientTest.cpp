// The game client against the recording renderer and the real rules engine: its set-up, the piece
// pool and the capture spots, the engine's events as GUI codes, the animations in the order the
// engine posted them, crowning, the drawing order, and its lifetime while it dispatches.
#include "client/CheckersClient.h"

#include <d3d8_recording.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ClientFixture.h"
#include "client/BoardSpot.h"
#include "client/GameObject.h"
#include "client/Piece.h"
#include "lua/LuaBridge.h"
#include "rules/CMessage.h"

namespace {

using clienttest::CaptureSpot;
using clienttest::ClientFixture;
using clienttest::Square;
using clienttest::SquareCentre;

bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

Vector3 PositionOf(CGameObject* object) {
  Vector3 p;
  return *object->GetPosition(&p);
}

CMessage* Event(uint32_t type) {
  CMessage* event = new CMessage;
  event->SetType(type);
  return event;
}

CMessage* IntEvent(uint32_t type, int32_t value) {
  CMessage* event = Event(type);
  event->Write(&value, 4, TAG_INT);
  return event;
}

CMessage* MoveEvent(int16_t from, int16_t to, int16_t piece = 0) {
  CMessage* event = Event(EC_MOVE);
  event->Write(&from, 2, TAG_SQUARE).Write(&to, 2, TAG_SQUARE).Write(&piece, 2, TAG_SQUARE);
  return event;
}

class ClientTest : public ClientFixture {
 protected:
  // Frames until the moving piece changes; the piece that moves then (null when none moves).
  CPiece* NextMover(int maxFrames = 300) {
    CPiece* before = client->GetMovingPiece();
    for (int i = 0; i < maxFrames; ++i) {
      Frame();
      if (client->GetMovingPiece() != before) return client->GetMovingPiece();
    }
    return nullptr;
  }
  int PiecesOnSquares() {
    int count = 0;
    for (int i = 0; i < CCheckersClient::kSquareCount; ++i) count += client->GetSquare(i).piece != nullptr;
    return count;
  }
  int PiecesInReserve() {
    int count = 0;
    for (int i = 0; i < CCheckersClient::kReserveRecordCount; ++i)
      count += client->GetReserveRecord(i).piece != nullptr;
    return count;
  }
};

TEST_F(ClientTest, TheFirstFramePlacesTheStartPositionOnTheDarkSquaresAndEmptiesTheReserve) {
  Start();
  // Before the engine's new game reaches it, the pieces stand where LoadScripts put them.
  EXPECT_EQ(24u, client->GetPieces().size());
  EXPECT_EQ(1, client->GetPlayer(0)->type);
  EXPECT_EQ(1, client->GetPlayer(1)->type);
  EXPECT_EQ(nullptr, client->GetPlayer(2));
  Frame();
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
      const BoardSpot& square = client->GetSquare(Square(row, column));
      const bool dark = (row + column) % 2 == 1;
      const bool occupied = dark && (row <= 2 || row >= 5);
      ASSERT_EQ(occupied, square.piece != nullptr);
      if (!occupied) continue;
      EXPECT_EQ(row <= 2 ? 0 : 2, square.piece->GetBaseType());
      EXPECT_EQ(row <= 2 ? 0 : 2, square.piece->GetShownType());
      EXPECT_TRUE(Near(SquareCentre(row, column), PositionOf(square.piece)));
    }
  }
  EXPECT_EQ(0, PiecesInReserve());
  EXPECT_EQ(1, gui.Number("sceneRuns"));
  EXPECT_EQ(1, gui.Number("pieceRuns"));
}

TEST_F(ClientTest, ReserveSpotsAreTheMensTwelveEachTakenFromTheHighestAndKingsAreCrownedMen) {
  const struct { int32_t type, size; } sizes[] = {{-1, 0}, {0, 12}, {1, 0}, {2, 12}, {3, 0}, {4, 0}, {11, 0}};
  for (const auto& s : sizes) EXPECT_EQ(s.size, CCheckersClient::ReserveSize(s.type)) << s.type;

  Start();
  SetPosition({});
  Frame();
  // All 24 are in the reserve: spot i of type t is record t * 8 + i.
  for (int type : {0, 2}) {
    for (int i = 0; i < 12; ++i) {
      const BoardSpot& spot = client->GetReserveRecord(type * 8 + i);
      ASSERT_NE(nullptr, spot.piece);
      EXPECT_EQ(type, spot.piece->GetBaseType());
      EXPECT_TRUE(spot.IsReserve());
      EXPECT_TRUE(Near(CaptureSpot(type, i), PositionOf(spot.piece)));
    }
  }
  EXPECT_EQ(nullptr, client->FindFreeReserveSpot(0));
  CPiece* highest = client->GetReserveRecord(11).piece;
  EXPECT_EQ(highest, client->TakeFromReserve(0));
  EXPECT_EQ(&client->GetReserveRecord(11), client->FindFreeReserveSpot(0));
  CPiece* king = client->TakeFromReserve(3);  // a man of the second side, crowned
  ASSERT_NE(nullptr, king);
  EXPECT_EQ(2, king->GetBaseType());
  EXPECT_EQ(3, king->GetShownType());
  client->PutInReserve(king);  // back as a man, on the first free spot
  EXPECT_EQ(2, king->GetShownType());
  EXPECT_EQ(king, client->GetReserveRecord(27).piece);
  client->PutInReserve(highest);
  EXPECT_EQ(highest, client->TakeFromReserve(1)) << "the first side's highest man, crowned";
  EXPECT_EQ(1, highest->GetShownType());
}

TEST_F(ClientTest, ThirteenKingsOfOneSideLeaveTheLastSquareEmptyWhenTheMenRunOut) {
  Start();
  Frame();
  std::vector<std::pair<int, int>> kings;
  for (int row = 0; row < 8 && kings.size() < 13; ++row)
    for (int column = (row + 1) % 2; column < 8 && kings.size() < 13; column += 2)
      kings.push_back({Square(row, column), 3});
  SetPosition(kings);
  Frame();
  for (size_t i = 0; i < kings.size(); ++i) {
    CPiece* piece = client->GetSquare(kings[i].first).piece;
    if (i < 12) {
      ASSERT_NE(nullptr, piece) << i;
      EXPECT_EQ(3, piece->GetShownType());
    } else {
      EXPECT_EQ(nullptr, piece) << "no man of type 2 is left for the thirteenth";
    }
  }
  EXPECT_EQ(12, PiecesInReserve());  // the first side's men
}

TEST_F(ClientTest, SquaresAndCaptureSpotsOutsideTheirTablesAreRefusedAndADefinedSquareKeepsItsPiece) {
  Start();
  Frame();
  const Vector3 p(9.0f, 1.0f, 9.0f);
  const struct {
    int32_t row, column;
    bool ok;
  } squares[] = {{0, 0, true},   {7, 7, true},   {8, 0, false}, {0, 8, false},
                 {-1, 3, false}, {3, -1, false}, {1, 9, false}};
  for (const auto& s : squares) {
    SCOPED_TRACE(std::to_string(s.row) + "," + std::to_string(s.column));
    EXPECT_EQ(s.ok, client->DefineSquare(s.row, s.column, p, 0.25f));
  }
  EXPECT_TRUE(Near(p, client->GetSquare(Square(7, 7)).position));
  EXPECT_EQ(0.25f, client->GetSquare(Square(7, 7)).halfSize);
  // Neither a wrapped row nor a column spilled into a neighbouring record.
  EXPECT_TRUE(Near(SquareCentre(1, 1), client->GetSquare(Square(1, 1)).position));
  EXPECT_TRUE(Near(SquareCentre(2, 7), client->GetSquare(Square(2, 7)).position));

  CPiece* piece = client->GetSquare(Square(0, 1)).piece;
  ASSERT_TRUE(client->DefineSquare(0, 1, p, 0.5f));
  EXPECT_EQ(piece, client->GetSquare(Square(0, 1)).piece);

  const struct {
    int32_t type, index;
    bool ok;
  } spots[] = {{0, 0, true},  {2, 11, true},  {0, 12, false}, {0, -1, false}, {1, 0, false},
               {3, 4, false}, {-1, 0, false}, {11, 7, false}, {12, 0, false}};
  for (const auto& s : spots) {
    SCOPED_TRACE(std::to_string(s.type) + "/" + std::to_string(s.index));
    EXPECT_EQ(s.ok, client->DefineCaptureSpot(s.type, s.index, p));
  }
  EXPECT_TRUE(Near(p, client->GetReserveRecord(27).position));
  // Records past a man's twelve (where index 12 of type 0 or type 1's spots would lie) stay no spot.
  for (int i = 0; i < CCheckersClient::kReserveRecordCount; ++i)
    EXPECT_EQ((i >= 0 && i < 12) || (i >= 16 && i < 28), client->GetReserveRecord(i).IsReserve()) << i;
}

TEST_F(ClientTest, EachEngineEventReachesTheScreenAsItsGUICode) {
  Start();
  Frame();
  gui.TakeEvents();
  const struct {
    CMessage* event;
    std::vector<std::string> fired;
  } cases[] = {
      {IntEvent(EC_GAMEOVER, 1), {"1,102,0,0,0,0"}},
      {IntEvent(EC_GAMEOVER, 0), {"0,102,0,0,0,0"}},
      {Event(EC_GAMEOVER), {"0,102,0,0,0,0"}},  // a missing field reads 0
      {Event(EC_DRAW), {"0,103,0,0,0,0"}},
      {Event(EC_DRAWOFFERED), {"0,114,0,0,0,0"}},
      {Event(EC_DRAWACCEPTED), {"0,115,0,0,0,0"}},
      {Event(EC_DRAWDECLINED), {"0,116,0,0,0,0"}},
      {Event(8), {"0,104,0,0,0,0"}},
      {IntEvent(9, 5), {"0,105,0,0,0,0"}},
      {IntEvent(10, 7), {"7,106,0,0,0,0"}},
      {Event(11), {"0,107,0,0,0,0"}},
      {IntEvent(EC_PLAYERJOINED, 1), {"1,108,0,0,0,0"}},
      {Event(EC_WEAKMOVE), {"0,109,0,0,0,0"}},
      {IntEvent(EC_CROWNED, 58), {"0,110,0,0,0,0"}},  // the square is not the id
      {IntEvent(EC_SIDECHANGED, 0), {"0,113,0,0,0,0"}},
      {IntEvent(EC_SIDECHANGED, 1), {"1,113,0,0,0,0"}},
      {Event(EC_BOARDCHANGED), {}},
      {IntEvent(EC_DONEMOVE, 5), {}},  // matches no moving piece: dropped
      {Event(EC_DONEMOVE), {}},
      {Event(0), {}},
      {Event(17), {}},
      {Event(1000), {}},
      {MoveEvent(20, 29), {"0,101,0,0,0,0"}},  // an empty square: no animation, no second 101
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event->type);
    CCheckersClient::PostEvent(c.event);
    client->DispatchEvents();
    EXPECT_EQ(c.fired, gui.TakeEvents());
  }
  EXPECT_EQ(nullptr, client->GetMovingPiece());
}

TEST_F(ClientTest, ADoubleCaptureAnimatesTheJumpsAndTheFlightsStrictlyInTurn) {
  Start();
  const int mover = Square(2, 1), first = Square(3, 2), second = Square(5, 4);
  SetPosition({{mover, 0}, {first, 2}, {second, 2}, {Square(7, 0), 2}});
  Frame();
  CPiece* jumper = client->GetSquare(mover).piece;
  CPiece* taken1 = client->GetSquare(first).piece;
  CPiece* taken2 = client->GetSquare(second).piece;
  ASSERT_TRUE(jumper && taken1 && taken2);
  // Nine of the second side's men wait in the reserve; the captured ones join them in turn.
  const BoardSpot& spot1 = client->GetReserveRecord(16 + 9);
  const BoardSpot& spot2 = client->GetReserveRecord(16 + 10);
  EXPECT_EQ(&spot1, client->FindFreeReserveSpot(2));
  gui.TakeEvents();

  MoveTargetList* further = client->GetPlayer(0)->MakeMove(int8_t(mover), int8_t(Square(4, 3)));
  ASSERT_NE(nullptr, further);
  delete further;
  EXPECT_EQ(nullptr, client->GetPlayer(0)->MakeMove(int8_t(Square(4, 3)), int8_t(Square(6, 5))));

  // One dispatch takes all four moves: each fires 101 with id 0 on arrival, the first starts.
  EXPECT_EQ(jumper, NextMover());
  EXPECT_EQ(3u, client->GetQueuedMoveCount());
  EXPECT_EQ(taken1, NextMover());
  EXPECT_TRUE(Near(SquareCentre(4, 3), PositionOf(jumper)));
  EXPECT_EQ(jumper, client->GetSquare(Square(4, 3)).piece);
  EXPECT_EQ(jumper, NextMover());
  EXPECT_EQ(taken1, spot1.piece);
  EXPECT_TRUE(Near(CaptureSpot(2, 9), PositionOf(taken1)));
  EXPECT_EQ(taken2, NextMover());
  EXPECT_EQ(nullptr, NextMover());
  EXPECT_EQ(jumper, client->GetSquare(Square(6, 5)).piece);
  EXPECT_EQ(taken2, spot2.piece);
  EXPECT_EQ(nullptr, client->GetSquare(first).piece);
  EXPECT_EQ(nullptr, client->GetSquare(second).piece);
  // On arrival: four times id 0; at each start the side of the mover, the captured pieces' own.
  EXPECT_EQ(
      std::vector<std::string>({"0,101,0,0,0,0", "0,101,0,0,0,0", "0,101,0,0,0,0", "0,101,0,0,0,0", "0,101,0,0,0,0",
                                "0,113,0,0,0,0", "1,101,0,0,0,0", "0,101,0,0,0,0", "1,101,0,0,0,0"}),
      gui.TakeEvents());
}

TEST_F(ClientTest, AManReachingTheFarRowIsShownAsAKingAndACapturedKingReturnsAsAMan) {
  Start();
  // The first side's man crowns on row 7; the second side then takes the first side's king.
  SetPosition({{Square(6, 1), 0}, {Square(3, 2), 1}, {Square(4, 3), 2}, {Square(5, 4), 2}, {Square(0, 7), 2}});
  Frame();
  CPiece* man = client->GetSquare(Square(6, 1)).piece;
  CPiece* king = client->GetSquare(Square(3, 2)).piece;
  ASSERT_TRUE(man && king);
  EXPECT_EQ(1, king->GetShownType());
  EXPECT_EQ(0, king->GetBaseType());
  BoardSpot* freeSpot = client->FindFreeReserveSpot(0);
  gui.TakeEvents();

  EXPECT_EQ(nullptr, client->GetPlayer(0)->MakeMove(int8_t(Square(6, 1)), int8_t(Square(7, 2))));
  EXPECT_EQ(man, NextMover());
  EXPECT_EQ(0, man->GetShownType()) << "crowned on arrival, not before";
  EXPECT_EQ(nullptr, NextMover());
  EXPECT_EQ(1, man->GetShownType());
  EXPECT_EQ(0, man->GetBaseType());
  const std::vector<std::string> fired = gui.TakeEvents();
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ("0,110,0,0,0,0", fired[0]) << "posted before the move's own event";

  EXPECT_EQ(nullptr, client->GetPlayer(1)->MakeMove(int8_t(Square(4, 3)), int8_t(Square(2, 1))));
  NextMover();
  EXPECT_EQ(king, NextMover());
  EXPECT_EQ(1, king->GetShownType()) << "a king while it flies";
  EXPECT_EQ(nullptr, NextMover());
  EXPECT_EQ(0, king->GetShownType());
  EXPECT_EQ(king, freeSpot->piece);
}

TEST_F(ClientTest, ABoardChangedDuringAMoveStopsItPutsThePieceAwayAndDropsTheQueuedMoves) {
  Start();
  SetPosition({{Square(2, 1), 0}, {Square(3, 2), 2}, {Square(5, 4), 2}, {Square(7, 0), 2}});
  Frame();
  delete client->GetPlayer(0)->MakeMove(int8_t(Square(2, 1)), int8_t(Square(4, 3)));
  CPiece* jumper = NextMover();
  ASSERT_NE(nullptr, jumper);
  Frame();
  EXPECT_GT(PositionOf(jumper).y, 0.0f) << "in the air";
  EXPECT_EQ(1u, client->GetQueuedMoveCount());

  engine.ClearBoard();
  Frame();
  EXPECT_EQ(nullptr, client->GetMovingPiece());
  EXPECT_EQ(0u, client->GetQueuedMoveCount());
  EXPECT_EQ(0, PiecesOnSquares());
  EXPECT_EQ(24, PiecesInReserve());
  EXPECT_EQ(0.0f, PositionOf(jumper).y);
  for (int i = 0; i < 60; ++i) Frame();  // the stopped move never ends
  EXPECT_EQ(nullptr, client->GetMovingPiece());
}

// A rebuild at any moment of a capture (the jump, a captured king's tumble, its arrival before
// its EC_DONEMOVE) leaves every piece at rest and upright on one record, showing what stands
// there, and nothing of the interrupted animation comes back.
TEST_F(ClientTest, ARebuildDuringAnyAnimationLeavesEveryPieceUprightAndAtRestOnItsSpot) {
  struct Case {
    const char* name;
    bool untilCaptured;  // wait for the captured king's flight, not the jump
    int frames;          // frames into that animation; -1: until it has arrived
    std::function<void(CCheckersEngine&)> rebuild;
  };
  const auto placed = [](CCheckersEngine& e) {
    e.ClearBoard();
    e.PlacePiece(int8_t(Square(4, 5)), 3);
    e.PlacePiece(int8_t(Square(1, 0)), 1);
    e.PlacePiece(int8_t(Square(6, 3)), 2);
  };
  const auto newGame = [](CCheckersEngine& e) { e.NewGame(); };
  const Case cases[] = {
      {"the jump, pieces placed", false, 5, placed},          {"the tumble begun, pieces placed", true, 3, placed},
      {"mid-tumble, pieces placed", true, 10, placed},        {"mid-tumble, a new game", true, 20, newGame},
      {"arrived, its EC_DONEMOVE waiting", true, -1, placed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    SetPosition({{Square(2, 1), 0}, {Square(3, 2), 3}, {Square(5, 4), 2}, {Square(7, 0), 2}});
    Frame();
    CPiece* jumper = client->GetSquare(Square(2, 1)).piece;
    CPiece* king = client->GetSquare(Square(3, 2)).piece;
    ASSERT_TRUE(jumper && king);
    delete client->GetPlayer(0)->MakeMove(int8_t(Square(2, 1)), int8_t(Square(4, 3)));
    CPiece* mover = NextMover();
    if (c.untilCaptured) mover = NextMover();
    ASSERT_EQ(c.untilCaptured ? king : jumper, mover);
    if (c.frames < 0) {
      while (mover->IsMoving()) Frame();
      ASSERT_EQ(mover, client->GetMovingPiece());
    } else {
      for (int i = 0; i < c.frames; ++i) Frame();
      ASSERT_TRUE(mover->IsMoving());
      if (c.untilCaptured) {
        Vector3 rotation;
        EXPECT_NE(0.0f, king->GetRotation(&rotation)->x) << "tumbling";
      }
    }

    c.rebuild(engine);
    for (int frame = 0; frame < 60; ++frame) {
      Frame();
      if (frame != 0 && frame != 59) continue;  // just after the rebuild, and long after it
      SCOPED_TRACE(frame == 0 ? "rebuilt" : "a while later");
      EXPECT_EQ(nullptr, client->GetMovingPiece());
      EXPECT_EQ(0u, client->GetQueuedMoveCount());
      std::set<const CPiece*> seen;
      auto check = [&](const BoardSpot& spot, int code) {
        CPiece* piece = spot.piece;
        if (!piece) return;
        SCOPED_TRACE(std::to_string(spot.row) + "," + std::to_string(spot.column) + " piece " +
                     std::to_string(piece->GetIndex()));
        EXPECT_TRUE(seen.insert(piece).second) << "on one record only";
        EXPECT_FALSE(piece->IsMoving());
        EXPECT_TRUE(Near(spot.position, PositionOf(piece)));
        Vector3 rotation;
        piece->GetRotation(&rotation);
        EXPECT_EQ(0.0f, rotation.x);
        EXPECT_EQ(0.0f, rotation.y);
        EXPECT_EQ(0.0f, rotation.z);
        EXPECT_EQ(code, piece->GetShownType());
      };
      for (int i = 0; i < CCheckersClient::kSquareCount; ++i)
        check(client->GetSquare(i), engine.GetPieceAt(int8_t(i / 8), int8_t(i % 8)));
      for (int i = 0; i < CCheckersClient::kReserveRecordCount; ++i) {
        const BoardSpot& spot = client->GetReserveRecord(i);
        check(spot, spot.piece ? spot.piece->GetBaseType() : -1);
      }
      EXPECT_EQ(24u, seen.size());
    }
  }
}

TEST_F(ClientTest, AnArrivalWhoseMoveWasReplacedIsDroppedAndTheNextMoveStillStarts) {
  Start();
  Frame();
  CPiece* piece = client->GetSquare(Square(2, 1)).piece;
  CCheckersClient::PostEvent(MoveEvent(int16_t(Square(2, 1)), int16_t(Square(3, 0))));
  EXPECT_EQ(piece, NextMover());
  while (piece->IsMoving()) Frame();
  // It has arrived and its EC_DONEMOVE waits; the board is rebuilt before that is dispatched.
  EXPECT_EQ(piece, client->GetMovingPiece());
  client->SyncPieces();
  CCheckersClient::PostEvent(MoveEvent(int16_t(Square(2, 3)), int16_t(Square(3, 4))));
  CPiece* next = client->GetSquare(Square(2, 3)).piece;
  EXPECT_EQ(next, NextMover()) << "the stale arrival neither stops nor ends the new move";
  EXPECT_TRUE(next->IsMoving());
}

// The order of what the client draws, read from the world matrices of the draws: scenery fans,
// lights, environment objects, pieces on squares 0 to 63, the reserve from the highest spot, the
// moving piece with its shadow, the legal-target markers, OK, BAD and SELECTED.
TEST_F(ClientTest, TheSceneIsDrawnInItsFixedOrder) {
  gui.WriteTexture("sky.png", 4, 4, 0xFF8080FF);
  Start([](CCheckersClient& c) {
    StandardScene(c);
    const Vector3 centre;
    const Color white(0xFFFFFFFF);
    c.CreateSkyDome(false, "Textures\\sky.png", 50.0f, &centre, &white, &white, 16);
    c.CreateGroundPlane(&centre, "Textures\\sky.png", 40.0f, &white);
    c.AddLight(Vector3(0.0f, -1.0f, 0.0f), Color(0xFFFFFFFF));
    c.AddLight(Vector3(0.0f, 5.0f, 0.0f), Color(0xFFFFFFFF), 20.0f);
    c.AddEnvironmentObject("piece.x3d", Vector3(0.0f, -1.0f, 0.0f), Vector3());
  });
  Frame();
  // A second-side man captured into the reserve, a first-side man held, another man moving.
  CCheckersClient::PostEvent(MoveEvent(int16_t(Square(5, 0)), -1));
  Settle();
  Mouse(2, 1, true);
  Frame();
  Mouse(2, 1);
  Frame();
  Mouse(3, 2);
  Frame();
  ASSERT_EQ(CCheckersClient::INPUT_CHOOSING_TARGET, client->GetInputState());
  CCheckersClient::PostEvent(MoveEvent(int16_t(Square(2, 5)), int16_t(Square(3, 4))));
  for (int i = 0; i < 8; ++i) Frame();
  ASSERT_NE(nullptr, client->GetMovingPiece());

  D3D8ClearJournal();
  client->Render();
  std::vector<std::string> drawn;
  std::string world;
  for (const std::string& line : D3D8Journal()) {
    if (line.rfind("SetTransform(WORLD", 0) == 0) world = line;
    if (line.rfind("SetLight(", 0) == 0) drawn.push_back("light");
    if (line.rfind("DrawPrimitive(TRIANGLEFAN", 0) == 0) drawn.push_back("fan");
    if (line.rfind("DrawIndexedPrimitive(", 0) != 0) continue;
    float x = 0, y = 0, z = 0;
    const size_t row = world.rfind(", ");
    ASSERT_EQ(3, std::sscanf(world.c_str() + row + 2, "%f %f %f", &x, &y, &z)) << world;
    char label[32];
    if (y < -0.5f)
      std::snprintf(label, sizeof label, "environment");
    else if (y > 0.01f)
      std::snprintf(label, sizeof label, "lifted");
    else if (std::fabs(x) > 5.0f)
      std::snprintf(label, sizeof label, "reserve %d", int(std::lround((z + 3.3f) / 0.6f)) + (x > 0 ? 16 : 0));
    else if (std::fabs(x - std::round(x - 0.5f) - 0.5f) > 0.01f || std::fabs(z - std::round(z - 0.5f) - 0.5f) > 0.01f)
      std::snprintf(label, sizeof label, "between");
    else
      std::snprintf(label, sizeof label, "square %d", Square(int(std::lround(z + 3.5f)), int(std::lround(x + 3.5f))));
    drawn.push_back(label);
  }
  std::vector<std::string> expected = {"fan", "fan", "light", "light", "environment"};
  for (int square : {1, 3, 5, 7, 8, 10, 12, 14, 17, 19, /* 21 moves */ 23, 42, 44, 46, 49, 51, 53, 55, 56, 58, 60, 62})
    expected.push_back("square " + std::to_string(square));
  expected.insert(expected.end(), {"reserve 16", "lifted", "between"});  // the moving man and its shadow
  // Legal targets of the held man (slides, so final), then OK over a target, then SELECTED.
  expected.insert(expected.end(), {"square 24", "square 26", "square 26", "square 17"});
  EXPECT_EQ(expected, drawn);
}

TEST_F(ClientTest, AMarkerSetTwiceIsOneObjectAndMarkersNeverSetAreNotDrawn) {
  Start([](CCheckersClient& c) {
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) c.DefineSquare(row, column, SquareCentre(row, column), 0.5f);
    EXPECT_TRUE(c.SetSelectionMarker(CCheckersClient::MARKER_OK, "marker.x3d"));
    CGameObject* first = c.GetMarker(CCheckersClient::MARKER_OK);
    EXPECT_TRUE(c.SetSelectionMarker(CCheckersClient::MARKER_OK, "marker.x3d"));
    EXPECT_NE(first, c.GetMarker(CCheckersClient::MARKER_OK));
    EXPECT_FALSE(c.SetSelectionMarker(CCheckersClient::MARKER_BAD, "missing.x3d"));
  });
  Frame();
  Mouse(2, 1);
  Frame();
  ASSERT_EQ(1, client->GetMarkerPlace(CCheckersClient::MARKER_OK).shown);
  D3D8ClearJournal();
  client->Render();
  // 24 pieces and one OK marker; nothing for the other markers, the scenery or the lights.
  EXPECT_EQ(25u, D3D8JournalMatching("DrawIndexedPrimitive(").size());
  EXPECT_TRUE(D3D8JournalMatching("DrawPrimitive(").empty());
  EXPECT_TRUE(D3D8JournalMatching("SetLight(").empty());
}

// The handler of the event being dispatched starts the next game: the old client finishes its
// dispatch untouched, goes when it returns, and leaves the new game's events, listener and piece
// models alone.
CCheckersClient* (*g_restart)() = nullptr;
int w_Restart(lua_State*) {
  g_restart();
  return 0;
}
const LuaFunction kRestart[] = {LuaEntry<w_Restart>("Restart")};

TEST_F(ClientTest, AGameStartedFromAHandlerReplacesTheClientOnlyOnceItsDispatchReturns) {
  Start();
  Frame();
  LuaRegister(gui.Lua(), kRestart);
  static decltype(this) self;
  self = this;
  g_restart = [] {
    CCheckersClient::Discard(self->client);
    self->client = nullptr;
    self->Start();
    return self->client;
  };
  gui.Run(
      "local record = OnEvent\n"
      "function OnEvent(id, event, a, b, c, d)\n"
      "  record(id, event, a, b, c, d)\n"
      "  if event == 102 then Restart() end\n"
      "end\n");
  CCheckersClient* old = client;
  CCheckersClient::PostEvent(IntEvent(EC_GAMEOVER, 0));
  CCheckersClient::PostEvent(IntEvent(EC_SIDECHANGED, 1));  // the old game's: goes with it
  gui.TakeEvents();
  old->Update(1.0f / 30.0f);  // deleted on its way out
  ASSERT_NE(old, client);
  EXPECT_EQ(client, CCheckersClient::GetInstance());
  EXPECT_EQ(std::vector<std::string>({"0,102,0,0,0,0"}), gui.TakeEvents());
  EXPECT_FALSE(CPiece::PieceModels.empty()) << "the new game's models stay registered";
  Frame();  // the new game's EC_BOARDCHANGED
  EXPECT_EQ(24, PiecesOnSquares());
  EXPECT_FALSE(client->IsGameOver());
  delete client->GetPlayer(0)->MakeMove(int8_t(Square(2, 1)), int8_t(Square(3, 0)));
  EXPECT_NE(nullptr, NextMover()) << "the engine's events reach the new client";
  g_restart = nullptr;
}

TEST_F(ClientTest, AClientDiscardedByItsOwnSceneScriptIsGoneWhenLoadScriptsReturns) {
  static decltype(this) self;
  self = this;
  LuaRegister(gui.Lua(), kRestart);
  g_restart = [] {
    CCheckersClient::Discard(self->client);
    return self->client = nullptr;
  };
  gui.WriteScript("Scene.lua", "Restart()\nafterwards = 1\n");
  CCheckersClient* loading = new CCheckersClient(&clientHost);
  client = loading;
  EXPECT_FALSE(loading->LoadScripts(&engine));
  EXPECT_EQ(nullptr, client);
  EXPECT_EQ(1, gui.Number("afterwards")) << "the script itself runs to its end";
  EXPECT_EQ(nullptr, CCheckersClient::GetInstance());
  g_restart = nullptr;
}

TEST_F(ClientTest, AScriptThatFailsEndsLoadScriptsWithItsNameAndTheLuaError) {
  const struct {
    const char* script;
    const char* text;
  } cases[] = {
      {"this is not lua", "Lua Error - User Interface Load\nScript Name:Scripts\\Scene.lua\nError Message:"},
      {"error('no scene')", "Lua Error - User Interface Init\nScript Name:Scripts\\Scene.lua\nError Message:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    gui.WriteScript("Scene.lua", c.script);
    CCheckersClient* loading = new CCheckersClient(&clientHost);
    const std::string error = testsupport::CaughtError([&] { loading->LoadScripts(&engine); });
    EXPECT_NE(std::string::npos, error.find(c.text)) << error;
    CCheckersClient::Discard(loading);
    EXPECT_EQ(0, lua_gettop(gui.Lua()));
  }
  settings->SetEnvScript("Missing.lua");
  CCheckersClient* loading = new CCheckersClient(&clientHost);
  EXPECT_NE(std::string::npos, testsupport::CaughtError([&] {
                                 loading->LoadScripts(&engine);
                               }).find("User Interface Load\nScript Name:Scripts\\Missing.lua"));
  CCheckersClient::Discard(loading);
}

}  // namespace
