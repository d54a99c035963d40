#include "rules/Perft.h"

uint64_t Perft(SearchContext& context, const BoardNode& node, int depth) {
  if (depth <= 0) return 1;
  // The last ply is counted, not made: making every leaf was most of the time.
  if (depth == 1) return context.CountMoves(node);
  MoveList* children = context.GenerateMoves(node);
  uint64_t total = 0;
  for (uint32_t i = 0; i < children->count; ++i) total += Perft(context, *children->nodes[i], depth - 1);
  context.FreeMoveList(children);
  return total;
}
