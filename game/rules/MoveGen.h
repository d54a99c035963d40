// Move generation over BoardNode records, with the node and list pools it draws from: the rules'
// own generator, which the engine's queries, the search's root and the plain search use.
#pragma once

#include <cstdint>

#include "rules/Bitboard.h"
#include "rules/Board.h"

// Successor nodes. Starts with room for 32 and grows on demand (many kings, many capture
// sequences); a pooled list keeps its room, so a warm search does not allocate.
struct MoveList {
  uint32_t count = 0;
  BoardNode** nodes = nullptr;
  uint32_t capacity = 0;
  MoveList* next = nullptr;  // free-list link of the list pool

  void Append(BoardNode* node);
};

// One thread's pools and generator state. The search thread and the main thread's rule queries
// each use their own.
class SearchContext {
 public:
  SearchContext() = default;
  ~SearchContext();
  SearchContext(const SearchContext&) = delete;
  SearchContext& operator=(const SearchContext&) = delete;

  BoardNode* AllocBoardNode();
  MoveList* AllocMoveList();
  void FreeNode(BoardNode* node);
  void FreeMoveList(MoveList* list);
  // Nodes of the list back to the pool; the list stays, empty.
  void ClearMoveList(MoveList* list);
  void FreeSearchPools();

  // A side that can capture generates only captures.
  bool forcedCapture = true;

  // Every move of the side to move in `node`: piece by piece in index order, each piece's capture
  // sequences and then its slides. Each child has the opponent to move and its own move as path.
  MoveList* GenerateMoves(const BoardNode& node);
  // Single captures of the piece at node.score (none when 255); side unchanged.
  MoveList* GenerateJumps(const BoardNode& node);
  // Finished capture sequences of node's capturing piece, appended to `list`; false when the
  // piece has no capture from node.
  bool CollectJumpSequences(MoveList* list, const BoardNode& node);
  // How many children GenerateMoves(node) would give, without making them: a leaf count.
  uint32_t CountMoves(const BoardNode& node) const;

  // The bit-board generator's moves of every ply of a search or perft.
  BitMoveStack& BitMoves() { return m_bitMoves; }

 private:
  BoardNode* MakeChild(const BoardNode& parent, int from, int to);

  BoardNode* m_freeNodes = nullptr;
  MoveList* m_freeLists = nullptr;
  const uint8_t* m_sideTable = nullptr;
  bool m_captureFound = false;
  BitMoveStack m_bitMoves;
};
