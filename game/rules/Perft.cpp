#include "Perft.h"

uint64_t Perft(SearchContext& context, const BoardNode& node, int depth) {
  if (depth <= 0) return 1;
  MoveList* children = context.GenerateMoves(node);
  uint64_t total = 0;
  if (depth == 1) {
    total = children->count;
  } else {
    for (uint32_t i = 0; i < children->count; ++i) total += Perft(context, *children->nodes[i], depth - 1);
  }
  context.FreeMoveList(children);
  return total;
}
