/*
 * Picks the template instance for the side to move, for callers that learn the side only at run
 * time.
 */
#include "rules/BitMoveGen.h"

uint32_t GenerateBitMoves(const BitPosition& position, bool forced, BitMoveStack& moves) {
  return position.mover == 0 ? bitgen::Generate<0>(position, forced, moves)
                             : bitgen::Generate<1>(position, forced, moves);
}

uint32_t CountBitMoves(const BitPosition& position, bool forced) {
  return position.mover == 0 ? bitgen::Count<0>(position, forced) : bitgen::Count<1>(position, forced);
}
