/*
 * Runs the bit-board move generator and the plain node-based one on the same positions and demands
 * identical move lists: the same count, order, boards, side to move and end squares. Both work
 * through one SearchContext, whose move stack has to be emptied after each comparison. Besides
 * comparing, the helper tallies the kinds of moves it met, and the random test ends by checking
 * those tallies, so a run that never produced the rare kinds fails instead of passing for nothing.
 */
#include "rules/BitMoveGen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "rules/MoveGen.h"
#include "support/RulesFakes.h"

namespace {

// The kinds overlap: a man that takes two pieces and crowns adds one each to captures,
// multiCaptures and crowningCaptures.
struct Coverage {
  int captures = 0, multiCaptures = 0, crowningCaptures = 0, circles = 0, crowningSlides = 0;
};

uint64_t BitOf(int index) { return uint64_t(1) << SquareBit(index); }

// The bit generator's list against the plain generator's, move by move: the board and side after
// the move, and its start and end square.
void ExpectSameMoves(SearchContext& context, const BoardNode& node, Coverage& coverage, const char* what) {
  BitMoveStack& moves = context.BitMoves();
  const BitPosition position = ToBitPosition(node);
  const uint32_t count = GenerateBitMoves(position, context.forcedCapture, moves);
  ASSERT_EQ(moves.Size(), count);
  ASSERT_EQ(CountBitMoves(position, context.forcedCapture), count) << what;
  MoveList* plain = context.GenerateMoves(node);
  ASSERT_EQ(count, plain->count) << what;
  for (uint32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message() << what << ", move " << i);
    const BoardNode& expected = *plain->nodes[i];
    const BitMove& move = moves[i];
    BoardNode after = node;
    FromBitPosition(Play(position, move), after);
    ASSERT_EQ(0, std::memcmp(after.squares, expected.squares, kBoardSquares));
    ASSERT_EQ(after.side, expected.side);
    int length = PathLength(expected);
    ASSERT_GE(length, 2);
    // mover is the start bit XOR the end bit. A king that circles back to its start square
    // therefore has mover 0, which is how circles are told apart below.
    ASSERT_EQ(move.mover, BitOf(expected.path[0]) ^ BitOf(expected.path[length - 1]));
    const uint64_t from = BitOf(expected.path[0]);
    // mover without the start bit leaves the landing square, so this is true when the piece was no
    // king before and stands there as one afterwards.
    const bool crowns = (from & position.kings) == 0 && (move.kings & move.mover & ~from) != 0;
    if (move.taken != 0) {
      ++coverage.captures;
      coverage.multiCaptures += BitCount(move.taken) > 1;
      coverage.circles += move.mover == 0;
      coverage.crowningCaptures += crowns;
    } else {
      coverage.crowningSlides += crowns;
    }
  }
  context.FreeMoveList(plain);
  moves.Truncate(0);
}

}  // namespace

TEST(BitMoveGen, SameMovesInTheSameOrderAsThePlainGenerator) {
  std::mt19937 random(77u);
  SearchContext context;
  Coverage coverage;
  char what[96];
  for (int board = 0; board < 8000; ++board) {
    // From crowded boards to sparse king endgames, where kings capture in circles.
    BoardNode node = rulestest::RandomBoard(random, SIDE_FIRST, 3 + board % 6);
    // Each board is compared four times, for either side to move and with capture forced or not:
    // 32000 comparisons in all.
    for (uint32_t side : {SIDE_FIRST, SIDE_SECOND}) {
      node.side = side;
      for (bool forced : {true, false}) {
        context.forcedCapture = forced;
        std::snprintf(what, sizeof what, "board %d, side %u%s", board, side, forced ? "" : ", capture not forced");
        ExpectSameMoves(context, node, coverage, what);
        // A failed ASSERT leaves only the helper, before its clean-up. Going on would compare
        // against a stack that still holds old moves.
        if (HasFatalFailure()) return;
      }
    }
  }
  std::printf("%d captures, %d multiple, %d crowning, %d circles; %d crowning slides\n", coverage.captures,
              coverage.multiCaptures, coverage.crowningCaptures, coverage.circles, coverage.crowningSlides);
  EXPECT_GT(coverage.multiCaptures, 1000);
  EXPECT_GT(coverage.crowningCaptures, 100);
  EXPECT_GT(coverage.circles, 0);
  EXPECT_GT(coverage.crowningSlides, 100);
}

TEST(BitMoveGen, KingCapturingInACircleBothWays) {
  // The king on 19 takes 26, 42, 44 and 28 round the square 35 and lands on 19 again, clockwise
  // and anticlockwise: two moves with the same board after them.
  SearchContext context;
  Coverage coverage;
  ExpectSameMoves(context, rulestest::MakeNode({{19, 1}, {26, 2}, {28, 2}, {42, 2}, {44, 2}}, SIDE_FIRST), coverage,
                  "circle");
  EXPECT_EQ(coverage.circles, 2);
}
