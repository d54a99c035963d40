/*
 * Counts the positions reachable in a given number of moves along two paths and compares them:
 * Perft on a BoardNode, and InterfacePerft, which plays through CCheckersEngine's own calls.
 * InterfacePerft and Step call each other, one picking a move, the other playing it, and both
 * leave the board as they found it.
 */
#include "Perft.h"

#include <gtest/gtest.h>

#include <vector>

#include "RulesFakes.h"

namespace {

// Indexed by depth - 1, so eight entries allow depths 1 to 8.
const uint64_t kPublished[] = {7, 49, 302, 1469, 7361, 36768, 179740, 845931};

struct Saved {
  int pieces[64];
  uint32_t side;
};

Saved Save(CCheckersEngine& e) {
  Saved s;
  for (int sq = 0; sq < 64; ++sq) s.pieces[sq] = e.GetPieceAtSquare(static_cast<int8_t>(sq));
  // The engine reports the side as an index but is set with a SIDE_ constant, so it is converted
  // here, ready for Restore.
  s.side = e.GetSideToMove() == 0 ? SIDE_FIRST : SIDE_SECOND;
  return s;
}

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
  MoveTargetList* further = e.MakeMove(static_cast<int8_t>(from), static_cast<int8_t>(to));
  // A target that still reads -1 shows that no piece arrived there.
  EXPECT_NE(Save(e).pieces[to], -1) << "a listed step was refused";
  // A list means the same piece must capture on, so depth stays as it is. Null means the move is
  // complete, and only then is one level of depth used up.
  if (further != nullptr) {
    std::vector<MoveTarget> next(further->begin(), further->end());
    delete further;
    Saved mid = Save(e);
    for (const MoveTarget& t : next) {
      total += Step(e, to, t.square, depth);
      Restore(e, mid);
    }
  } else {
    total = InterfacePerft(e, depth - 1);
  }
  Restore(e, before);
  return total;
}

uint64_t InterfacePerft(CCheckersEngine& e, int depth) {
  // A finished line counts as one: at depth 1 the seven opening moves each come back as 1, giving
  // 7.
  if (depth == 0) return 1;
  uint64_t total = 0;
  for (int sq = 0; sq < 64; ++sq) {
    MoveTargetList* moves = e.GetLegalMoves(static_cast<int8_t>(sq));
    if (moves == nullptr) continue;
    // The targets are copied out because the caller has to delete the list.
    std::vector<MoveTarget> targets(moves->begin(), moves->end());
    delete moves;
    for (const MoveTarget& t : targets) total += Step(e, sq, t.square, depth);
  }
  return total;
}

}  // namespace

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
    // The node is built from the same placement and side as the engine, so any difference lies in
    // the move generation.
    BoardNode node = rulestest::MakeNode(pieces, side);
    for (int depth = 1; depth <= 4; ++depth)
      EXPECT_EQ(InterfacePerft(engine, depth), Perft(context, node, depth)) << "depth " << depth;
  }
}
