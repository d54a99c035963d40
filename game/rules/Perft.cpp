#include "rules/Perft.h"

#include "rules/BitMoveGen.h"

namespace {

uint64_t PerftBits(BitMoveStack& moves, const BitPosition& position, int depth, bool forced) {
  // The last ply is counted, not made.
  if (depth == 1) return CountBitMoves(position, forced);
  const uint32_t first = moves.Size();
  const uint32_t end = first + GenerateBitMoves(position, forced, moves);
  uint64_t total = 0;
  for (uint32_t i = first; i < end; ++i) total += PerftBits(moves, Play(position, moves[i]), depth - 1, forced);
  moves.Truncate(first);
  return total;
}

}  // namespace

uint64_t Perft(SearchContext& context, const BoardNode& node, int depth) {
  if (depth <= 0) return 1;
  return PerftBits(context.BitMoves(), ToBitPosition(node), depth, context.forcedCapture);
}
