#include "rules/Perft.h"

#include "rules/BitMoveGen.h"

namespace {

// depth >= 2; the last ply is counted, not made.
template <int Mover>
uint64_t PerftBits(BitMoveStack& moves, const BitPosition& position, int depth, bool forced) {
  uint64_t total = 0;
  if (depth == 2) {
    // Each child counted as it is generated: no move list.
    auto count = [&](const BitMove& move) __attribute__((always_inline)) {
      total += bitgen::Count<1 - Mover>(Play(position, move), forced);
    };
    bitgen::ForEachMove<Mover>(position, forced, count);
    return total;
  }
  const uint32_t first = moves.Size();
  const uint32_t end = first + bitgen::Generate<Mover>(position, forced, moves);
  for (uint32_t i = first; i < end; ++i)
    total += PerftBits<1 - Mover>(moves, Play(position, moves[i]), depth - 1, forced);
  moves.Truncate(first);
  return total;
}

}  // namespace

uint64_t Perft(SearchContext& context, const BoardNode& node, int depth) {
  if (depth <= 0) return 1;
  const BitPosition position = ToBitPosition(node);
  const bool forced = context.forcedCapture;
  if (depth == 1) return CountBitMoves(position, forced);
  return position.mover == 0 ? PerftBits<0>(context.BitMoves(), position, depth, forced)
                             : PerftBits<1>(context.BitMoves(), position, depth, forced);
}
