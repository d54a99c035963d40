#include "rules/Evaluate.h"

#include <algorithm>

#include "rules/BitMoveGen.h"

namespace {

// Squares 1 and 5 of the first side's back row, 58 and 62 of the second's.
constexpr uint64_t kBackRowBits[2] = {uint64_t(1) << SquareBit(0) | uint64_t(1) << SquareBit(2),
                                      uint64_t(1) << SquareBit(29) | uint64_t(1) << SquareBit(31)};

// Men 8, kings 12 (11 on the edge rows), 2 for the two back-row men.
int32_t SideTotal(uint64_t pieces, uint64_t kings, uint64_t backRow) {
  uint64_t own = pieces & kings;
  return 8 * BitCount(pieces) + 4 * BitCount(own) - BitCount(own & kCrowningRowBits) +
         ((pieces & ~kings & backRow) == backRow ? 2 : 0);
}

constexpr int32_t kNoSlide = -100;

// The most a slide can add to the mover's total, read from the masks: 3 for a man crowning, 1
// for a king leaving an edge row (11 to 12), 0 for a plain slide, -1 for a king onto an edge row,
// -2 for a man leaving the back-row pair; kNoSlide when there is no slide.
template <int Mover>
int32_t BestSlideGain(const bitgen::SideView<Mover>& side) {
  using bitgen::CanSlide;
  constexpr bool kFirst = Mover == 0;
  constexpr int kAhead1 = kFirst ? UP_LEFT : DOWN_LEFT, kAhead2 = kFirst ? UP_RIGHT : DOWN_RIGHT;
  constexpr int kBack1 = kFirst ? DOWN_LEFT : UP_LEFT, kBack2 = kFirst ? DOWN_RIGHT : UP_RIGHT;
  auto menCan = [&](uint64_t men, uint64_t to) {
    return (CanSlide<kAhead1>(men, to) | CanSlide<kAhead2>(men, to)) != 0;
  };
  auto kingsCan = [&](uint64_t kings, uint64_t to) {
    return (CanSlide<kAhead1>(kings, to) | CanSlide<kAhead2>(kings, to) | CanSlide<kBack1>(kings, to) |
            CanSlide<kBack2>(kings, to)) != 0;
  };
  const uint64_t men = side.own & ~side.kings;
  const uint64_t edgeKings = side.kings & kCrowningRowBits, innerKings = side.kings & ~kCrowningRowBits;
  const uint64_t inner = side.empty & ~kCrowningRowBits;  // a man ahead on the far row crowns
  const uint64_t backRow = kBackRowBits[Mover];
  const uint64_t backPair = (men & backRow) == backRow ? backRow : 0;
  if (menCan(men, side.empty & kCrowningRowBits)) return 3;
  if (edgeKings != 0 && kingsCan(edgeKings, side.empty)) return 1;
  if (menCan(men & ~backPair, inner) || (innerKings != 0 && kingsCan(innerKings, inner))) return 0;
  if (innerKings != 0 && kingsCan(innerKings, side.empty)) return -1;
  if (menCan(backPair, inner)) return -2;
  return kNoSlide;
}

template <int Mover>
int32_t OnePly(const BitPosition& p, bool forced) {
  const bitgen::SideView<Mover> side(p);
  if (side.jumpers != 0) {
    // Captures are made and rated (without forced capture the slides come with them).
    int32_t best = -40000;
    auto rate = [&](const BitMove& move) { best = std::max(best, -EvaluateBoard(Play(p, move))); };
    bitgen::ForEachMove<Mover>(p, forced, rate);
    return best;
  }
  const int32_t here = EvaluateBoard(p);
  const int32_t gain = BestSlideGain(side);
  if (gain == kNoSlide) return here < -16 ? here + 16 : here;
  return here + gain;
}

}  // namespace

int32_t EvaluateOnePly(const BitPosition& position, bool forced) {
  return position.mover == 0 ? OnePly<0>(position, forced) : OnePly<1>(position, forced);
}

int32_t EvaluateBoard(const BoardNode& node) {
  const uint8_t* sq = node.squares;
  int32_t first = 0, second = 0;
  for (int index = 0; index < kBoardSquares; ++index) {
    bool edgeRow = index < 4 || index >= 28;
    switch (sq[index]) {
      case PIECE_FIRST_MAN: first += 8; break;
      case PIECE_FIRST_KING: first += edgeRow ? 11 : 12; break;
      case PIECE_SECOND_MAN: second += 8; break;
      case PIECE_SECOND_KING: second += edgeRow ? 11 : 12; break;
      default: break;
    }
  }
  if (sq[0] == PIECE_FIRST_MAN && sq[2] == PIECE_FIRST_MAN) first += 2;
  if (sq[29] == PIECE_SECOND_MAN && sq[31] == PIECE_SECOND_MAN) second += 2;
  int32_t sum = first - second;
  if (first == 0) sum -= 25000;
  if (second == 0) sum += 25000;
  return node.side == SIDE_FIRST ? sum : -sum;
}

int32_t EvaluateBoard(const BitPosition& p) {
  int32_t first = SideTotal(p.pieces[0], p.kings, kBackRowBits[0]);
  int32_t second = SideTotal(p.pieces[1], p.kings, kBackRowBits[1]);
  int32_t sum = first - second;
  if (first == 0) sum -= 25000;
  if (second == 0) sum += 25000;
  return p.mover == 0 ? sum : -sum;
}

int32_t TieBreakScore(const BoardNode& node) {
  int32_t total = 0;
  for (int p = 0; p < kBoardSquares; ++p) {
    uint8_t code = node.squares[p];
    if (code != PIECE_SECOND_MAN && code != PIECE_SECOND_KING) continue;
    int pr = IndexRow(p), pc = IndexColumn(p);
    for (int q = 0; q < kBoardSquares; ++q) {
      uint8_t other = node.squares[q];
      if (other != PIECE_FIRST_MAN && other != PIECE_FIRST_KING) continue;
      if (code == PIECE_SECOND_MAN) {
        total += -16 * pr;  // closer to the crowning row
      } else {
        int dr = pr - IndexRow(q), dc = pc - IndexColumn(q);
        total += 16 - (dr < 0 ? -dr : dr) - (dc < 0 ? -dc : dc);  // close to the opponent
      }
    }
  }
  return total;
}
