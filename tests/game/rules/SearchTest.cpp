/*
 * Checks the search and the evaluation by exact moves and scores. Hand-placed boards pin single
 * values, while the broad comparison runs Search::Run twice on each position, with and without the
 * plain flag, and demands the same result. Best turns a result list into values that outlive it,
 * and the positions come from Playout, ComputerGame and the bench's set. EvaluateOnePly is held in
 * the same way to BestChildEvaluation, on random boards and on a table of slides.
 */
#include "rules/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <vector>

#include "rules/Bench.h"
#include "rules/Evaluate.h"
#include "support/RulesFakes.h"
#include "win32/random.h"

using rulestest::MakeNode;

namespace {

// The path lists the squares from start to landing, as in 7, 14. Comparing two vectors of these
// checks paths, scores and order together.
struct Move {
  std::deque<int> path;
  int32_t score;
  bool operator==(const Move& o) const { return path == o.path && score == o.score; }
};

// The paths and scores are copied out before the list is freed. A null result, as a raised abort
// gives, becomes an empty vector.
std::vector<Move> Best(SearchContext& context, Search& search, const BoardNode& node, uint32_t depth,
                       bool plain) {
  MoveList* result = search.Run(node, depth, plain);
  std::vector<Move> moves;
  for (uint32_t i = 0; result != nullptr && i < result->count; ++i)
    moves.push_back({BuildMovePath(*result->nodes[i]), result->nodes[i]->score});
  context.FreeMoveList(result);
  return moves;
}

// Positions reached by a fixed random playout from the start.
std::vector<BoardNode> Playout(int plies, unsigned seed) {
  std::vector<BoardNode> positions;
  SearchContext context;
  BoardNode node;
  SetStartPosition(node);
  // Seeding here makes the playout depend on its two arguments alone.
  Win32Srand(seed);
  for (int ply = 0; ply < plies; ++ply) {
    MoveList* moves = context.GenerateMoves(node);
    if (moves->count == 0) {
      context.FreeMoveList(moves);
      break;
    }
    BoardNode next;
    // The child is copied because the list that holds it is freed before the next ply.
    CopyBoardNode(next, *moves->nodes[Win32Rand() % moves->count]);
    context.FreeMoveList(moves);
    node = next;
    // Ending the path at its first entry makes the position a root of its own, without the squares
    // of the move that led to it.
    node.path[0] = kPathEnd;
    // Keeps the positions after 6, 12, 18 plies and so on, so 40 plies give at most six. The
    // numbers are even, so the side to move is the one that starts.
    if (ply % 6 == 5) positions.push_back(node);
  }
  return positions;
}

// Positions of a game of the computer against itself at a shallow depth, out to its king endgame:
// the kind of position play reaches, unlike a random playout.
std::vector<BoardNode> ComputerGame(uint32_t depth, int plies) {
  std::vector<BoardNode> positions;
  SearchContext context;
  std::atomic<bool> abort{false};
  Search search(context, &abort);
  BoardNode node;
  SetStartPosition(node);
  for (int ply = 0; ply < plies; ++ply) {
    MoveList* best = search.Run(node, depth);
    if (best->count == 0) {
      context.FreeMoveList(best);
      break;
    }
    BoardNode next;
    // Equally good moves are taken in turn by the ply number, which varies the game without
    // chance: with three of them, ply 7 takes index 1.
    CopyBoardNode(next, *best->nodes[ply % best->count]);
    context.FreeMoveList(best);
    node = next;
    node.path[0] = kPathEnd;
    // Keeps the positions after 5, 10, 15 plies and so on, so both sides come to move among them.
    // 200 plies give at most 40.
    if (ply % 5 == 4) positions.push_back(node);
  }
  return positions;
}

}  // namespace

// The man in the corner on 7 can only go to 14. That move comes back with the fixed score -40000
// and no node counted, although depth 10 was asked for.
TEST(Search, SingleMoveIsNotSearched) {
  SearchContext context;
  std::atomic<bool> abort{false};
  Search search(context, &abort);
  BoardNode node = MakeNode({{7, 0}, {56, 2}}, SIDE_FIRST);
  std::vector<Move> best = Best(context, search, node, 10, false);
  ASSERT_EQ(best.size(), 1u);
  EXPECT_EQ(best[0].path, (std::deque<int>{7, 14}));
  EXPECT_EQ(best[0].score, -40000);
  EXPECT_EQ(search.nodes, 0u);
}

