// The search's fixed benchmark: positions from the opening to king endgames (the slowest of
// self-play among them), each searched at a fixed depth from a cold table. The total node count
// is a signature that changes only when the search's behaviour changes.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"
#include "rules/MoveGen.h"

struct BenchPosition {
  const char* name;
  BoardNode node;
  uint32_t depth;
};

const std::vector<BenchPosition>& BenchPositions();

// Nodes of a fresh search of the position at its depth, as a new game's first search makes it.
uint64_t SearchBenchPosition(SearchContext& context, const BenchPosition& position);
