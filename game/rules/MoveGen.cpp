#include "rules/MoveGen.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Own man, own king, opponent man, opponent king; the opponent's man is its side value.
const uint8_t kFirstSideTable[4] = {0, 1, 2, 3};
const uint8_t kSecondSideTable[4] = {2, 3, 0, 1};

inline bool IsOpponent(const uint8_t* table, uint8_t code) {
  return code == table[2] || code == table[3];
}
inline bool IsCrowningRow(int index) { return index < 4 || index >= 28; }

// One diagonal step of every piece of a set, bit i being index i. Rows alternate their column
// offset, so a step shifts by 4 and by 3 or 5 by the row's parity; the masks drop steps off the edge.
constexpr uint32_t kEvenRows = 0x0F0F0F0Fu;
constexpr uint32_t kOddRows = 0xF0F0F0F0u;
constexpr uint32_t kEvenRowsButLast = 0x07070707u;  // not column 7
constexpr uint32_t kOddRowsButFirst = 0xE0E0E0E0u;  // not column 0
inline uint32_t StepNE(uint32_t p) { return (p & kEvenRowsButLast) << 5 | (p & kOddRows) << 4; }
inline uint32_t StepNW(uint32_t p) { return (p & kEvenRows) << 4 | (p & kOddRowsButFirst) << 3; }
inline uint32_t StepSE(uint32_t p) { return (p & kEvenRowsButLast) >> 3 | (p & kOddRows) >> 4; }
inline uint32_t StepSW(uint32_t p) { return (p & kEvenRows) >> 4 | (p & kOddRowsButFirst) >> 5; }

// The squares holding `code`, as bits.
inline uint32_t SquaresHolding(const uint8_t* squares, uint8_t code) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(code));
  __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares));
  __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + 16));
  uint32_t lowBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted)));
  uint32_t highBits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted)));
  return lowBits | highBits << 16;
#else
  uint32_t bits = 0;
  for (int i = 0; i < kBoardSquares; ++i) bits |= uint32_t(squares[i] == code) << i;
  return bits;
#endif
}