TEST(Search, DepthOneRatesTheMoversMaterial) {
  SearchContext context;
  context.forcedCapture = false;  // the slides stay beside the capture
  std::atomic<bool> abort{false};
  Search search(context, &abort);
  BoardNode node = MakeNode({{21, 0}, {30, 2}, {56, 2}}, SIDE_FIRST);
  MoveList* children = context.GenerateMoves(node);
  ASSERT_EQ(children->count, 2u);  // the capture first, then the one open slide
  // A child is rated for the opponent, who moves next, so both values are negated. The capture
  // leaves one man each, 0; the slide leaves one against two, -8.
  EXPECT_EQ(-EvaluateBoard(*children->nodes[0]) - -EvaluateBoard(*children->nodes[1]), 8);
  context.FreeMoveList(children);
  for (bool plain : {true, false}) {
    std::vector<Move> best = Best(context, search, node, 1, plain);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].path, (std::deque<int>{21, 39}));
    EXPECT_EQ(best[0].score, 0);
  }
}

TEST(Search, Evaluation) {
  struct Case { const char* what; rulestest::Placement pieces; uint32_t side; int32_t value; };
  // Values are for the side to move. A man counts 8 and a king 12, or 11 on an edge row, so the
  // third case is 11 - 12 = -1. Men on both 1 and 5, or on both 58 and 62, add 2 for their side:
  // the fourth case is 18 - 16. A side without pieces is 25000 down on top of the material.
  const Case cases[] = {
      {"no first-side piece", {{40, 2}}, SIDE_FIRST, -25008},
      {"no second-side piece, second to move", {{40, 0}}, SIDE_SECOND, -25008},
      {"kings on the edge rows count 11", {{1, 1}, {42, 3}}, SIDE_FIRST, -1},
      {"back rows", {{1, 0}, {5, 0}, {58, 2}, {42, 2}}, SIDE_FIRST, 2},
      {"both back rows", {{1, 0}, {5, 0}, {58, 2}, {62, 2}}, SIDE_SECOND, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EvaluateBoard(MakeNode(c.pieces, c.side)), c.value) << c.what;
}

TEST(Search, BlockedSideScoresItsMaterialPlusSixteen) {
  // Whatever the first side plays, the second side's man on 8 is left without a move.
  SearchContext context;
  std::atomic<bool> abort{false};
  Search search(context, &abort);
  BoardNode node = MakeNode({{8, 2}, {1, 0}, {3, 0}, {10, 0}, {17, 0}}, SIDE_FIRST);
  BoardNode blocked = node;
  blocked.side = SIDE_SECOND;
  // One man against four is 8 - 32. No move of the first side changes the material, so this value
  // also holds for the positions the search reaches.
  EXPECT_EQ(EvaluateBoard(blocked), -24);
  for (bool plain : {true, false}) {
    std::vector<Move> best = Best(context, search, node, 2, plain);
    ASSERT_FALSE(best.empty());
    for (const Move& m : best) EXPECT_EQ(m.score, 24 - 16);  // -(-24 + 16)
  }
}

TEST(Search, BreakTiesKeepsTheManNearerItsCrowningRow) {
  SearchContext context;
  MoveList* list = context.AllocMoveList();
  // The second side crowns on row 0. Its man stands on row 5 here and on row 3 in the next board,
  // which is therefore the one to keep.
  BoardNode a = MakeNode({{1, 0}, {42, 2}}, SIDE_FIRST);
  BoardNode b = MakeNode({{1, 0}, {26, 2}}, SIDE_FIRST);
  for (BoardNode* n : {&a, &b}) {
    // The list is freed through the context, so it gets nodes allocated there and not the two
    // local boards.
    BoardNode* copy = context.AllocBoardNode();
    CopyBoardNode(*copy, *n);
    copy->score = 7;
    list->Append(copy);
  }
  BreakTies(context, list);
  ASSERT_EQ(list->count, 1u);
  EXPECT_EQ(list->nodes[0]->squares[SquareToIndex(26)], PIECE_SECOND_MAN);
  EXPECT_EQ(list->nodes[0]->score, 7);
  context.FreeMoveList(list);
}

TEST(Search, SpeedUpsKeepTheBestMovesAndTheirOrder) {
  // Playouts from the start, a game of the computer, and the bench's set: the opening to the
  // slowest king endgames of self-play.
  std::vector<BoardNode> positions = Playout(40, 7);
  for (const std::vector<BoardNode>& more : {Playout(60, 1234), ComputerGame(3, 200)})
    positions.insert(positions.end(), more.begin(), more.end());
  for (const BenchPosition& b : BenchPositions()) positions.push_back(b.node);
  SearchContext context;
  std::atomic<bool> abort{false};
  Search fast(context, &abort);  // one table for every position and depth, as in a game
  Search plain(context, &abort);
  // Both capture rules go through the same fast search, so nothing it keeps from the forced pass
  // may change a result of the other.
  for (bool forced : {true, false}) {
    context.forcedCapture = forced;
    for (size_t p = 0; p < positions.size(); ++p) {
      // Without forced capture the trees are wider: a shallower comparison.
      for (uint32_t depth = 1; depth <= (forced ? 7u : 5u); ++depth) {
        EXPECT_EQ(Best(context, fast, positions[p], depth, false), Best(context, plain, positions[p], depth, true))
            << "position " << p << " depth " << depth << (forced ? "" : ", capture not forced");
      }
    }
  }
}

TEST(Search, RaisedAbortLeavesNoResult) {
  SearchContext context;
  std::atomic<bool> abort{true};
  Search search(context, &abort);
  BoardNode start;
  SetStartPosition(start);
  EXPECT_EQ(search.Run(start, 8, false), nullptr);
  EXPECT_EQ(search.Run(start, 8, true), nullptr);
  // The search holds a pointer to the flag, so lowering it is enough to make the same object
  // usable again.
  abort = false;
  EXPECT_FALSE(Best(context, search, start, 2, false).empty());
}

namespace {

// The children made and rated one by one, as the plain search's last ply does.
int32_t BestChildEvaluation(SearchContext& context, const BoardNode& node) {
  MoveList* children = context.GenerateMoves(node);
  int32_t best = EvaluateBoard(node);
  // A side without moves that is more than 16 behind gets 16 back: -24 becomes -8, while -16 stays
  // as it is.
  if (children->count == 0 && best < -16) best += 16;
  if (children->count > 0) best = -40000;
  for (uint32_t i = 0; i < children->count; ++i) best = std::max(best, -EvaluateBoard(*children->nodes[i]));
  context.FreeMoveList(children);
  return best;
}

}  // namespace

TEST(Search, OnePlyValueIsTheBestChildEvaluation) {
  // Crowded to sparse random boards, both sides, both capture rules.
  std::mt19937 random(5150u);
  SearchContext context;
  for (int board = 0; board < 20000; ++board) {
    // The last argument runs from 3 to 8 with the board number. The side alternates too, so the
    // first side meets 3, 5 and 7 and the second 4, 6 and 8.
    BoardNode node = rulestest::RandomBoard(random, board % 2 == 0 ? SIDE_FIRST : SIDE_SECOND, 3 + board % 6);
    for (bool forced : {true, false}) {
      context.forcedCapture = forced;
      // The generator reads the capture rule from the context and EvaluateOnePly takes it as an
      // argument, so both must be given the same one.
      ASSERT_EQ(EvaluateOnePly(ToBitPosition(node), forced), BestChildEvaluation(context, node))
          << "board " << board << (forced ? "" : ", capture not forced");
    }
  }
}

TEST(Search, OnePlyValueOfEachKindOfBestSlide) {
  struct Case {
    const char* what;
    rulestest::Placement pieces;
    uint32_t side;
    int32_t gain;  // over the evaluation of the position itself
  };
  // The gains follow from the piece values: crowning turns a man of 8 into a king of 11 on the
  // edge row, +3; a king leaving that row goes from 11 to 12; breaking up the back-row pair loses
  // its 2.
  const Case cases[] = {
      {"a man crowns", {{49, 0}, {1, 2}, {62, 3}}, SIDE_FIRST, 3},
      {"the second side's man crowns", {{10, 2}, {62, 0}}, SIDE_SECOND, 3},
      {"a king leaves the edge row", {{1, 1}, {62, 3}}, SIDE_FIRST, 1},
      {"a plain slide", {{19, 0}, {62, 2}}, SIDE_FIRST, 0},
      {"a king's only slide goes onto the edge row", {{8, 1}, {17, 2}, {26, 2}}, SIDE_FIRST, -1},
      {"the back-row pair has to move", {{1, 0}, {5, 0}, {62, 3}}, SIDE_FIRST, -2},
      {"the second side's back-row pair has to move", {{58, 2}, {62, 2}, {1, 1}}, SIDE_SECOND, -2},
      {"a blocked side 20 behind gets 16 back", {{8, 0}, {17, 2}, {26, 2}, {62, 3}}, SIDE_FIRST, 16},
  };
  SearchContext context;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardNode node = MakeNode(c.pieces, c.side);
    int32_t expected = EvaluateBoard(node) + c.gain;
    // The reference is held to the table as well, so a wrong entry in the table fails here and is
    // not taken for a fault of the fast evaluation.
    EXPECT_EQ(BestChildEvaluation(context, node), expected);
    EXPECT_EQ(EvaluateOnePly(ToBitPosition(node), true), expected);
  }
}
