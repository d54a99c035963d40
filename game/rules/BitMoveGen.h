// Move generation on the bit board: the search's and perft's generator. Its lists hold the same
// moves in the same order as SearchContext::GenerateMoves, whose order the search's tie breaks
// rest on. The side to move is a template argument of the inline forms, which perft and the
// search call with the side they know.
#pragma once

#include <cstdint>

#include "rules/Bitboard.h"

// Appends every move of the side to move: piece by piece in index order, each piece's capture
// sequences (depth first, each step in direction order) and then its slides; with `forced` a side
// that can capture gets only its captures. Returns how many it appended.
uint32_t GenerateBitMoves(const BitPosition& position, bool forced, BitMoveStack& moves);

// How many moves GenerateBitMoves would append, counted from the masks: perft's last ply.
uint32_t CountBitMoves(const BitPosition& position, bool forced);

namespace bitgen {

// Pieces of `movers` that can slide in direction D, and that can capture in it.
template <int D>
inline uint64_t CanSlide(uint64_t movers, uint64_t empty) {
  return movers & Step<-D>(empty);
}
template <int D>
inline uint64_t CanJump(uint64_t movers, uint64_t opponents, uint64_t empty) {
  return movers & Step<-D>(Step<-D>(empty) & opponents);
}

// Pieces of `own` with a capture: every piece forward, the kings among them backward too.
template <bool First>
inline uint64_t Jumpers(uint64_t own, uint64_t kings, uint64_t opponents, uint64_t empty) {
  constexpr int kForwardLeft = First ? UP_LEFT : DOWN_LEFT, kForwardRight = First ? UP_RIGHT : DOWN_RIGHT;
  constexpr int kBackLeft = First ? DOWN_LEFT : UP_LEFT, kBackRight = First ? DOWN_RIGHT : UP_RIGHT;
  uint64_t jumpers = CanJump<kForwardLeft>(own, opponents, empty) | CanJump<kForwardRight>(own, opponents, empty);
  if (kings != 0)
    jumpers |= CanJump<kBackLeft>(kings, opponents, empty) | CanJump<kBackRight>(kings, opponents, empty);
  return jumpers;
}

// The side to move and the board around it. The first side's men step up, the second's down.
template <int Mover>
struct SideView {
  static constexpr bool kFirst = Mover == 0;
  uint64_t own, opponents, empty, kings;
  uint64_t up, down;  // pieces that step up, and down
  uint64_t jumpers;   // pieces with a capture

  explicit SideView(const BitPosition& p)
      : own(p.pieces[Mover]),
        opponents(p.pieces[1 - Mover]),
        empty(p.Empty()),
        kings(p.pieces[Mover] & p.kings),
        up(kFirst ? own : kings),
        down(kFirst ? kings : own),
        jumpers(Jumpers<kFirst>(own, kings, opponents, empty)) {}
};

// The capture sequences of one piece, depth first, each finished one handed to the sink. A taken
// piece leaves the board at once; a man that crowns stops.
template <bool First, bool King, class Sink>
class CaptureWalk {
 public:
  CaptureWalk(uint64_t from, Sink& sink) : m_from(from), m_sink(sink) {}

  // The piece on `at` has a capture.
  void From(uint64_t at, uint64_t opponents, uint64_t empty, uint64_t taken) {
    if (King || First) {
      Jump<UP_LEFT>(at, opponents, empty, taken);
      Jump<UP_RIGHT>(at, opponents, empty, taken);
    }
    if (King || !First) {
      Jump<DOWN_LEFT>(at, opponents, empty, taken);
      Jump<DOWN_RIGHT>(at, opponents, empty, taken);
    }
  }

 private:
  template <int D>
  void Jump(uint64_t at, uint64_t opponents, uint64_t empty, uint64_t taken) {
    uint64_t over = Step<D>(at) & opponents;
    uint64_t landing = Step<D>(over) & empty;
    if (landing == 0) return;
    taken |= over;
    if (!King && (landing & kCrowningRowBits) != 0) {
      m_sink.Sequence(m_from, landing, taken, King, true);
      return;
    }
    opponents ^= over;
    empty = (empty | at | over) ^ landing;
    // Most sequences end here: look before going on.
    if (Jumpers<First>(landing, King ? landing : 0, opponents, empty) != 0)
      From(landing, opponents, empty, taken);
    else
      m_sink.Sequence(m_from, landing, taken, King, false);
  }

