/*
 * Checks the board primitives that the rules rest on: the two square numberings, the piece codes,
 * the start layout, the test of a single step and the neighbour tables. Squares run from 0 to 63
 * as row * 8 + column, while a node stores just the 32 dark ones, numbered in the same order.
 */
#include "rules/Board.h"

#include <gtest/gtest.h>

#include "support/RulesFakes.h"

using rulestest::MakeNode;

// Square 19 is row 2, column 3, and halves to index 9. Two neighbouring squares share each half,
// so going back needs the row: dark squares have odd columns on even rows and even columns on odd
// rows.
TEST(Board, SquareNumberings) {
  struct Case { int square, index; };
  const Case cases[] = {{1, 0}, {7, 3}, {8, 4}, {14, 7}, {19, 9}, {26, 13}, {56, 28}, {62, 31}};
  for (const Case& c : cases) {
    EXPECT_EQ(SquareToIndex(c.square), c.index) << c.square;
    EXPECT_EQ(IndexToSquare(c.index), c.square) << c.index;
  }
  EXPECT_TRUE(IsPlayableSquare(1));
  EXPECT_FALSE(IsPlayableSquare(0));
  // Row 3, column 3 is light, although 27 halves to 13, the index of square 26.
  EXPECT_FALSE(IsPlayableSquare(27));
  EXPECT_FALSE(IsPlayableSquare(-1));
  EXPECT_FALSE(IsPlayableSquare(64));
}

// Codes 0 to 3 are first man, first king, second man and second king; 4 is empty and shows as -1
// outside. Values are signed by side, a king counting two men.
TEST(Board, PieceCodes) {
  EXPECT_EQ(PieceCodeToExternal(4), -1);
  EXPECT_EQ(PieceCodeToExternal(3), 3);
  EXPECT_EQ(ExternalToPieceCode(-1), PIECE_EMPTY);
  EXPECT_EQ(ExternalToPieceCode(9), PIECE_EMPTY);
  const int values[] = {1, 2, -1, -2, 0};
  for (int code = 0; code < 5; ++code) EXPECT_EQ(PieceValue(static_cast<uint8_t>(code)), values[code]);
}

TEST(Board, StartPosition) {
  BoardNode node;
  SetStartPosition(node);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(node.squares[i], i < 12 ? PIECE_FIRST_MAN : (i < 20 ? PIECE_EMPTY : PIECE_SECOND_MAN));
  EXPECT_EQ(node.side, SIDE_FIRST);
  EXPECT_EQ(node.path[0], kPathEnd);
}

TEST(Board, CheckMoveTable) {
  struct Case {
    const char* what;
    rulestest::Placement pieces;
    int from, to, expected;
  };
  // CheckMove gets no side to move, so the second side's man slides here although the node says
  // SIDE_FIRST. Number differences alone do not decide: 7 to 16 differs by 9 like a diagonal step,
  // but wraps round the edge.
  const Case cases[] = {
      {"forward capture", {{21, 0}, {30, 2}}, 21, 39, MOVE_CAPTURE},
      {"men do not capture backwards", {{39, 0}, {30, 2}}, 39, 21, MOVE_ILLEGAL},
      {"kings capture backwards", {{39, 1}, {30, 2}}, 39, 21, MOVE_CAPTURE},
      {"own piece is not captured", {{21, 0}, {30, 0}}, 21, 39, MOVE_ILLEGAL},
      {"nothing to capture", {{21, 0}}, 21, 39, MOVE_ILLEGAL},
      {"slide", {{21, 0}}, 21, 28, MOVE_SLIDE},
      {"man slides forward only", {{21, 0}}, 21, 12, MOVE_ILLEGAL},
      {"second man slides down", {{42, 2}}, 42, 33, MOVE_SLIDE},
      {"king slides back", {{21, 1}}, 21, 12, MOVE_SLIDE},
      {"occupied target", {{21, 0}, {28, 2}}, 21, 28, MOVE_ILLEGAL},
      {"empty from", {}, 21, 28, MOVE_ILLEGAL},
      {"not diagonal", {{21, 1}}, 21, 37, MOVE_ILLEGAL},
      {"distance 3", {{21, 1}}, 21, 48, MOVE_ILLEGAL},
      {"off the board", {{7, 1}}, 7, 16, MOVE_ILLEGAL},
      {"light squares alias dark ones", {{19, 0}}, 18, 27, MOVE_ILLEGAL},
      {"out of range", {{21, 0}}, 21, 64, MOVE_ILLEGAL},
      {"negative", {{1, 0}}, -1, 8, MOVE_ILLEGAL},
  };
  for (const Case& c : cases) {
    BoardNode node = MakeNode(c.pieces, SIDE_FIRST);
    EXPECT_EQ(CheckMove(c.from, c.to, node.squares), c.expected) << c.what;
  }
}

// The order is part of the contract: the higher row first, and the lower column first within a
// row, for kings of either side. landing[i] is the square behind square[i], as 33 lies behind 26
// seen from 19.
TEST(Board, NeighbourOrder) {
  // Square 19 is row 2, column 3: index 9.
  const Neighbours& man = GetNeighbours(PIECE_FIRST_MAN, 9);
  ASSERT_EQ(man.count, 2);
  EXPECT_EQ(IndexToSquare(man.square[0]), 26);
  EXPECT_EQ(IndexToSquare(man.square[1]), 28);
  EXPECT_EQ(IndexToSquare(man.landing[0]), 33);
  const Neighbours& king = GetNeighbours(PIECE_SECOND_KING, 9);
  ASSERT_EQ(king.count, 4);
  const int squares[] = {26, 28, 10, 12};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(IndexToSquare(king.square[i]), squares[i]);
  // Square 7 (row 0, column 7): one neighbour, no landing beyond the edge for a king going up.
  const Neighbours& corner = GetNeighbours(PIECE_FIRST_KING, 3);
  ASSERT_EQ(corner.count, 1);
  EXPECT_EQ(IndexToSquare(corner.square[0]), 14);
  EXPECT_EQ(IndexToSquare(corner.landing[0]), 21);
  EXPECT_EQ(GetNeighbours(PIECE_EMPTY, 9).count, 0);
}
