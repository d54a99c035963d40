/*
 * Supplies a fixed list of positions with their depths and searches one of them on request,
 * returning the nodes visited. The list is built on first use and then shared. Each run makes its
 * own Search, while the caller's context supplies and takes back the move list.
 */
#include "rules/Bench.h"

#include <atomic>

#include "rules/Search.h"

namespace {

// The computer's reply to the first side's opening slide 19-26.
BoardNode OpeningReply() {
  BoardNode node;
  SetStartPosition(node);
  // Square 19 is row 2, column 3 and holds a man at the start; 26 is row 3, column 2, one diagonal
  // step on and empty.
  node.squares[SquareToIndex(19)] = PIECE_EMPTY;
  node.squares[SquareToIndex(26)] = PIECE_FIRST_MAN;
  node.side = SIDE_SECOND;
  return node;
}

// Each pair is a square 0..63 and a piece code: 0 and 1 are the first side's man and king, 2 and 3
// the second's. Editing a position or depth changes the node total just as a change of the search
// would, so earlier totals no longer compare.
std::vector<BenchPosition> MakePositions() {
  return {
      {"opening reply", OpeningReply(), 10},
      {"middle game",
       MakePosition({{1, 0}, {3, 0}, {5, 0}, {10, 0}, {12, 0}, {17, 0}, {21, 0}, {24, 0},
                     {33, 2}, {37, 2}, {40, 2}, {42, 2}, {46, 2}, {51, 2}, {53, 2}, {60, 2}, {62, 2}},
                    SIDE_SECOND),
       10},
      {"men and kings, level 10",
       MakePosition({{8, 0}, {10, 3}, {12, 3}, {14, 3}, {33, 1}, {35, 1}, {37, 2}, {44, 0}}, SIDE_FIRST), 10},
      {"five kings against eight",
       MakePosition({{1, 1}, {5, 1}, {14, 1}, {19, 1}, {24, 1},
                     {40, 3}, {42, 3}, {44, 2}, {49, 2}, {53, 3}, {58, 2}, {60, 2}, {62, 3}},
                    SIDE_SECOND),
       12},
      {"three kings against four",
       MakePosition({{1, 1}, {12, 1}, {21, 1}, {42, 3}, {44, 3}, {53, 3}, {62, 3}}, SIDE_SECOND), 12},
      // The slowest searches found in 10500 games of the computer against itself (levels 1 to 10).
      {"self-play, level 8",
       MakePosition({{10, 3}, {14, 3}, {19, 3}, {21, 3}, {23, 0}, {30, 2}, {35, 1}, {37, 1}, {53, 1}}, SIDE_FIRST),
       12},
      {"self-play, level 8, kings",
       MakePosition({{8, 1}, {19, 3}, {30, 3}, {37, 3}, {49, 3}, {55, 3}, {62, 1}}, SIDE_SECOND), 12},
      {"self-play, level 4",
       MakePosition({{1, 1}, {3, 3}, {5, 0}, {21, 1}, {23, 2}, {26, 1}, {35, 1}, {53, 3}}, SIDE_FIRST), 12},
      {"self-play, level 8, a man each",
       MakePosition({{10, 3}, {19, 3}, {21, 1}, {26, 3}, {40, 1}, {42, 0}, {44, 1}}, SIDE_FIRST), 12},
      {"self-play, level 6",
       MakePosition({{5, 3}, {8, 1}, {12, 3}, {19, 3}, {21, 3}, {33, 3}, {35, 1}, {51, 1}}, SIDE_FIRST), 12},
      {"self-play, level 4, men",
       MakePosition({{1, 0}, {5, 0}, {10, 3}, {12, 3}, {19, 2}, {35, 1}, {44, 0}, {58, 2}, {62, 2}}, SIDE_SECOND),
       12},
      {"self-play, level 9",
       MakePosition({{10, 3}, {14, 1}, {24, 1}, {26, 3}, {30, 3}, {37, 3}, {53, 1}}, SIDE_SECOND), 12},
      {"self-play, level 4, back rows",
       MakePosition({{10, 3}, {12, 3}, {17, 3}, {19, 3}, {24, 1}, {35, 1}, {40, 0}, {44, 0}, {58, 2}, {62, 2}},
                    SIDE_SECOND),
       12},
  };
}

}  // namespace

const std::vector<BenchPosition>& BenchPositions() {
  // Built once, even if threads make the first call together; the reference stays valid until the
  // program ends.
  static const std::vector<BenchPosition> positions = MakePositions();
  return positions;
}

uint64_t SearchBenchPosition(SearchContext& context, const BenchPosition& position) {
  // Never set here, so the search is not cut short through it. Declared before the search, it
  // outlives the pointer the search was given.
  std::atomic<bool> abort{false};
  Search search(context, &abort);
  context.FreeMoveList(search.Run(position.node, position.depth));
  return search.nodes;
}
