/*
 * Counts the leaves of the move tree to a fixed depth by separate routes and requires the numbers
 * to agree. Perft and CountMoves are held to PlainPerft and Generate, which build the children
 * through GenerateMoves, and the start position is held to a table of known counts. A further
 * route, InterfacePerft and Step, plays on a single CCheckersEngine; the two call each other, and
 * Step must put the position back before it returns, or the moves still to be tried would start
 * from the wrong board.
 */
#include "rules/Perft.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "support/RulesFakes.h"

namespace {

// The count for depth d stands at index d - 1: 7 for depth 1, 845931 for depth 8. The eight
// entries bound the depth loops that read the table.
const uint64_t kPublished[] = {7, 49, 302, 1469, 7361, 36768, 179740, 845931};

struct Saved {
  int pieces[64];
  uint32_t side;
};

// GetSideToMove answers 0 for the first side, while Restore hands SetSideToMove a SIDE_ constant,
// so the side is translated here.
Saved Save(CCheckersEngine& e) {
  Saved s;
  for (int sq = 0; sq < 64; ++sq) s.pieces[sq] = e.GetPieceAtSquare(static_cast<int8_t>(sq));
  s.side = e.GetSideToMove() == 0 ? SIDE_FIRST : SIDE_SECOND;
  return s;
}

// Only the squares and the side to move are put back. Step relies on that being enough for the
// engine to accept the next listed step, even in the middle of a capture.
void Restore(CCheckersEngine& e, const Saved& s) {
  for (int sq = 0; sq < 64; ++sq)
    if (IsPlayableSquare(sq)) e.SetSquare(static_cast<int8_t>(sq), static_cast<int8_t>(s.pieces[sq]));
  e.SetSideToMove(s.side);
}

uint64_t InterfacePerft(CCheckersEngine& e, int depth);

// One step of a move, and every continuation of its capture sequence.
uint64_t Step(CCheckersEngine& e, int from, int to, int depth) {
  Saved before = Save(e);
  uint64_t total = 0;
  // A null result means the move is over. Otherwise the capture goes on from the square just
  // reached.
  MoveTargetList* further = e.MakeMove(static_cast<int8_t>(from), static_cast<int8_t>(to));
  // An empty square reads as -1, so a piece on the target shows that the step was carried out.
  EXPECT_NE(Save(e).pieces[to], -1) << "a listed step was refused";
  if (further != nullptr) {
    std::vector<MoveTarget> next(further->begin(), further->end());
    delete further;
    // The continuations branch from the position after this step, so they need a snapshot of their
    // own beside the one taken before it.
    Saved mid = Save(e);
    for (const MoveTarget& t : next) {
      // The depth is passed on unchanged because a whole capture sequence is one ply. For a double
      // jump at depth 2 both steps run with 2, and only the second calls InterfacePerft with 1.
      total += Step(e, to, t.square, depth);
      Restore(e, mid);
    }
  } else {
    total = InterfacePerft(e, depth - 1);
  }
  Restore(e, before);
  return total;
}

// Depth 0 is one leaf. A side without moves gives 0 at greater depths, since no square adds
// anything.
uint64_t InterfacePerft(CCheckersEngine& e, int depth) {
  if (depth == 0) return 1;
  uint64_t total = 0;
  for (int sq = 0; sq < 64; ++sq) {
    MoveTargetList* moves = e.GetLegalMoves(static_cast<int8_t>(sq));
    if (moves == nullptr) continue;
    std::vector<MoveTarget> targets(moves->begin(), moves->end());
    delete moves;
    for (const MoveTarget& t : targets) total += Step(e, sq, t.square, depth);
  }
  return total;
}

// The reference: every leaf made by the generator.
uint64_t PlainPerft(SearchContext& context, const BoardNode& node, int depth) {
  if (depth == 0) return 1;
  MoveList* children = context.GenerateMoves(node);
  uint64_t total = 0;
  for (uint32_t i = 0; i < children->count; ++i) total += PlainPerft(context, *children->nodes[i], depth - 1);
  // The recursion above reads the nodes held by this list, so it is freed only after the loop.
  context.FreeMoveList(children);
  return total;
}

int PieceCount(const BoardNode& node) {
  int n = 0;
  for (uint8_t s : node.squares) n += s != PIECE_EMPTY;
  return n;
}

struct Generated {
  uint32_t count = 0;
  bool captures = false;       // the moves take pieces
  bool multiCapture = false;   // one of them more than one
};

// Captures are told from slides by the drop in pieces: a child with 7 pieces from a node with 9
// took two, which sets both flags.
Generated Generate(SearchContext& context, const BoardNode& node) {
  MoveList* children = context.GenerateMoves(node);
  Generated g;
  g.count = children->count;
  for (uint32_t i = 0; i < children->count; ++i) {
    int taken = PieceCount(node) - PieceCount(*children->nodes[i]);
    g.captures = g.captures || taken > 0;
    g.multiCapture = g.multiCapture || taken > 1;
  }
  context.FreeMoveList(children);
  return g;
}

// A placement pairs a square from 0 to 63 with a piece: 0 and 1 are the first side's man and king,
// 2 and 3 the second side's.
struct CountCase {
  const char* name;
  rulestest::Placement pieces;
  uint32_t side;
};

// Kings, branching multi-captures, crowning captures and pieces on every edge.
const CountCase kCountCases[] = {
    {"king's circular capture", {{19, 1}, {26, 2}, {28, 2}, {42, 2}, {44, 2}, {62, 2}, {7, 3}}, SIDE_FIRST},
    {"crowning capture ends the move", {{42, 0}, {51, 2}, {53, 2}, {1, 0}, {23, 3}}, SIDE_FIRST},
    {"king goes on from the far row", {{42, 1}, {51, 2}, {53, 2}, {1, 0}, {23, 3}}, SIDE_FIRST},
    {"second side crowns by capture", {{21, 2}, {12, 0}, {10, 0}, {62, 2}, {40, 1}, {30, 0}}, SIDE_SECOND},
    {"branching man captures",
     {{1, 0}, {3, 0}, {10, 2}, {12, 2}, {26, 2}, {28, 2}, {30, 2}, {42, 2}, {44, 2}, {46, 2}, {56, 3}},
     SIDE_FIRST},
    {"kings of both sides",
     {{1, 0}, {5, 0}, {10, 1}, {12, 0}, {19, 0}, {21, 1}, {28, 2}, {30, 3}, {37, 2}, {42, 2}, {44, 3}, {51, 2},
      {60, 2}},
     SIDE_SECOND},
    {"five kings against eight",
     {{1, 1}, {5, 1}, {14, 1}, {19, 1}, {24, 1}, {40, 3}, {42, 3}, {44, 2}, {49, 2}, {53, 3}, {58, 2}, {60, 2},
      {62, 3}},
     SIDE_SECOND},
    {"edge pieces",
     {{7, 1}, {8, 0}, {23, 3}, {39, 2}, {56, 3}, {24, 0}, {33, 2}, {55, 2}, {62, 1}},
     SIDE_FIRST},
};

}  // namespace

