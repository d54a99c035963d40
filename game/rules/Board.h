// The checkers board: squares, piece codes, the position record and the move geometry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

// Piece codes by internal index (row*4 + column/2 of the 32 dark squares).
enum PieceCode : uint8_t {
  PIECE_FIRST_MAN = 0,
  PIECE_FIRST_KING = 1,
  PIECE_SECOND_MAN = 2,
  PIECE_SECOND_KING = 3,
  PIECE_EMPTY = 4,
};

// Sides are named by their man's code.
constexpr uint32_t SIDE_FIRST = 0;
constexpr uint32_t SIDE_SECOND = 2;

constexpr int kBoardSquares = 32;
constexpr uint8_t kPathEnd = 255;
// A move's path: its start and up to twelve landings (twelve is every opponent piece), the end mark.
constexpr int kPathSize = 16;

struct BoardNode {
  uint8_t squares[kBoardSquares];
  uint32_t side;
  // The search's value; the capturing piece's index (or 255) while jumps are generated.
  int32_t score;
  uint8_t path[kPathSize];
  BoardNode* next;  // free-list link of the node pool
};

void CopyBoardNode(BoardNode& to, const BoardNode& from);
void SetStartPosition(BoardNode& node);
// A board holding only the given pieces: (square number, external piece code); side 0 or 2.
BoardNode MakePosition(std::initializer_list<std::pair<int, int>> pieces, uint32_t side);
int PathLength(const BoardNode& node);

inline int PieceColour(uint8_t code) { return code < 2 ? 0 : (code < 4 ? 2 : 4); }
inline bool IsMan(uint8_t code) { return code == PIECE_FIRST_MAN || code == PIECE_SECOND_MAN; }
inline bool IsKing(uint8_t code) { return code == PIECE_FIRST_KING || code == PIECE_SECOND_KING; }
inline uint32_t OtherSide(uint32_t side) { return side == SIDE_FIRST ? SIDE_SECOND : SIDE_FIRST; }
// +1/+2 first side's man/king, -1/-2 the second side's, 0 empty.
int PieceValue(uint8_t code);
int PieceCodeToExternal(int code);
uint8_t ExternalToPieceCode(int code);

constexpr bool IsDarkSquare(int row, int column) {
  return row >= 0 && row < 8 && column >= 0 && column < 8 && ((row ^ column) & 1) != 0;
}
inline int SquareToIndex(int square) { return (square / 8) * 4 + (square % 8) / 2; }
constexpr int IndexRow(int index) { return index / 4; }
constexpr int IndexColumn(int index) { return 2 * (index % 4) + ((index / 4) % 2 == 0 ? 1 : 0); }
inline int IndexToSquare(int index) { return IndexRow(index) * 8 + IndexColumn(index); }
// A square number 0..63 on a dark square.
bool IsPlayableSquare(int square);

// 0 illegal, 1 slide, 2 capture; squares are row*8+column and must be dark.
enum MoveKind { MOVE_ILLEGAL = 0, MOVE_SLIDE = 1, MOVE_CAPTURE = 2 };
int CheckMove(int from, int to, const uint8_t* board);
int CheckMoveAt(int fromRow, int fromColumn, int toRow, int toColumn, const uint8_t* board);

// Diagonal neighbours of a piece in the fixed direction order, with the landing squares of
// captures over them (-1 off the board).
struct Neighbours {
  int count;
  int8_t square[4];
  int8_t landing[4];
};
struct NeighbourTable {
  Neighbours entry[5][kBoardSquares];
};
extern const NeighbourTable g_neighbourTable;
inline const Neighbours& GetNeighbours(uint8_t code, int index) {
  return g_neighbourTable.entry[code][index];
}
