#include "rules/BitMoveGen.h"

namespace {

// Pieces of `movers` that can slide in direction D, and that can capture in it.
template <int D>
inline uint64_t CanSlide(uint64_t movers, uint64_t empty) {
  return movers & Step<-D>(empty);
}
template <int D>
inline uint64_t CanJump(uint64_t movers, uint64_t opponents, uint64_t empty) {
  return movers & Step<-D>(Step<-D>(empty) & opponents);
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
        jumpers(CanJump<UP_LEFT>(up, opponents, empty) | CanJump<UP_RIGHT>(up, opponents, empty) |
                CanJump<DOWN_LEFT>(down, opponents, empty) | CanJump<DOWN_RIGHT>(down, opponents, empty)) {}
};

// The capture sequences of one piece, depth first, each finished one handed to the sink. A taken
// piece leaves the board at once; a man that crowns stops.
template <bool First, class Sink>
class CaptureWalk {
 public:
  CaptureWalk(uint64_t from, bool king, Sink& sink) : m_from(from), m_king(king), m_sink(sink) {}

  // False when the piece on `at` has no capture.
  bool From(uint64_t at, uint64_t opponents, uint64_t empty, uint64_t taken) {
    bool any = false;
    if (m_king || First) {
      any |= Jump<UP_LEFT>(at, opponents, empty, taken);
      any |= Jump<UP_RIGHT>(at, opponents, empty, taken);
    }
    if (m_king || !First) {
      any |= Jump<DOWN_LEFT>(at, opponents, empty, taken);
      any |= Jump<DOWN_RIGHT>(at, opponents, empty, taken);
    }
    return any;
  }

 private:
  template <int D>
  bool Jump(uint64_t at, uint64_t opponents, uint64_t empty, uint64_t taken) {
    uint64_t over = Step<D>(at) & opponents;
    uint64_t landing = Step<D>(over) & empty;
    if (landing == 0) return false;
    taken |= over;
    if (!m_king && (landing & kCrowningRowBits) != 0) {
      m_sink.Sequence(m_from, landing, taken, m_king, true);
    } else if (!From(landing, opponents ^ over, (empty | at | over) ^ landing, taken)) {
      m_sink.Sequence(m_from, landing, taken, m_king, false);
    }
    return true;
  }

  uint64_t m_from;
  bool m_king;
  Sink& m_sink;
};

struct SequenceCounter {
  uint32_t count = 0;
  void Sequence(uint64_t, uint64_t, uint64_t, bool, bool) { ++count; }
};

struct SequenceWriter {
  BitMoveStack& moves;
  uint64_t kings;  // before the move
  void Sequence(uint64_t from, uint64_t landing, uint64_t taken, bool king, bool crowned) {
    uint64_t path = from ^ landing;
    moves.Push({path, taken, (king ? path : (crowned ? landing : 0)) ^ (taken & kings)});
  }
};

template <int Mover, class Sink>
inline void WalkCaptures(const SideView<Mover>& side, uint64_t piece, Sink& sink) {
  CaptureWalk<SideView<Mover>::kFirst, Sink>(piece, (side.kings & piece) != 0, sink)
      .From(piece, side.opponents, side.empty, 0);
}

// A slide of `piece` in direction D when it has one: a man crowns on the far row.
template <int D>
inline void PushSlide(BitMoveStack& moves, uint64_t slides, uint64_t piece, bool king) {
  if ((slides & piece) == 0) return;
  uint64_t to = Step<D>(piece);
  moves.Push({piece | to, 0, king ? piece | to : to & kCrowningRowBits});
}

template <int Mover>
uint32_t Generate(const BitPosition& p, bool forced, BitMoveStack& moves) {
  const SideView<Mover> side(p);
  const uint32_t start = moves.Size();
  SequenceWriter writer{moves, p.kings};
  if (forced && side.jumpers != 0) {
    for (uint64_t rest = side.jumpers; rest != 0; rest &= rest - 1) WalkCaptures(side, rest & (0 - rest), writer);
    return moves.Size() - start;
  }
  const uint64_t upLeft = CanSlide<UP_LEFT>(side.up, side.empty);
  const uint64_t upRight = CanSlide<UP_RIGHT>(side.up, side.empty);
  const uint64_t downLeft = CanSlide<DOWN_LEFT>(side.down, side.empty);
  const uint64_t downRight = CanSlide<DOWN_RIGHT>(side.down, side.empty);
  // With forced capture there are no captures here; without, each piece's come before its slides.
  for (uint64_t rest = upLeft | upRight | downLeft | downRight | side.jumpers; rest != 0; rest &= rest - 1) {
    uint64_t piece = rest & (0 - rest);
    if ((side.jumpers & piece) != 0) WalkCaptures(side, piece, writer);
    bool king = (side.kings & piece) != 0;
    PushSlide<UP_LEFT>(moves, upLeft, piece, king);
    PushSlide<UP_RIGHT>(moves, upRight, piece, king);
    PushSlide<DOWN_LEFT>(moves, downLeft, piece, king);
    PushSlide<DOWN_RIGHT>(moves, downRight, piece, king);
  }
  return moves.Size() - start;
}

template <int Mover>
uint32_t Count(const BitPosition& p, bool forced) {
  const SideView<Mover> side(p);
  SequenceCounter counter;
  for (uint64_t rest = side.jumpers; rest != 0; rest &= rest - 1) WalkCaptures(side, rest & (0 - rest), counter);
  if (forced && counter.count != 0) return counter.count;
  return counter.count + BitCount(CanSlide<UP_LEFT>(side.up, side.empty)) +
         BitCount(CanSlide<UP_RIGHT>(side.up, side.empty)) + BitCount(CanSlide<DOWN_LEFT>(side.down, side.empty)) +
         BitCount(CanSlide<DOWN_RIGHT>(side.down, side.empty));
}

}  // namespace

uint32_t GenerateBitMoves(const BitPosition& position, bool forced, BitMoveStack& moves) {
  return position.mover == 0 ? Generate<0>(position, forced, moves) : Generate<1>(position, forced, moves);
}

uint32_t CountBitMoves(const BitPosition& position, bool forced) {
  return position.mover == 0 ? Count<0>(position, forced) : Count<1>(position, forced);
}