  uint64_t m_from;
  Sink& m_sink;
};

struct SequenceCounter {
  uint32_t count = 0;
  void Sequence(uint64_t, uint64_t, uint64_t, bool, bool) { ++count; }
};

// Hands each finished capture sequence to a move sink as a move.
template <class MoveSink>
struct SequenceToMove {
  MoveSink& sink;
  uint64_t kings;  // before the move
  void Sequence(uint64_t from, uint64_t landing, uint64_t taken, bool king, bool crowned) {
    uint64_t path = from ^ landing;
    sink({path, taken, (king ? path : (crowned ? landing : 0)) ^ (taken & kings)});
  }
};

// `piece` has a capture.
template <int Mover, class Sink>
inline void WalkCaptures(const SideView<Mover>& side, uint64_t piece, Sink& sink) {
  constexpr bool kFirst = SideView<Mover>::kFirst;
  if ((side.kings & piece) != 0)
    CaptureWalk<kFirst, true, Sink>(piece, sink).From(piece, side.opponents, side.empty, 0);
  else
    CaptureWalk<kFirst, false, Sink>(piece, sink).From(piece, side.opponents, side.empty, 0);
}

// A slide of `piece` in direction D when it has one: a man crowns on the far row.
template <int D, class MoveSink>
inline void Slide(MoveSink& sink, uint64_t slides, uint64_t piece, bool king) {
  if ((slides & piece) == 0) return;
  uint64_t to = Step<D>(piece);
  sink({piece | to, 0, king ? piece | to : to & kCrowningRowBits});
}

// Every move in generation order, each handed to `sink` (called with a BitMove).
template <int Mover, class MoveSink>
inline void ForEachMove(const BitPosition& p, bool forced, MoveSink& sink) {
  const SideView<Mover> side(p);
  SequenceToMove<MoveSink> captures{sink, p.kings};
  if (forced && side.jumpers != 0) {
    for (uint64_t rest = side.jumpers; rest != 0; rest &= rest - 1) WalkCaptures(side, rest & (0 - rest), captures);
    return;
  }
  const uint64_t upLeft = CanSlide<UP_LEFT>(side.up, side.empty);
  const uint64_t upRight = CanSlide<UP_RIGHT>(side.up, side.empty);
  const uint64_t downLeft = CanSlide<DOWN_LEFT>(side.down, side.empty);
  const uint64_t downRight = CanSlide<DOWN_RIGHT>(side.down, side.empty);
  // With forced capture there are no captures here; without, each piece's come before its slides.
  for (uint64_t rest = upLeft | upRight | downLeft | downRight | side.jumpers; rest != 0; rest &= rest - 1) {
    uint64_t piece = rest & (0 - rest);
    if ((side.jumpers & piece) != 0) WalkCaptures(side, piece, captures);
    bool king = (side.kings & piece) != 0;
    Slide<UP_LEFT>(sink, upLeft, piece, king);
    Slide<UP_RIGHT>(sink, upRight, piece, king);
    Slide<DOWN_LEFT>(sink, downLeft, piece, king);
    Slide<DOWN_RIGHT>(sink, downRight, piece, king);
  }
}

template <int Mover>
inline uint32_t Generate(const BitPosition& p, bool forced, BitMoveStack& moves) {
  const uint32_t start = moves.Size();
  auto push = [&moves](const BitMove& move) { moves.Push(move); };
  ForEachMove<Mover>(p, forced, push);
  return moves.Size() - start;
}

// Pieces that step up stand below row 7 (bits 0 to 30) and pieces that step down above row 0
// (bits 4 to 34), so each pair of directions packs into one word to count.
template <int Mover>
inline uint32_t SlideCount(const SideView<Mover>& side) {
  uint64_t up = CanSlide<UP_LEFT>(side.up, side.empty) | CanSlide<UP_RIGHT>(side.up, side.empty) << 32;
  uint64_t down = CanSlide<DOWN_LEFT>(side.down, side.empty) >> 4 | CanSlide<DOWN_RIGHT>(side.down, side.empty) << 28;
  return static_cast<uint32_t>(BitCount2(up, down));
}

template <int Mover>
inline uint32_t Count(const BitPosition& p, bool forced) {
  const SideView<Mover> side(p);
  if (side.jumpers == 0) return SlideCount(side);
  SequenceCounter counter;
  for (uint64_t rest = side.jumpers; rest != 0; rest &= rest - 1) WalkCaptures(side, rest & (0 - rest), counter);
  return forced ? counter.count : counter.count + SlideCount(side);
}

}  // namespace bitgen
