// The computer opponent's search: fixed-depth alpha-beta over complete moves, keeping every move
// of the best value.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "rules/Bitboard.h"
#include "rules/Board.h"
#include "rules/MoveGen.h"

// Deep enough for the slide-count rule's 12 with room for scripted levels; bounds ConfigureLevel.
constexpr int32_t kMaxSearchDepth = 20;

struct LevelRow {
  int32_t depth;
  int32_t weakChance;  // percent
};

int ClampLevel(int level);
// The row of a level (clamped to 1..10).
const LevelRow& GetLevelRow(int level);
// Overwrites the row of a level 1..10 for the rest of the run; others change nothing.
void ConfigureLevel(int level, int depth, int percent);
// Back to the shipped table (tests).
void ResetLevelTable();

struct SearchDepth {
  uint32_t current = 1;
  uint32_t maximum = 1;

  // current += delta, at least 1, at most the maximum.
  void Adjust(int32_t delta);
  // Both end at the old current depth + delta.
  void Raise(int32_t delta);
};

class TranspositionTable;

// One search at a time per object; it keeps its table between searches.
class Search {
 public:
  Search(SearchContext& context, const std::atomic<bool>* abort);
  ~Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // The best moves of `position` at `depth` (at least 1), tie-broken, in generation order, each
  // scored with the search value; null when aborted. `plain`: the bare alpha-beta without the
  // speed-ups (which give the same list).
  MoveList* Run(const BoardNode& position, uint32_t depth, bool plain = false);

  uint64_t nodes = 0;

 private:
  int32_t Negamax(const BitPosition& node, uint64_t key, int32_t alpha, int32_t beta, uint32_t depth);
  int32_t NegamaxPlain(const BoardNode& node, int32_t alpha, int32_t beta, uint32_t depth);
  uint32_t& HistorySlot(const BitPosition& node, const BitMove& move);
  uint32_t PickChild(const BitPosition& node, uint32_t first, uint32_t count, uint32_t hint, uint32_t k);
  enum Against { BELOW, EQUAL, ABOVE };
  Against CompareRootChild(uint32_t i, uint32_t depth, int32_t bound, int32_t& value);
  int32_t SearchRoot(uint32_t depth, int32_t* values);
  bool Aborted();

  SearchContext& m_ctx;
  const std::atomic<bool>* m_abort;
  bool m_aborted = false;
  std::unique_ptr<TranspositionTable> m_table;
  std::vector<int32_t> m_rootValues;
  std::vector<uint32_t> m_rootOrder;
  std::vector<BitPosition> m_rootPositions;  // the root's children, converted once
  std::vector<uint64_t> m_rootKeys;
  std::vector<uint64_t> m_order;  // move order keys of every ply, beside the generated moves
  uint32_t m_history[2][64][64] = {};  // cut-off counts by side, from and to bit
};

// Keeps only the moves of the highest tie-break score, their search value restored.
void BreakTies(SearchContext& context, MoveList* list);
// The node's path as square numbers.
std::deque<int> BuildMovePath(const BoardNode& node);
