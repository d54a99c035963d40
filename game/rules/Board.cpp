/*
 * Builds the neighbour table at compile time, sets up board nodes, translates piece codes and
 * judges single steps. A board holds only the 32 dark squares, at row * 4 + column / 2, while
 * callers' square numbers are row * 8 + column. CheckMove splits such numbers and leaves the rules
 * to CheckMoveAt, which looks at one slide or jump alone, not at whether a capture elsewhere is
 * due.
 */
#include "rules/Board.h"

#include <cstddef>
#include <cstring>

namespace {

// Steps off the board are skipped and the rest packed, so a slot number is not a direction. From
// index 0 (row 0, column 1) a first-side man gets squares 4 and 5; the jump over 4 leaves the
// board, so its landing is -1, and the one over 5 lands on 9.
constexpr void FillNeighbours(Neighbours& n, int index, const int (*steps)[2], int count) {
  int row = IndexRow(index), column = IndexColumn(index);
  n.count = 0;
  for (int i = 0; i < count; ++i) {
    int r = row + steps[i][0], c = column + steps[i][1];
    if (!IsDarkSquare(r, c)) continue;
    n.square[n.count] = static_cast<int8_t>(r * 4 + c / 2);
    int lr = r + steps[i][0], lc = c + steps[i][1];
    n.landing[n.count] = IsDarkSquare(lr, lc) ? static_cast<int8_t>(lr * 4 + lc / 2) : -1;
    ++n.count;
  }
}

// Direction order: forward for each side's man, all four for kings.
constexpr NeighbourTable BuildNeighbours() {
  const int firstMan[][2] = {{1, -1}, {1, 1}};
  const int secondMan[][2] = {{-1, -1}, {-1, 1}};
  const int king[][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
  NeighbourTable t{};
  for (int index = 0; index < kBoardSquares; ++index) {
    FillNeighbours(t.entry[PIECE_FIRST_MAN][index], index, firstMan, 2);
    FillNeighbours(t.entry[PIECE_SECOND_MAN][index], index, secondMan, 2);
    FillNeighbours(t.entry[PIECE_FIRST_KING][index], index, king, 4);
    FillNeighbours(t.entry[PIECE_SECOND_KING][index], index, king, 4);
  }
  return t;
}

}  // namespace

constexpr NeighbourTable g_neighbourTable = BuildNeighbours();


// The copy stops where next begins, so a field added to BoardNode must stand before next to be
// copied.
void CopyBoardNode(BoardNode& to, const BoardNode& from) {
  // Everything but the free-list link, in one block.
  std::memcpy(static_cast<void*>(&to), &from, offsetof(BoardNode, next));
}

void SetStartPosition(BoardNode& node) {
  for (int i = 0; i < kBoardSquares; ++i)
    node.squares[i] = i < 12 ? PIECE_FIRST_MAN : (i < 20 ? PIECE_EMPTY : PIECE_SECOND_MAN);
  node.side = SIDE_FIRST;
  node.score = 0;
  // Every entry becomes the end mark, so PathLength gives 0.
  std::memset(node.path, kPathEnd, sizeof node.path);
}

BoardNode MakePosition(std::initializer_list<std::pair<int, int>> pieces, uint32_t side) {
  BoardNode node;
  // Gives the score and path defined values; its men are cleared right after.
  SetStartPosition(node);
  std::memset(node.squares, PIECE_EMPTY, sizeof node.squares);
  // Pairs on unplayable squares are skipped, and of two pairs for one square the later wins.
  for (const auto& p : pieces)
    if (IsPlayableSquare(p.first)) node.squares[SquareToIndex(p.first)] = ExternalToPieceCode(p.second);
  node.side = side;
  return node;
}

// A completely filled path has no end mark, so the size is tested before the entry is read.
int PathLength(const BoardNode& node) {
  int n = 0;
  while (n < kPathSize && node.path[n] != kPathEnd) ++n;
  return n;
}

// The sign tells the side and also a man's forward row direction, which CheckMoveAt relies on; the
// size tells man from king.
int PieceValue(uint8_t code) {
  switch (code) {
    case PIECE_FIRST_MAN: return 1;
    case PIECE_FIRST_KING: return 2;
    case PIECE_SECOND_MAN: return -1;
    case PIECE_SECOND_KING: return -2;
    default: return 0;
  }
}

int PieceCodeToExternal(int code) { return code >= 0 && code <= 3 ? code : -1; }

uint8_t ExternalToPieceCode(int code) {
  return code >= 0 && code <= 3 ? static_cast<uint8_t>(code) : static_cast<uint8_t>(PIECE_EMPTY);
}

bool IsPlayableSquare(int square) {
  return square >= 0 && square < 64 && IsDarkSquare(square / 8, square % 8);
}

int CheckMove(int from, int to, const uint8_t* board) {
  if (from < 0 || from > 63 || to < 0 || to > 63) return MOVE_ILLEGAL;
  return CheckMoveAt(from / 8, from % 8, to / 8, to % 8, board);
}

int CheckMoveAt(int fromRow, int fromColumn, int toRow, int toColumn, const uint8_t* board) {
  // Light squares alias dark ones in the internal index: they are never part of a move.
  if (!IsDarkSquare(fromRow, fromColumn) || !IsDarkSquare(toRow, toColumn)) return MOVE_ILLEGAL;
  int dr = toRow - fromRow, dc = toColumn - fromColumn;
  int distance = dr < 0 ? -dr : dr;
  if (distance != (dc < 0 ? -dc : dc)) return MOVE_ILLEGAL;
  uint8_t piece = board[fromRow * 4 + fromColumn / 2];
  uint8_t target = board[toRow * 4 + toColumn / 2];
  int v = PieceValue(piece);
  // A man's value times the row change is negative when it steps backward: 1 * -1 for the first
  // side, -1 * 1 for the second. Kings, at 2 and -2, are exempt.
  if ((v == 1 || v == -1) && v * dr < 0) return MOVE_ILLEGAL;
  // This also refuses a move onto its own square, where the target is the piece itself.
  if (piece == PIECE_EMPTY || target != PIECE_EMPTY) return MOVE_ILLEGAL;
  if (distance == 1) return MOVE_SLIDE;
  if (distance == 2) {
    // Both differences are 2 or -2 here, so the halves are exact: from 19 to 37 the middle is row
    // 3, column 4, index 14.
    int mr = fromRow + dr / 2, mc = fromColumn + dc / 2;
    uint8_t middle = board[mr * 4 + mc / 2];
    if (middle != PIECE_EMPTY && PieceColour(middle) != PieceColour(piece)) return MOVE_CAPTURE;
  }
  return MOVE_ILLEGAL;
}


