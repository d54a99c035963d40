#include "rules/Perft.h"

#include "rules/BitMoveGen.h"

namespace {

using bitgen::CanSlide;
using bitgen::SideView;

// The opponent's pieces that could slide onto the square `at`.
template <int Other>
inline uint64_t SlidersOnto(const SideView<Other>& them, uint64_t at) {
  return ((Step<-UP_LEFT>(at) | Step<-UP_RIGHT>(at)) & them.up) |
         ((Step<-DOWN_LEFT>(at) | Step<-DOWN_RIGHT>(at)) & them.down);
}

// The moves of the children of a node two plies above the horizon, counted. A slide from f to t
// changes the opponent's slides only onto t (now taken) and onto f (now free), so a child whose
// side to move has no capture (looked for on the masks) costs a few masks; the others are
// counted whole.
template <int Mover>
uint64_t CountGrandchildren(const BitPosition& position, bool forced) {
  constexpr int Other = 1 - Mover;
  uint64_t total = 0;
  const SideView<Mover> side(position);
  if (!forced || side.jumpers != 0) {
    auto count = [&](const BitMove& move) __attribute__((always_inline)) {
      total += bitgen::Count<Other>(Play(position, move), forced);
    };
    bitgen::ForEachMove<Mover>(position, forced, count);
    return total;
  }
  const SideView<Other> them(position);
  const uint64_t slides = bitgen::SlideCount(them);
  auto slide = [&](uint64_t from, uint64_t to) __attribute__((always_inline)) {
    const uint64_t path = from | to;
    if (bitgen::Jumpers<Other == 0>(them.own, them.kings, side.own ^ path, side.empty ^ path) != 0) {
      const uint64_t kings = (side.kings & from) != 0 ? path : to & kCrowningRowBits;
      total += bitgen::Count<Other>(Play(position, {path, 0, kings}), forced);
    } else {
      total += slides + BitCount(SlidersOnto(them, from)) - BitCount(SlidersOnto(them, to));
    }
  };
  for (uint64_t rest = CanSlide<UP_LEFT>(side.up, side.empty); rest != 0; rest &= rest - 1)
    slide(rest & (0 - rest), Step<UP_LEFT>(rest & (0 - rest)));
  for (uint64_t rest = CanSlide<UP_RIGHT>(side.up, side.empty); rest != 0; rest &= rest - 1)
    slide(rest & (0 - rest), Step<UP_RIGHT>(rest & (0 - rest)));
  for (uint64_t rest = CanSlide<DOWN_LEFT>(side.down, side.empty); rest != 0; rest &= rest - 1)
    slide(rest & (0 - rest), Step<DOWN_LEFT>(rest & (0 - rest)));
  for (uint64_t rest = CanSlide<DOWN_RIGHT>(side.down, side.empty); rest != 0; rest &= rest - 1)
    slide(rest & (0 - rest), Step<DOWN_RIGHT>(rest & (0 - rest)));
  return total;
}

// depth >= 2; the last ply is counted, not made.
template <int Mover>
uint64_t PerftBits(BitMoveStack& moves, const BitPosition& position, int depth, bool forced) {
  if (depth == 2) return CountGrandchildren<Mover>(position, forced);
  uint64_t total = 0;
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
