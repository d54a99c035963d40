/*
 * Drives CCheckersEngine through its public calls and checks everything a step can touch: the
 * board, the search position, the returned targets, the scores, the recorded moves and the posted
 * events. The fixture joins an engine to a fake host, fake scores and a recorder that appends to
 * the shared Events() list. Tests put level and capture rule into the host's settings before
 * NewGame, which reads them, and then place their own board. MakeMove returns the captures that
 * must follow, or null both for a finished move and for a refused one, so a null result is backed
 * by other checks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/Search.h"
#include "support/RulesFakes.h"

using rulestest::Event;
using rulestest::Events;
using rulestest::FakeHost;
using rulestest::FakeScores;
using rulestest::Placement;
using rulestest::SetUp;
using rulestest::Targets;

namespace {

class EngineTest : public ::testing::Test {
 protected:
  // The host must be attached before NewGame, which reads its settings. The level table and the
  // event list are shared by all tests, so both are reset here and again in TearDown.
  void SetUp() override {
    ResetLevelTable();
    engine.SetHost(&host);
    engine.SetMoveScores(&scores);
    engine.NewGame();
    engine.SetEventCallback(rulestest::RecordEvent);
    Events().clear();
  }
  void TearDown() override {
    Events().clear();
    ResetLevelTable();
  }
  // The stored level takes effect through NewGame, which also rereads the capture rule and puts
  // the start position back. A test's own board has to be placed after this call.
  void NewGameAtLevel(int level) {
    host.settings.level = level;
    engine.NewGame();
    Events().clear();
  }
  // Replaces the board and the side to move but keeps the level and the capture rule of the
  // running game. Moves and events caused by the placing are dropped, so a test sees just its own.
  void Place(const Placement& pieces, uint32_t side) {
    // The namespace is spelled out because the fixture's own SetUp() hides the function named in
    // the using declaration.
    rulestest::SetUp(engine, pieces, side, rulestest::RecordEvent);
    host.moves.clear();
    Events().clear();
  }
  // Gives -1 for an empty square and also for a light one, so it cannot tell the two apart.
  int Piece(int square) { return engine.GetPieceAtSquare(static_cast<int8_t>(square)); }

  // Declared before the engine and therefore destroyed after it: the engine is given pointers to
  // both.
  FakeHost host;
  FakeScores scores;
  CCheckersEngine engine;
};

// Pairs of a target square and a flag: 1 when the step ends the move, 0 when another capture has
// to follow from there.
typedef std::vector<std::pair<int, int>> TargetVec;

}  // namespace

// Light squares and squares off the board answer -1 like empty ones: (0, 0) is light, and row 8
// and row -1 do not exist.
TEST_F(EngineTest, NewGamePostsOneBoardChange) {
  engine.NewGame();
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].type, uint32_t(EC_BOARDCHANGED));
  EXPECT_EQ(engine.GetSideToMove(), 0u);
  EXPECT_EQ(engine.GetPieceAt(0, 0), -1);
  EXPECT_EQ(engine.GetPieceAt(0, 1), 0);
  EXPECT_EQ(engine.GetPieceAt(7, 6), 2);
  EXPECT_EQ(engine.GetPieceAt(8, 1), -1);
  EXPECT_EQ(engine.GetPieceAt(-1, 0), -1);
}

TEST_F(EngineTest, NewGameReadsSettings) {
  host.settings.mustJump = 0;
  host.settings.level = 4;
  engine.NewGame();
  EXPECT_FALSE(engine.GetMustJump());
  EXPECT_EQ(engine.GetLevel(), 4);
  EXPECT_EQ(engine.GetSearchDepth(), 4u);
  // Without settings the defaults come back, compulsory capture and level 1, rather than the
  // values of the game before.
  host.hasSettings = false;
  engine.NewGame();
  EXPECT_TRUE(engine.GetMustJump());
  EXPECT_EQ(engine.GetLevel(), 1);
}

TEST_F(EngineTest, LevelIsClampedWhereItIsUsed) {
  struct Case { int level; uint32_t depth; float slideScore; };
  // The slide score is what the side not moving gains from a slide. It grows with the clamped
  // level, so level 50 gives the 4.0 of level 10 and level -7 the 1.0 of level 1.
  const Case cases[] = {{0, 1, 1.0f}, {-7, 1, 1.0f}, {50, 10, 4.0f}, {10, 10, 4.0f}, {3, 3, 1.5f}};
  for (const Case& c : cases) {
    NewGameAtLevel(c.level);
    EXPECT_EQ(engine.GetLevel(), c.level);  // kept as stored
    EXPECT_EQ(engine.GetSearchDepth(), c.depth) << c.level;
    scores.score[0] = scores.score[1] = 0;
    delete engine.MakeMove(19, 26);
    EXPECT_FLOAT_EQ(scores.score[1], c.slideScore) << c.level;
  }
  // Taken as a huge level and clamped to 10. Read as -1 it would end at depth 1.
  engine.SetLevel(0xFFFFFFFFu);
  EXPECT_EQ(engine.GetSearchDepth(), 10u);
}

TEST_F(EngineTest, ClearBoardEmptiesEverySquare) {
  engine.ClearBoard();
  for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(Piece(sq), -1) << sq;
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_EQ(Events()[0].type, uint32_t(EC_BOARDCHANGED));
  // The search starts from the new board, not the old one.
  for (uint8_t s : engine.GetSearchPosition().squares) EXPECT_EQ(s, PIECE_EMPTY);
}

TEST_F(EngineTest, SetSquareAndPlacePiece) {
  engine.ClearBoard();
  Events().clear();
  engine.SetSquare(62, 3);
  // Square 1 is filled before square 0 is tried: both halve to index 0, so a missing check for
  // light squares would overwrite this king with a man.
  engine.PlacePiece(1, 1);
  engine.SetSquare(0, 2);   // light: nothing
  engine.SetSquare(64, 2);  // off the board: nothing
  EXPECT_EQ(Piece(62), 3);
  EXPECT_EQ(Piece(1), 1);
  EXPECT_EQ(engine.GetPosition().squares[0], PIECE_FIRST_KING);  // square 0 did not alias square 1
  // The two refused squares post nothing.
  EXPECT_EQ(Events().size(), 2u);
  EXPECT_EQ(engine.GetSearchPosition().squares[31], PIECE_SECOND_KING);
}

// 42 is 5 * 8 + 2.
TEST_F(EngineTest, PackAndUnpackSquares) {
  EXPECT_EQ(engine.PackSquare(5, 2), 42);
  int8_t row = 0, column = 0;
  engine.UnpackSquare(42, row, column);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(column, 2);
}

TEST_F(EngineTest, LegalMovesInTheStartPosition) {
  struct Case { int square; bool null; TargetVec targets; };
  // Null and an empty list differ. Null means that no piece of the side to move stands there, as
  // on 40, which holds an opposing man. The man on 5 gets an empty list because its own men on 12
  // and 14 block it.
  const Case cases[] = {
      {21, false, {{28, 1}, {30, 1}}},
      {23, false, {{30, 1}}},
      {5, false, {}},
      {40, true, {}},
      {0, true, {}},
      {-1, true, {}},
      {64, true, {}},
      {28, true, {}},
  };
  for (const Case& c : cases) {
    MoveTargetList* list = engine.GetLegalMoves(static_cast<int8_t>(c.square));
    EXPECT_EQ(list == nullptr, c.null) << c.square;
    EXPECT_EQ(Targets(list), c.targets) << c.square;
  }
}

TEST_F(EngineTest, ForcedCaptureAndOptionalCapture) {
  const Placement pieces = {{21, 0}, {30, 2}, {17, 0}, {62, 2}};
  Place(pieces, SIDE_FIRST);
  // The man on 21 can take 30 and land on 39, so the man on 17 has no move at all, though it gets
  // an empty list and not null.
  EXPECT_EQ(Targets(engine.GetLegalMoves(17)), TargetVec{});
  EXPECT_EQ(Targets(engine.GetLegalMoves(21)), (TargetVec{{39, 1}}));
  EXPECT_EQ(engine.MakeMove(17, 24), nullptr);  // a slide while a capture is compulsory
  EXPECT_EQ(Piece(17), 0);

  engine.SetMustJump(false);
  Place(pieces, SIDE_FIRST);
  EXPECT_EQ(Targets(engine.GetLegalMoves(17)), (TargetVec{{24, 1}, {26, 1}}));
  // Even with optional capture, a piece that can capture lists just its captures: the open slide
  // from 21 to 28 is missing.
  EXPECT_EQ(Targets(engine.GetLegalMoves(21)), (TargetVec{{39, 1}}));
}

TEST_F(EngineTest, CrowningCaptureIsFinal) {
  // A man capturing onto row 7 ends its move, even with a king's capture open from there.
  Place({{42, 0}, {51, 2}, {53, 2}, {1, 0}}, SIDE_FIRST);
  EXPECT_EQ(Targets(engine.GetLegalMoves(42)), (TargetVec{{60, 1}}));
  EXPECT_EQ(engine.MakeMove(42, 60), nullptr);
  EXPECT_EQ(Piece(60), 1);
  EXPECT_EQ(Piece(53), 2);
  // A crowning brings 150 and a capture 100. The 149 of the crowning slide further down is the
  // same 150 less 1 for the slide.
  EXPECT_FLOAT_EQ(scores.score[0], 250.0f);
  // The crowning is posted before the step that caused it, so the step already carries the king's
  // code 1. A captured piece is reported as a move to -1, and the side change names the side that
  // has just moved.
  const std::vector<Event> expected = {
      {EC_CROWNED, {60}}, {EC_MOVE, {42, 60, 1}}, {EC_MOVE, {51, -1, -1}}, {EC_SIDECHANGED, {0}}};
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(engine.GetSideToMove(), 1u);
}

TEST_F(EngineTest, CrownOnlyMenOnTheFarRow) {
  // Each side has its own far row: row 0 for the second side's man on 3, row 7 for the first
  // side's man on 58. Crown does not ask whose turn it is, so both succeed with the first side to
  // move.
  Place({{1, 1}, {3, 2}, {58, 0}, {60, 3}, {42, 0}}, SIDE_FIRST);
  EXPECT_FALSE(engine.Crown(1));   // a king
  EXPECT_FALSE(engine.Crown(5));   // empty
  EXPECT_FALSE(engine.Crown(60));  // a king
  EXPECT_FALSE(engine.Crown(42));  // not on its far row
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(engine.Crown(3));
  EXPECT_TRUE(engine.Crown(58));
  EXPECT_EQ(Piece(3), 3);
  EXPECT_EQ(Piece(58), 1);
  EXPECT_EQ(Events(), (std::vector<Event>{{EC_CROWNED, {3}}, {EC_CROWNED, {58}}}));
}

TEST_F(EngineTest, BlockedSideLoses) {
  // The man on 1 still stands but cannot step: 8 and 10 are occupied, a capture over 8 would leave
  // the board, and the landing square behind 10 is taken by the man on 19. The event carries the
  // winner, side 1.
  Place({{1, 0}, {8, 2}, {10, 2}, {19, 2}}, SIDE_FIRST);
  EXPECT_TRUE(engine.CheckGameOver());
  EXPECT_EQ(Events(), (std::vector<Event>{{EC_GAMEOVER, {1}}}));
  Events().clear();
  Place({{40, 2}}, SIDE_FIRST);  // no first-side piece at all
  EXPECT_TRUE(engine.CheckGameOver());
  Place({{40, 2}, {1, 0}}, SIDE_SECOND);
  EXPECT_FALSE(engine.CheckGameOver());
}

TEST_F(EngineTest, DrawOfferTest) {
  struct Case { const char* what; Placement pieces; int secondType; bool draw; };
  // The first side need not be equal in value: a king and a man (3) draw against two kings (4),
  // two pieces each. One king against three does not, and neither does a board without kings.
  const Case cases[] = {
      {"3 kings against 2 kings and a man", {{1, 1}, {3, 1}, {5, 1}, {40, 3}, {42, 3}, {44, 2}}, 2, true},
      {"behind", {{1, 1}, {40, 3}, {42, 3}, {44, 3}}, 2, false},
      {"king and man against 2 kings", {{1, 1}, {10, 0}, {40, 3}, {42, 3}}, 2, true},
      {"two people", {{1, 1}, {3, 1}, {5, 1}, {40, 3}, {42, 3}, {44, 2}}, 1, false},
      {"no kings", {{1, 0}, {40, 2}}, 2, false},
  };
  for (const Case& c : cases) {
    // Set without a new game: the player type counts for the next IsDraw as it stands in the host.
    host.settings.secondPlayerType = c.secondType;
    Place(c.pieces, SIDE_FIRST);
    EXPECT_EQ(engine.IsDraw(), c.draw) << c.what;
  }
  NewGameAtLevel(1);
  EXPECT_FALSE(engine.IsDraw());  // 12 men each
  host.hasSettings = false;
  EXPECT_FALSE(engine.IsDraw());
}

TEST_F(EngineTest, FirstMoveScoresRecordsAndPosts) {
  EXPECT_EQ(engine.MakeMove(19, 26), nullptr);
  // A slide costs its mover a point and gives the other side the level's slide score.
  EXPECT_FLOAT_EQ(scores.score[0], -1.0f);
  EXPECT_FLOAT_EQ(scores.score[1], 1.0f);
  // The record numbers the dark squares from 1: square 19 has index 9 and is written 10, square 26
  // has index 13 and is written 14. The number after the slash is the piece code, and a capture
  // has x in place of the hyphen.
  EXPECT_EQ(host.moves, (std::vector<std::string>{"10-14/0"}));
  EXPECT_EQ(Events(), (std::vector<Event>{{EC_MOVE, {19, 26, 0}}, {EC_SIDECHANGED, {0}}}));
  EXPECT_EQ(engine.GetSearchPosition().squares[SquareToIndex(26)], PIECE_FIRST_MAN);
  EXPECT_EQ(engine.GetSearchPosition().side, SIDE_SECOND);
}

TEST_F(EngineTest, RefusedStepsChangeNothing) {
  struct Case { const char* what; Placement pieces; uint32_t side; int from, to; };
  const Placement start = {{10, 0}, {19, 0}, {21, 0}, {40, 2}, {42, 2}};
  // Squares 18 and 27 halve to the indices of 19 and 26, between which a slide is legal, so a step
  // tested by index alone would be played.
  const Case cases[] = {
      {"not diagonal", start, SIDE_FIRST, 19, 35},
      {"to a light square", start, SIDE_FIRST, 19, 27},
      {"light squares aliasing dark ones", start, SIDE_FIRST, 18, 27},
      {"from off the board", start, SIDE_FIRST, 64, 26},
      {"from a negative square", start, SIDE_FIRST, -1, 26},
      {"to off the board", start, SIDE_FIRST, 19, 90},
      {"piece of the side not to move", start, SIDE_FIRST, 40, 33},
      {"empty square", start, SIDE_FIRST, 26, 33},
      {"occupied target", start, SIDE_FIRST, 10, 19},
      {"a man backwards", {{28, 0}, {40, 2}}, SIDE_FIRST, 28, 19},
      {"a slide while a capture is compulsory", {{21, 0}, {30, 2}, {17, 0}}, SIDE_FIRST, 17, 24},
  };
  for (const Case& c : cases) {
    Place(c.pieces, c.side);
    scores.score[0] = scores.score[1] = 0;
    // A copy, not a reference, or the comparison below would set the board against itself.
    BoardNode before = engine.GetPosition();
    // Null alone proves nothing, since a finished move returns it too. The unchanged board, side,
    // events, record and scores show the refusal.
    EXPECT_EQ(engine.MakeMove(static_cast<int8_t>(c.from), static_cast<int8_t>(c.to)), nullptr) << c.what;
    EXPECT_EQ(std::memcmp(before.squares, engine.GetPosition().squares, 32), 0) << c.what;
    EXPECT_EQ(engine.GetPosition().side, c.side) << c.what;
    EXPECT_TRUE(Events().empty()) << c.what;
    EXPECT_TRUE(host.moves.empty()) << c.what;
    EXPECT_EQ(scores.score[0], 0.0f) << c.what;
    EXPECT_EQ(scores.score[1], 0.0f) << c.what;
  }
}

TEST_F(EngineTest, DoubleJumpAtLevelTen) {
  NewGameAtLevel(10);
  Place({{42, 2}, {35, 0}, {21, 0}, {1, 0}, {60, 2}}, SIDE_SECOND);
  // The man takes 35 and lands on 28, from where 21 can be taken with a landing on 14. The
  // returned list is that continuation, and the side to move stays the same until it is played.
  EXPECT_EQ(Targets(engine.MakeMove(42, 28)), (TargetVec{{14, 1}}));
  EXPECT_FLOAT_EQ(scores.score[1], 400.0f);
  EXPECT_EQ(engine.GetSideToMove(), 1u);
  // Inside the sequence only the capturing piece may go on, and only by capturing.
  EXPECT_EQ(engine.MakeMove(60, 53), nullptr);
  // 28 to 19 would be an ordinary slide for this man at any other time.
  EXPECT_EQ(engine.MakeMove(28, 19), nullptr);
  EXPECT_EQ(engine.MakeMove(28, 14), nullptr);
  // The first capture brought 400 and the second adds 1200: a later capture in one sequence is
  // worth more than the first. Both amounts carry the factor 4 of level 10.
  EXPECT_FLOAT_EQ(scores.score[1], 1600.0f);
  EXPECT_EQ(engine.GetSideToMove(), 0u);
  EXPECT_EQ(host.moves, (std::vector<std::string>{"22x15/2", "15x8/2"}));
  // Each step of the sequence posts its own move and removal, but the side change comes once,
  // after the last.
  const std::vector<Event> expected = {{EC_MOVE, {42, 28, 2}}, {EC_MOVE, {35, -1, -1}},
                                       {EC_MOVE, {28, 14, 2}}, {EC_MOVE, {21, -1, -1}},
                                       {EC_SIDECHANGED, {1}}};
  EXPECT_EQ(Events(), expected);
  EXPECT_EQ(Piece(35), -1);
  EXPECT_EQ(Piece(21), -1);
  EXPECT_EQ(Piece(14), 2);
}

TEST_F(EngineTest, KingsCircularCapture) {
  const Placement pieces = {{19, 1}, {26, 2}, {28, 2}, {42, 2}, {44, 2}, {62, 2}};
  Place(pieces, SIDE_FIRST);
  // Both ways round start here, over 26 to 33 or over 28 to 37. The flag 0 says that neither step
  // ends the move.
  EXPECT_EQ(Targets(engine.GetLegalMoves(19)), (TargetVec{{33, 0}, {37, 0}}));
  EXPECT_EQ(Targets(engine.MakeMove(19, 33)), (TargetVec{{51, 0}}));
  EXPECT_EQ(Targets(engine.MakeMove(33, 51)), (TargetVec{{37, 0}}));
  EXPECT_EQ(Targets(engine.MakeMove(51, 37)), (TargetVec{{19, 1}}));
  // The last capture lands on the square the king started from, so that square must count as empty
  // once the king has left it.
  EXPECT_EQ(engine.MakeMove(37, 19), nullptr);
  EXPECT_EQ(Piece(19), 1);
  for (int sq : {26, 28, 42, 44}) EXPECT_EQ(Piece(sq), -1);
  EXPECT_EQ(engine.GetSideToMove(), 1u);
  // The generator finds both directions round the circle as two moves.
  SearchContext context;
  MoveList* moves = context.GenerateMoves(rulestest::MakeNode(pieces, SIDE_FIRST));
  ASSERT_EQ(moves->count, 2u);
  for (uint32_t i = 0; i < 2; ++i) {
    // Five entries for four captures: the start and each landing, 19, 33, 51, 37, 19 or the
    // reverse.
    EXPECT_EQ(PathLength(*moves->nodes[i]), 5);
    EXPECT_EQ(BuildMovePath(*moves->nodes[i]).back(), 19);
    EXPECT_EQ(moves->nodes[i]->side, SIDE_SECOND);
  }
  context.FreeMoveList(moves);
}

TEST_F(EngineTest, SlideCountRule) {
  // Five kings each; the kings on 8 and 55 slide to and fro.
  const Placement five = {{1, 1}, {3, 1}, {5, 1}, {7, 1}, {8, 1}, {56, 3}, {58, 3}, {60, 3}, {62, 3}, {55, 3}};
  Place(five, SIDE_FIRST);
  // Four slides bring the board back to where it was, so the index modulo 4 can go on for as long
  // as a test needs.
  const int shuttle[4][2] = {{8, 17}, {55, 46}, {17, 8}, {46, 55}};
  for (int i = 0; i < 50; ++i) delete engine.MakeMove(shuttle[i % 4][0], shuttle[i % 4][1]);
  EXPECT_EQ(engine.GetSlideCounter(), 50);
  Events().clear();
  // The 51st slide makes the rule look. With five against five it posts the draw, ahead of the
  // step itself, and sets the counter back to 40, so the next look comes 11 slides later, at the
  // 62nd.
  delete engine.MakeMove(shuttle[50 % 4][0], shuttle[50 % 4][1]);
  ASSERT_GE(Events().size(), 2u);
  EXPECT_EQ(Events()[0].type, uint32_t(EC_DRAW));
  EXPECT_EQ(Events()[1].type, uint32_t(EC_MOVE));
  EXPECT_EQ(engine.GetSlideCounter(), 40);

  // Five against seven at depth 4: the search deepens instead, then again 11 slides later.
  NewGameAtLevel(4);
  Placement seven = five;
  seven.push_back({49, 3});
  seven.push_back({51, 3});
  Place(seven, SIDE_FIRST);
  for (int i = 0; i < 51; ++i) delete engine.MakeMove(shuttle[i % 4][0], shuttle[i % 4][1]);
  for (const Event& e : Events()) EXPECT_NE(e.type, uint32_t(EC_DRAW));
  // The look at the 51st slide raised the depth from 4 to 6, beyond what the level gives. Slides
  // 52 to 61 leave it there, and the 62nd raises it to 8.
  EXPECT_EQ(engine.GetSearchDepth(), 6u);
  for (int i = 51; i < 61; ++i) delete engine.MakeMove(shuttle[i % 4][0], shuttle[i % 4][1]);
  EXPECT_EQ(engine.GetSearchDepth(), 6u);
  delete engine.MakeMove(shuttle[61 % 4][0], shuttle[61 % 4][1]);
  EXPECT_EQ(engine.GetSearchDepth(), 8u);
}

// Whether the slide-count rule could have drawn the board at some depth: a network peer draws at
// a look of its own depth, and its draw is judged by this. The rule looks at the 51st slide in a
// row, the 62nd, the 73rd ..., and only the board of the step just played counts. The kings on 8
// and 55 slide to and fro.
TEST_F(EngineTest, TheSlideRuleCouldDrawRightAfterItLookedAtAnEndgameItDraws) {
  // What is done to the board after the steps. Each kind except kNone must take the possible draw
  // away, even when the same pieces are placed again.
  enum Rebuild { kNone, kNewGame, kNewGameAndTheBoard, kSetSquare, kPlacePiece, kClearBoard };
  struct Case {
    const char* name;
    Placement pieces;
    int slides;      // of the shuttle from the start
    TargetVec then;  // steps after them
    bool mustJump;
    Rebuild rebuild;  // after them
    bool couldDraw;
  };
  const Placement oneAgainstTwo = {{8, 1}, {55, 3}, {62, 3}};
  const Placement withAMan = {{8, 1}, {49, 0}, {55, 3}, {62, 3}};  // the man on 49 crowns on 56
  // A crowning played as the 51st step still counts as a look, although it clears the slide
  // counter. The case with a later capture turns compulsory capture off, because the kings on 33
  // and 42 attack each other from the start and the shuttle's slides would be refused.
  const Case cases[] = {
      {"before the first look", oneAgainstTwo, 50, {}, true, kNone, false},
      {"at the first look", oneAgainstTwo, 51, {}, true, kNone, true},
      {"the slide after it", oneAgainstTwo, 52, {}, true, kNone, false},
      {"the 56th slide", oneAgainstTwo, 56, {}, true, kNone, false},
      {"the 61st slide", oneAgainstTwo, 61, {}, true, kNone, false},
      {"the second look", oneAgainstTwo, 62, {}, true, kNone, true},
      {"a square set after the look", oneAgainstTwo, 51, {}, true, kSetSquare, false},
      {"a piece placed after the look", oneAgainstTwo, 51, {}, true, kPlacePiece, false},
      {"the board cleared after the look", oneAgainstTwo, 51, {}, true, kClearBoard, false},
      {"level", {{8, 1}, {1, 1}, {55, 3}, {62, 3}}, 51, {}, true, kNone, true},
      {"the first side ahead", {{8, 1}, {1, 1}, {55, 3}}, 51, {}, true, kNone, false},
      {"six first-side pieces", {{8, 1}, {1, 1}, {3, 1}, {5, 1}, {7, 1}, {12, 1}, {55, 3}, {62, 3}, {60, 3},
                                 {58, 3}, {56, 3}, {49, 3}},
       51, {}, true, kNone, false},
      {"a capture after the look", {{8, 1}, {33, 1}, {55, 3}, {62, 3}, {42, 3}}, 51, {{42, 24}}, false, kNone, false},
      {"a new game after the look", oneAgainstTwo, 51, {}, true, kNewGame, false},
      {"the board placed again in a new game", oneAgainstTwo, 51, {}, true, kNewGameAndTheBoard, false},
      {"a crowning at the look", withAMan, 50, {{49, 56}}, true, kNone, true},
      {"the slide after a crowning at the look", withAMan, 50, {{49, 56}, {46, 55}}, true, kNone, false},
      {"a crowning after the look", withAMan, 52, {{49, 56}}, true, kNone, false},
  };
  const int shuttle[4][2] = {{8, 17}, {55, 46}, {17, 8}, {46, 55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the new game, which reads it.
    host.settings.mustJump = c.mustJump ? 1 : 0;
    NewGameAtLevel(3);
    Place(c.pieces, SIDE_FIRST);
    for (int i = 0; i < c.slides; ++i) {
      Events().clear();
      delete engine.MakeMove(shuttle[i % 4][0], shuttle[i % 4][1]);
      // A refused step returns null like a finished one but posts nothing. An empty list here
      // therefore means that the shuttle broke off and the count of slides is wrong.
      ASSERT_FALSE(Events().empty()) << "slide " << i + 1;
    }
    for (const auto& step : c.then) {
      Events().clear();
      delete engine.MakeMove(step.first, step.second);
      ASSERT_FALSE(Events().empty()) << step.first << "-" << step.second;
    }
    if (c.rebuild == kNewGame || c.rebuild == kNewGameAndTheBoard) engine.NewGame();
    if (c.rebuild == kNewGameAndTheBoard) Place(c.pieces, SIDE_FIRST);
    // The boards set have sides the rule draws by: one king against three, or nothing at all.
    if (c.rebuild == kSetSquare) engine.SetSquare(60, 3);
    if (c.rebuild == kPlacePiece) engine.PlacePiece(60, 3);
    if (c.rebuild == kClearBoard) engine.ClearBoard();
    EXPECT_EQ(engine.SlideRuleCouldDraw(), c.couldDraw);
  }
  host.settings.mustJump = 1;
}

TEST_F(EngineTest, CrowningSlideClearsTheSlideCounter) {
  Place({{49, 0}, {10, 0}, {40, 2}}, SIDE_FIRST);
  delete engine.MakeMove(10, 19);
  delete engine.MakeMove(40, 33);
  // Men's slides count as well as kings', and both sides share one counter.
  EXPECT_EQ(engine.GetSlideCounter(), 2);
  // Cleared so that the crowning slide's score stands alone below.
  scores.score[0] = 0;
  delete engine.MakeMove(49, 56);
  EXPECT_EQ(engine.GetSlideCounter(), 0);
  EXPECT_EQ(Piece(56), 1);
  EXPECT_FLOAT_EQ(scores.score[0], 149.0f);
}

TEST_F(EngineTest, NoCallbackNoMessages) {
  engine.SetEventCallback(nullptr);
  delete engine.MakeMove(19, 26);
  engine.ClearBoard();
  engine.NewGame();
  EXPECT_TRUE(Events().empty());
  // Square 19 is filled again although the step had left it and ClearBoard had emptied it, so the
  // calls did their work without a callback.
  EXPECT_EQ(Piece(19), 0);
}

TEST_F(EngineTest, DepthControl) {
  SearchDepth d;
  d.maximum = 5;
  d.current = 3;
  // 3 - 5 would fall below 1 and stops there; 1 + 10 then stops at the maximum of 5. Raise is not
  // bound by the maximum but lifts it along with the current depth.
  d.Adjust(-5);
  EXPECT_EQ(d.current, 1u);
  d.Adjust(10);
  EXPECT_EQ(d.current, 5u);
  d.Raise(2);
  EXPECT_EQ(d.current, 7u);
  EXPECT_EQ(d.maximum, 7u);
}

TEST_F(EngineTest, ConfigureLevel) {
  // Levels outside 1 to 10 are ignored: the loop below finds each row still at its default, a
  // depth equal to its level.
  ConfigureLevel(11, 5, 0);
  ConfigureLevel(0, 5, 0);
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(GetLevelRow(level).depth, level);
  ConfigureLevel(1, 3, 40);
  EXPECT_EQ(GetLevelRow(1).depth, 3);
  EXPECT_EQ(GetLevelRow(1).weakChance, 40);
  // The depth of a row is clamped between 1 and kMaxSearchDepth, not refused.
  ConfigureLevel(2, 1000, 0);
  EXPECT_EQ(GetLevelRow(2).depth, kMaxSearchDepth);
  ConfigureLevel(2, -4, 0);
  EXPECT_EQ(GetLevelRow(2).depth, 1);
  // NewGame bounds later changes by the level number but keeps the depth SetLevel chose.
  NewGameAtLevel(1);
  // Row 1 was set to depth 3 above, and that is the depth in use. The maximum is 1, from the level
  // number, so the current depth can stand above its maximum.
  EXPECT_EQ(engine.GetSearchDepth(), 3u);
  EXPECT_EQ(engine.GetMaximumSearchDepth(), 1u);
}
