// Leaf counts of the move generator, to check it against the published counts.
#pragma once

#include <cstdint>

#include "rules/Board.h"
#include "rules/MoveGen.h"

uint64_t Perft(SearchContext& context, const BoardNode& node, int depth);
