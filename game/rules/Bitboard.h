// The board as bit sets, for the search and perft: one word per side and one for the kings.
// Internal index i has bit i + i/8: a spare bit after every two rows makes each diagonal step a
// single shift (+4 and +5 towards higher rows, -5 and -4 towards lower ones) whose steps off the
// board's sides land on spare bits, outside every set.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/Board.h"

constexpr int SquareBit(int index) { return index + index / 8; }

constexpr uint64_t kBoardBits = 0x7FBFDFEFFull;         // the 32 squares
constexpr uint64_t kCrowningRowBits = 0x78000000Full;  // rows 0 and 7

// Diagonal steps as shifts, in the generator's direction order.
enum Direction : int { UP_LEFT = 4, UP_RIGHT = 5, DOWN_LEFT = -5, DOWN_RIGHT = -4 };

template <int D>
constexpr uint64_t Step(uint64_t bits) {
  return D > 0 ? bits << D : bits >> -D;
}

inline int LowestBit(uint64_t bits) { return __builtin_ctzll(bits); }

inline int BitCount(uint64_t v) {
#if defined(__POPCNT__)
  return __builtin_popcountll(v);
#else
  // Without the instruction the builtin is a library call.
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  return static_cast<int>((((v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full) * 0x0101010101010101ull) >> 56);
#endif
}

// The bit counts of two words, added.
inline int BitCount2(uint64_t a, uint64_t b) {
#if defined(__POPCNT__)
  return __builtin_popcountll(a) + __builtin_popcountll(b);
#else
  // Counts per 4 bits (at most 8 for the two words), then per byte; 128 bits keep the sum of the
  // bytes below 256.
  auto nibbles = [](uint64_t v) {
    v = v - ((v >> 1) & 0x5555555555555555ull);
    return (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  };
  uint64_t sum = nibbles(a) + nibbles(b);
  sum = (sum & 0x0F0F0F0F0F0F0F0Full) + ((sum >> 4) & 0x0F0F0F0F0F0F0F0Full);
  return static_cast<int>((sum * 0x0101010101010101ull) >> 56);
#endif
}

struct BitPosition {
  uint64_t pieces[2];  // the first side's, the second side's
  uint64_t kings;      // of both sides
  int mover;           // 0 the first side, 1 the second

  uint64_t Empty() const { return kBoardBits & ~(pieces[0] | pieces[1]); }
};

BitPosition ToBitPosition(const BoardNode& node);
// The squares and the side to move of `node`; its score and path stay.
void FromBitPosition(const BitPosition& position, BoardNode& node);

// A move as the changes it makes: the mover's from and to bits (none when a king's capture ends
// where it began), the pieces it takes, and the change of the king set.
struct BitMove {
  uint64_t mover;
  uint64_t taken;
  uint64_t kings;
};

inline BitPosition Play(const BitPosition& p, const BitMove& m) {
  BitPosition child;
  child.pieces[p.mover] = p.pieces[p.mover] ^ m.mover;
  child.pieces[1 - p.mover] = p.pieces[1 - p.mover] ^ m.taken;
  child.kings = p.kings ^ m.kings;
  child.mover = 1 - p.mover;
  return child;
}

// The generated moves of every ply of a search, one stretch per ply on one stack: a node's
// moves stand from the size it found to the size after its generation, and it truncates back to
// where it found it. Grows when a position has more moves than ever before, so a warm search does
// not allocate; indices stay valid across growth, references do not.
class BitMoveStack {
 public:
  uint32_t Size() const { return m_size; }
  const BitMove& operator[](uint32_t i) const { return m_moves[i]; }
  void Truncate(uint32_t size) { m_size = size; }
  void Push(const BitMove& move) {
    if (m_size == m_moves.size()) m_moves.resize(m_moves.empty() ? 256 : 2 * m_moves.size());
    m_moves[m_size++] = move;
  }

 private:
  std::vector<BitMove> m_moves;
  uint32_t m_size = 0;
};
