/*
 * Converts a board between one byte per square and bit sets, square by square, with SquareBit
 * giving each square's bit in both directions.
 */
#include "rules/Bitboard.h"

BitPosition ToBitPosition(const BoardNode& node) {
  BitPosition p{{0, 0}, 0, node.side == SIDE_FIRST ? 0 : 1};
  for (int index = 0; index < kBoardSquares; ++index) {
    uint8_t code = node.squares[index];
    // An empty square's code lies above the four piece codes and sets no bit.
    if (code > PIECE_SECOND_KING) continue;
    // Index 31 becomes bit 34, so the shifted one must be 64 bits wide.
    uint64_t bit = uint64_t(1) << SquareBit(index);
    p.pieces[code < PIECE_SECOND_MAN ? 0 : 1] |= bit;
    if (IsKing(code)) p.kings |= bit;
  }
  return p;
}

void FromBitPosition(const BitPosition& p, BoardNode& node) {
  for (int index = 0; index < kBoardSquares; ++index) {
    uint64_t bit = uint64_t(1) << SquareBit(index);
    bool king = (p.kings & bit) != 0;
    if ((p.pieces[0] & bit) != 0)
      node.squares[index] = king ? PIECE_FIRST_KING : PIECE_FIRST_MAN;
    else if ((p.pieces[1] & bit) != 0)
      node.squares[index] = king ? PIECE_SECOND_KING : PIECE_SECOND_MAN;
    else
      node.squares[index] = PIECE_EMPTY;
  }
  node.side = p.mover == 0 ? SIDE_FIRST : SIDE_SECOND;
}
