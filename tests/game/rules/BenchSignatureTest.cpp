// The bench signature: the total node count of the fixed benchmark. It changes only when the
// search's behaviour changes (its order, its cuts, its table); a change that keeps every result
// must still be shown to, and the new signature written here. Runs in the optimised build only:
// the set's deep endgames take minutes under the sanitizers.
#include <gtest/gtest.h>

#include <cstdio>

#include "rules/Bench.h"

namespace {
constexpr uint64_t kBenchSignature = 4119198;
}

TEST(BenchSignature, TotalNodesOfTheFixedSet) {
  SearchContext context;
  uint64_t total = 0;
  for (const BenchPosition& position : BenchPositions()) {
    uint64_t nodes = SearchBenchPosition(context, position);
    std::printf("%-32s depth %2u  %10llu nodes\n", position.name, position.depth,
                static_cast<unsigned long long>(nodes));
    total += nodes;
  }
  EXPECT_EQ(total, kBenchSignature);
}