// Without a popcount instruction in the baseline, the compiler's builtin is a library call.
inline uint32_t BitCount(uint32_t v) {
  v = v - ((v >> 1) & 0x55555555u);
  v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
  return (((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
}

constexpr uint32_t kCrowningRows = 0xF000000Fu;

// Finished capture sequences of the piece on bit `at`, as CollectJumpSequences lists them: each
// taken piece leaves the board at once, and a man that crowns stops. 0 when there is no capture.
uint32_t CountJumpSequences(uint32_t at, bool up, bool down, bool king, uint32_t opponents, uint32_t empty) {
  uint32_t total = 0;
  auto jump = [&](uint32_t over, uint32_t landing) {
    if (king || (landing & kCrowningRows) == 0) {
      uint32_t further = CountJumpSequences(landing, up, down, king, opponents & ~over,
                                            (empty | at | over) & ~landing);
      total += further == 0 ? 1 : further;
    } else {
      ++total;
    }
  };
  uint32_t over, landing;
  if (up) {
    if ((over = StepNE(at) & opponents) != 0 && (landing = StepNE(over) & empty) != 0) jump(over, landing);
    if ((over = StepNW(at) & opponents) != 0 && (landing = StepNW(over) & empty) != 0) jump(over, landing);
  }
  if (down) {
    if ((over = StepSE(at) & opponents) != 0 && (landing = StepSE(over) & empty) != 0) jump(over, landing);
    if ((over = StepSW(at) & opponents) != 0 && (landing = StepSW(over) & empty) != 0) jump(over, landing);
  }
  return total;
}

// The side to move's pieces and the board around them, as bits.
struct SideMasks {
  uint32_t men, kings, opponents, empty;
  uint32_t up, down;  // pieces stepping towards higher rows, and towards lower rows
  uint32_t jumpers;   // pieces with a capture
};

SideMasks MasksOf(const uint8_t* squares, const uint8_t* table, bool firstSide) {
  SideMasks m;
  m.men = SquaresHolding(squares, table[0]);
  m.kings = SquaresHolding(squares, table[1]);
  m.opponents = SquaresHolding(squares, table[2]) | SquaresHolding(squares, table[3]);
  m.empty = SquaresHolding(squares, PIECE_EMPTY);
  m.up = m.kings | (firstSide ? m.men : 0);
  m.down = m.kings | (firstSide ? 0 : m.men);
  m.jumpers = (StepSW(StepSW(m.empty) & m.opponents) & m.up) | (StepSE(StepSE(m.empty) & m.opponents) & m.up) |
              (StepNE(StepNE(m.empty) & m.opponents) & m.down) | (StepNW(StepNW(m.empty) & m.opponents) & m.down);
  return m;
}
}  // namespace

void MoveList::Append(BoardNode* node) {
  if (count == capacity) {
    uint32_t grown = capacity == 0 ? 32 : capacity * 2;
    BoardNode** bigger = new BoardNode*[grown];
    if (count > 0) std::memcpy(bigger, nodes, count * sizeof(BoardNode*));
    delete[] nodes;
    nodes = bigger;
    capacity = grown;
  }
  nodes[count++] = node;
}

SearchContext::~SearchContext() { FreeSearchPools(); }

BoardNode* SearchContext::AllocBoardNode() {
  BoardNode* node = m_freeNodes;
  if (node != nullptr)
    m_freeNodes = node->next;
  else
    node = new BoardNode;
  node->next = nullptr;
  node->path[0] = kPathEnd;
  return node;
}

MoveList* SearchContext::AllocMoveList() {
  MoveList* list = m_freeLists;
  if (list != nullptr)
    m_freeLists = list->next;
  else
    list = new MoveList;
  list->next = nullptr;
  list->count = 0;
  return list;
}

void SearchContext::FreeNode(BoardNode* node) {
  node->next = m_freeNodes;
  m_freeNodes = node;
}

void SearchContext::ClearMoveList(MoveList* list) {
  for (uint32_t i = 0; i < list->count; ++i) FreeNode(list->nodes[i]);
  list->count = 0;
}

void SearchContext::FreeMoveList(MoveList* list) {
  if (list == nullptr) return;
  ClearMoveList(list);
  list->next = m_freeLists;
  m_freeLists = list;
}

void SearchContext::FreeSearchPools() {
  while (m_freeNodes != nullptr) {
    BoardNode* next = m_freeNodes->next;
    delete m_freeNodes;
    m_freeNodes = next;
  }
  while (m_freeLists != nullptr) {
    MoveList* next = m_freeLists->next;
    delete[] m_freeLists->nodes;
    delete m_freeLists;
    m_freeLists = next;
  }
}

BoardNode* SearchContext::MakeChild(const BoardNode& parent, int from, int to) {
  BoardNode* child = AllocBoardNode();
  CopyBoardNode(*child, parent);
  uint8_t piece = child->squares[from];
  child->squares[from] = PIECE_EMPTY;
  child->squares[to] = piece;
  int length = PathLength(parent);
  if (length == 0) {
    child->path[0] = static_cast<uint8_t>(from);
    length = 1;
  }
  if (length < kPathSize - 1) {
    child->path[length] = static_cast<uint8_t>(to);
    child->path[length + 1] = kPathEnd;
  }
  return child;
}

MoveList* SearchContext::GenerateMoves(const BoardNode& node) {
  m_sideTable = node.side == SIDE_FIRST ? kFirstSideTable : kSecondSideTable;
  m_captureFound = false;
  MoveList* list = AllocMoveList();
  const uint8_t* table = m_sideTable;
  // The parent's path is never read below the root: every child carries its own move only.
  BoardNode start;
  CopyBoardNode(start, node);
  start.path[0] = kPathEnd;
  const uint8_t* sq = start.squares;
  SideMasks m = MasksOf(sq, table, node.side == SIDE_FIRST);
  // Own pieces in index order; when captures are forced and there are some, only the capturing
  // pieces, as every slide would be dropped.
  uint32_t movers = forcedCapture && m.jumpers != 0 ? m.jumpers : m.men | m.kings;
  for (; movers != 0; movers &= movers - 1) {
    int index = __builtin_ctz(movers);
    uint8_t piece = sq[index];
    if ((m.jumpers >> index & 1u) != 0) {
      start.score = index;
      CollectJumpSequences(list, start);
    }
    if (m_captureFound && forcedCapture) continue;
    const Neighbours& n = GetNeighbours(piece, index);
    for (int i = 0; i < n.count; ++i) {
      int to = n.square[i];
      if (sq[to] != PIECE_EMPTY) continue;
      BoardNode* child = AllocBoardNode();
      CopyBoardNode(*child, start);
      child->squares[index] = PIECE_EMPTY;
      child->squares[to] = IsCrowningRow(to) ? table[1] : piece;
      child->side = table[2];
      child->path[0] = static_cast<uint8_t>(index);
      child->path[1] = static_cast<uint8_t>(to);
      child->path[2] = kPathEnd;
      list->Append(child);
    }
  }
  return list;
}

uint32_t SearchContext::CountMoves(const BoardNode& node) const {
  bool firstSide = node.side == SIDE_FIRST;
  SideMasks m = MasksOf(node.squares, firstSide ? kFirstSideTable : kSecondSideTable, firstSide);
  uint32_t captures = 0;
  for (uint32_t rest = m.jumpers; rest != 0; rest &= rest - 1) {
    uint32_t at = rest & (0u - rest);
    bool king = (m.kings & at) != 0;
    captures += CountJumpSequences(at, king || firstSide, king || !firstSide, king, m.opponents, m.empty);
  }
  // Captures replace every slide.
  if (captures > 0 && forcedCapture) return captures;
  uint32_t slides = BitCount(StepNE(m.up) & m.empty) + BitCount(StepNW(m.up) & m.empty) +
                    BitCount(StepSE(m.down) & m.empty) + BitCount(StepSW(m.down) & m.empty);
  return captures + slides;
}

MoveList* SearchContext::GenerateJumps(const BoardNode& node) {
  MoveList* list = AllocMoveList();
  if (node.score == 255 || node.score < 0 || node.score >= kBoardSquares) return list;
  int from = node.score;
  uint8_t piece = node.squares[from];
  const uint8_t* table = piece < 2 ? kFirstSideTable : kSecondSideTable;
  const Neighbours& n = GetNeighbours(piece, from);
  for (int i = 0; i < n.count; ++i) {
    int over = n.square[i], to = n.landing[i];
    if (to < 0 || !IsOpponent(table, node.squares[over]) || node.squares[to] != PIECE_EMPTY) continue;
    BoardNode* child = MakeChild(node, from, to);
    child->squares[over] = PIECE_EMPTY;
    child->score = to;
    if (IsCrowningRow(to)) {
      child->squares[to] = table[1];
      if (IsMan(piece)) child->score = 255;  // crowning ends the move
    }
    list->Append(child);
  }
  return list;
}

bool SearchContext::CollectJumpSequences(MoveList* list, const BoardNode& node) {
  MoveList* jumps = GenerateJumps(node);
  bool any = jumps->count > 0;
  uint32_t opponent = node.squares[node.score == 255 ? 0 : node.score] < 2 ? SIDE_SECOND : SIDE_FIRST;
  for (uint32_t i = 0; i < jumps->count; ++i) {
    BoardNode* step = jumps->nodes[i];
    if (CollectJumpSequences(list, *step)) {
      FreeNode(step);
      continue;
    }
    // No further capture: a finished sequence.
    if (forcedCapture && !m_captureFound) ClearMoveList(list);  // captures replace the slides
    m_captureFound = true;
    step->side = opponent;
    list->Append(step);
  }
  jumps->count = 0;
  FreeMoveList(jumps);
  return any;
}
