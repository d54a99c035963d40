// The search against the plain alpha-beta at the depths where their ways part most: every
// position of the bench's set at depths 8 and 9. Runs in the optimised build only (the plain
// search takes seconds there, minutes under the sanitizers).
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <utility>
#include <vector>

#include "rules/Bench.h"
#include "rules/Search.h"

namespace {

std::vector<std::pair<std::deque<int>, int32_t>> Best(SearchContext& context, const BoardNode& node, uint32_t depth,
                                                      bool plain) {
  std::atomic<bool> abort{false};
  Search search(context, &abort);
  MoveList* result = search.Run(node, depth, plain);
  std::vector<std::pair<std::deque<int>, int32_t>> moves;
  for (uint32_t i = 0; i < result->count; ++i)
    moves.push_back({BuildMovePath(*result->nodes[i]), result->nodes[i]->score});
  context.FreeMoveList(result);
  return moves;
}

}  // namespace

TEST(SearchDeep, TheBenchSetGivesThePlainSearchsBestMoves) {
  SearchContext context;
  for (const BenchPosition& position : BenchPositions()) {
    for (uint32_t depth : {8u, 9u}) {
      SCOPED_TRACE(testing::Message() << position.name << ", depth " << depth);
      EXPECT_EQ(Best(context, position.node, depth, false), Best(context, position.node, depth, true));
    }
  }
}
