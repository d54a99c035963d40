#include "rules/Evaluate.h"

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

}  // namespace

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
