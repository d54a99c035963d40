/*
 * Builds the successor positions of a board node, drawing nodes and lists from two free lists kept
 * by the context. GenerateMoves walks the mover's pieces, first collecting a piece's capture
 * sequences by recursion over single jumps, then adding its slides. m_captureFound links the two
 * steps: GenerateMoves resets it, and the first finished capture sets it, which under
 * forcedCapture drops the slides listed so far and stops further ones. A returned list holds its
 * nodes until FreeMoveList takes both back.
 */
#include "rules/MoveGen.h"

#include <cstring>

#include "rules/BitMoveGen.h"

namespace {
// Own man, own king, opponent man, opponent king; the opponent's man is its side value.
const uint8_t kFirstSideTable[4] = {0, 1, 2, 3};
const uint8_t kSecondSideTable[4] = {2, 3, 0, 1};

inline bool IsOpponent(const uint8_t* table, uint8_t code) {
  return code == table[2] || code == table[3];
}
// Both end rows count for either side, which relies on a man's neighbours leading only toward its
// far row.
inline bool IsCrowningRow(int index) { return index < 4 || index >= 28; }
}  // namespace

void MoveList::Append(BoardNode* node) {
  if (count == capacity) {
    // Room goes 0, 32, 64, 128; only the pointers are copied, so nodes keep their addresses.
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

// A recycled node keeps its old squares, side and score; the caller must fill them.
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

// Reaches only what was returned: nodes and lists still held by a caller are not on the free
// lists.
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
  // The start is written only at the first step: jumps 1 to 10 to 19 give 1, 10 and then 1, 10,
  // 19. A full path stops growing while the board still changes.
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
  for (int index = 0; index < kBoardSquares; ++index) {
    uint8_t piece = sq[index];
    if (piece != table[0] && piece != table[1]) continue;
    // GenerateJumps reads the capturing piece's index from score.
    start.score = index;
    CollectJumpSequences(list, start);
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
  return CountBitMoves(ToBitPosition(node), forcedCapture);
}

MoveList* SearchContext::GenerateJumps(const BoardNode& node) {
  MoveList* list = AllocMoveList();
  if (node.score == 255 || node.score < 0 || node.score >= kBoardSquares) return list;
  int from = node.score;
  uint8_t piece = node.squares[from];
  // The side comes from the piece itself, not from node.side.
  const uint8_t* table = piece < 2 ? kFirstSideTable : kSecondSideTable;
  const Neighbours& n = GetNeighbours(piece, from);
  for (int i = 0; i < n.count; ++i) {
    int over = n.square[i], to = n.landing[i];
    if (to < 0 || !IsOpponent(table, node.squares[over]) || node.squares[to] != PIECE_EMPTY) continue;
    BoardNode* child = MakeChild(node, from, to);
    // Removed at once, so a longer sequence cannot jump the same piece twice.
    child->squares[over] = PIECE_EMPTY;
    child->score = to;
    if (IsCrowningRow(to)) {
      child->squares[to] = table[1];
      // A man landing on 30 gets 255 and stops; a king landing there keeps score 30 and may jump
      // on.
      if (IsMan(piece)) child->score = 255;  // crowning ends the move
    }
    list->Append(child);
  }
  return list;
}

bool SearchContext::CollectJumpSequences(MoveList* list, const BoardNode& node) {
  MoveList* jumps = GenerateJumps(node);
  bool any = jumps->count > 0;
  // With score 255 there are no jumps, so the side read from square 0 goes unused.
  uint32_t opponent = node.squares[node.score == 255 ? 0 : node.score] < 2 ? SIDE_SECOND : SIDE_FIRST;
  for (uint32_t i = 0; i < jumps->count; ++i) {
    BoardNode* step = jumps->nodes[i];
    // A step that can continue is only a stage: its longer sequences are already in the list.
    if (CollectJumpSequences(list, *step)) {
      FreeNode(step);
      continue;
    }
    // No further capture: a finished sequence.
    if (forcedCapture && !m_captureFound) ClearMoveList(list);  // captures replace the slides
    // Set after the test above, so the list is cleared once and later captures add to earlier
    // ones.
    m_captureFound = true;
    step->side = opponent;
    list->Append(step);
  }
  // Each step was freed or handed to the list; without this reset FreeMoveList would pool them a
  // second time.
  jumps->count = 0;
  FreeMoveList(jumps);
  return any;
}