TEST(Perft, CountedLastPlyMatchesPlainRecursion) {
  for (const CountCase& c : kCountCases) {
    for (const auto& p : c.pieces) ASSERT_TRUE(IsPlayableSquare(p.first)) << c.name << ": " << p.first;
    for (bool forced : {true, false}) {
      SearchContext context;
      context.forcedCapture = forced;
      BoardNode node = rulestest::MakeNode(c.pieces, c.side);
      for (int depth = 1; depth <= 4; ++depth)
        EXPECT_EQ(Perft(context, node, depth), PlainPerft(context, node, depth))
            << c.name << ", depth " << depth << (forced ? "" : ", capture not forced");
    }
  }
}

TEST(Perft, LeafCountMatchesTheGeneratorOnRandomBoards) {
  // The fixed seed repeats the same boards on each run, so the board number in a failure can be
  // found again.
  std::mt19937 random(20240611u);
  SearchContext context;
  int withCaptures = 0, withMultiCaptures = 0;
  for (int board = 0; board < 3000; ++board) {
    BoardNode node = rulestest::RandomBoard(random, SIDE_FIRST);
    for (uint32_t side : {SIDE_FIRST, SIDE_SECOND}) {
      node.side = side;
      for (bool forced : {true, false}) {
        context.forcedCapture = forced;
        Generated g = Generate(context, node);
        ASSERT_EQ(context.CountMoves(node), g.count)
            << "board " << board << ", side " << side << (forced ? "" : ", capture not forced");
        // Only the forced rule is counted, so each of the 6000 pairs of board and side adds at
        // most 1 to either total.
        withCaptures += forced && g.captures;
        withMultiCaptures += forced && g.multiCapture;
      }
      // Three plies of plain recursion cost far more than one count, so only the first 60 boards
      // get them.
      if (board < 60) {
        context.forcedCapture = true;
        ASSERT_EQ(Perft(context, node, 3), PlainPerft(context, node, 3)) << "board " << board << ", side " << side;
      }
    }
  }
  // The boards must reach the capture count, not only the slides.
  EXPECT_GT(withCaptures, 3000);
  EXPECT_GT(withMultiCaptures, 500);
  std::printf("%d of 6000 boards with captures, %d with multi-captures\n", withCaptures, withMultiCaptures);
}

TEST(Perft, StartPositionMatchesPublishedCounts) {
  SearchContext context;
  BoardNode start;
  SetStartPosition(start);
  for (int depth = 1; depth <= 8; ++depth)
    EXPECT_EQ(Perft(context, start, depth), kPublished[depth - 1]) << "depth " << depth;
}

TEST(Perft, InterfaceRecursionGivesTheSameCounts) {
  CCheckersEngine engine;
  engine.NewGame();
  // One engine serves all six depths, which works because each InterfacePerft call leaves the
  // start position in place.
  for (int depth = 1; depth <= 6; ++depth)
    EXPECT_EQ(InterfacePerft(engine, depth), kPublished[depth - 1]) << "depth " << depth;
}

TEST(Perft, InterfaceAgreesInAKingMiddleGame) {
  // Kings and men of both sides with captures about: every capture sequence the generator
  // finds, the interface finds step by step.
  const rulestest::Placement pieces = {{1, 0}, {5, 0}, {10, 1}, {12, 0}, {19, 0}, {21, 1},
                                       {28, 2}, {30, 3}, {37, 2}, {42, 2}, {44, 3}, {51, 2}, {60, 2}};
  for (uint32_t side : {SIDE_FIRST, SIDE_SECOND}) {
    CCheckersEngine engine;
    engine.NewGame();
    rulestest::SetUp(engine, pieces, side);
    SearchContext context;
    BoardNode node = rulestest::MakeNode(pieces, side);
    for (int depth = 1; depth <= 4; ++depth)
      EXPECT_EQ(InterfacePerft(engine, depth), Perft(context, node, depth)) << "depth " << depth;
  }
}
