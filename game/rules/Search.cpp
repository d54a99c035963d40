#include "rules/Search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rules/BitMoveGen.h"
#include "rules/Evaluate.h"

namespace {

constexpr int32_t kInfinity = 40000;
// The abort flag is read once in so many nodes (about every 0.1 ms).
constexpr uint64_t kAbortPollMask = 1023;

const LevelRow kShippedLevels[10] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                                     {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}};
LevelRow g_levels[10] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0},
                         {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}};

struct Zobrist {
  uint64_t piece[kBoardSquares][4];
  uint64_t secondToMove;
  uint64_t forced;
  Zobrist() {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    auto next = [&s] {
      uint64_t z = (s += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    };
    for (auto& square : piece)
      for (uint64_t& key : square) key = next();
    secondToMove = next();
    forced = next();
  }
};
const Zobrist g_zobrist;

// The keys by bit of the bit board, for each piece code.
struct BitKeys {
  uint64_t piece[4][64] = {};
  BitKeys() {
    for (int index = 0; index < kBoardSquares; ++index)
      for (int code = 0; code < 4; ++code) piece[code][SquareBit(index)] = g_zobrist.piece[index][code];
  }
};
const BitKeys g_bitKeys;

uint64_t HashPieces(uint64_t bits, const uint64_t* keys) {
  uint64_t h = 0;
  for (; bits != 0; bits &= bits - 1) h ^= keys[LowestBit(bits)];
  return h;
}

uint64_t HashNode(const BitPosition& p, bool forced) {
  uint64_t h = p.mover == 0 ? 0 : g_zobrist.secondToMove;
  if (forced) h ^= g_zobrist.forced;
  h ^= HashPieces(p.pieces[0] & ~p.kings, g_bitKeys.piece[PIECE_FIRST_MAN]);
  h ^= HashPieces(p.pieces[0] & p.kings, g_bitKeys.piece[PIECE_FIRST_KING]);
  h ^= HashPieces(p.pieces[1] & ~p.kings, g_bitKeys.piece[PIECE_SECOND_MAN]);
  h ^= HashPieces(p.pieces[1] & p.kings, g_bitKeys.piece[PIECE_SECOND_KING]);
  return h;
}

// The change of HashNode that `move` makes to `p`.
uint64_t HashMove(const BitPosition& p, const BitMove& move) {
  const int own = p.mover, other = 1 - p.mover;
  const uint8_t man = own == 0 ? PIECE_FIRST_MAN : PIECE_SECOND_MAN;
  uint64_t h = g_zobrist.secondToMove;
  if (move.mover != 0) {
    uint64_t from = move.mover & p.pieces[own], to = move.mover ^ from;
    bool king = (from & p.kings) != 0;
    h ^= g_bitKeys.piece[man + king][LowestBit(from)];
    h ^= g_bitKeys.piece[man + (king || (move.kings & to) != 0)][LowestBit(to)];
  }
  const uint8_t theirMan = other == 0 ? PIECE_FIRST_MAN : PIECE_SECOND_MAN;
  h ^= HashPieces(move.taken & ~p.kings, g_bitKeys.piece[theirMan]);
  h ^= HashPieces(move.taken & p.kings, g_bitKeys.piece[theirMan + 1]);
  return h;
}

}  // namespace

int ClampLevel(int level) { return level < 1 ? 1 : (level > 10 ? 10 : level); }

const LevelRow& GetLevelRow(int level) { return g_levels[ClampLevel(level) - 1]; }

void ConfigureLevel(int level, int depth, int percent) {
  if (level < 1 || level > 10) return;
  depth = std::clamp<int>(depth, 1, kMaxSearchDepth);
  g_levels[level - 1] = {depth, percent};
}

void ResetLevelTable() { std::memcpy(g_levels, kShippedLevels, sizeof g_levels); }

void SearchDepth::Adjust(int32_t delta) {
  int64_t d = static_cast<int64_t>(current) + delta;
  if (d <= 0) d = 1;
  if (d > static_cast<int64_t>(maximum)) d = maximum;
  current = static_cast<uint32_t>(d);
}

void SearchDepth::Raise(int32_t delta) {
  int64_t m = static_cast<int64_t>(current) + delta;
  maximum = static_cast<uint32_t>(m < 1 ? 1 : m);
  Adjust(delta);
}

// Values depend only on the position, the remaining depth and the capture rule, so entries
// stay valid between searches. A value is used only at its own depth; any entry orders moves.
class TranspositionTable {
 public:
  enum Bound : uint8_t { NONE = 0, EXACT, LOWER, UPPER };
  struct Entry {
    uint64_t key;
    int32_t value;
    uint8_t depth;
    uint8_t bound;
    uint8_t best;  // index of the best child in generation order, 255 none
    uint8_t pad;
  };
  static constexpr size_t kSize = size_t(1) << 19;

  TranspositionTable() : m_entries(kSize) {}
  Entry& Slot(uint64_t key) { return m_entries[key & (kSize - 1)]; }

 private:
  std::vector<Entry> m_entries;
};

Search::Search(SearchContext& context, const std::atomic<bool>* abort)
    : m_ctx(context), m_abort(abort) {}

Search::~Search() = default;

bool Search::Aborted() {
  if (!m_aborted && m_abort != nullptr && m_abort->load(std::memory_order_relaxed)) m_aborted = true;
  return m_aborted;
}

int32_t Search::NegamaxPlain(const BoardNode& node, int32_t alpha, int32_t beta, uint32_t depth) {
  ++nodes;
  if (Aborted()) return 0;
  if (depth == 0) return EvaluateBoard(node);
  MoveList* children = m_ctx.GenerateMoves(node);
  int32_t best;
  if (children->count == 0) {
    best = EvaluateBoard(node);
    if (best < -16) best += 16;
  } else {
    best = alpha;
  }
  for (uint32_t i = 0; i < children->count && best < beta; ++i) {
    int32_t v = -NegamaxPlain(*children->nodes[i], -beta, -best, depth - 1);
    if (m_aborted) break;
    if (v > best) best = v;
  }
  m_ctx.FreeMoveList(children);
  return best;
}

int32_t Search::Negamax(const BitPosition& node, uint64_t key, int32_t alpha, int32_t beta, uint32_t depth) {
  if ((++nodes & kAbortPollMask) == 0 && Aborted()) return 0;
  if (depth == 0) return EvaluateBoard(node);
  TranspositionTable::Entry& slot = m_table->Slot(key);
  uint32_t hint = 255;
  if (slot.key == key && slot.bound != TranspositionTable::NONE) {
    if (slot.depth == depth) {
      if (slot.bound == TranspositionTable::EXACT) return slot.value;
      if (slot.bound == TranspositionTable::LOWER && slot.value >= beta) return slot.value;
      if (slot.bound == TranspositionTable::UPPER && slot.value <= alpha) return slot.value;
    }
    hint = slot.best;
  }
  BitMoveStack& moves = m_ctx.BitMoves();
  const uint32_t first = moves.Size();
  const uint32_t count = GenerateBitMoves(node, m_ctx.forcedCapture, moves);
  if (count == 0) {
    int32_t value = EvaluateBoard(node);
    return value < -16 ? value + 16 : value;  // exact at every depth: no need to store
  }
  // The remembered best child first, then the rest in generation order. The table keeps the
  // best of the first 255 children only (never more seen in play).
  if (hint >= count) hint = 255;
  int32_t best = alpha;
  uint32_t bestIndex = 255;
  for (uint32_t k = 0; k <= count && best < beta; ++k) {
    // Step 0 is the remembered child; steps 1.. the children in order, that one left out.
    uint32_t i = k == 0 ? hint : k - 1;
    if (i == 255 || (k > 0 && i == hint)) continue;
    const BitMove move = moves[first + i];
    const BitPosition child = Play(node, move);
    int32_t v;
    if (depth == 1) {
      // The children are leaves: counted and rated here rather than called.
      if ((++nodes & kAbortPollMask) == 0 && Aborted()) break;
      v = -EvaluateBoard(child);
    } else {
      v = -Negamax(child, key ^ HashMove(node, move), -beta, -best, depth - 1);
      if (m_aborted) break;
    }
    if (v > best) {
      best = v;
      if (i < 255) bestIndex = i;
    }
  }
  moves.Truncate(first);
  if (m_aborted) return 0;
  TranspositionTable::Entry& entry = m_table->Slot(key);
  entry.key = key;
  entry.value = best;
  entry.depth = static_cast<uint8_t>(depth);
  entry.bound = best <= alpha ? TranspositionTable::UPPER
                              : (best >= beta ? TranspositionTable::LOWER : TranspositionTable::EXACT);
  entry.best = static_cast<uint8_t>(bestIndex != 255 ? bestIndex : hint);
  return best;
}

// Searches every root child in the order of `values` from the last iteration; a child needs an
// exact value only when it reaches the best so far, so later children search a window that
// starts just below it. Fills values[i] (exact when >= the returned best).
int32_t Search::SearchRoot(MoveList* children, uint32_t depth, int32_t* values) {
  uint32_t count = children->count;
  std::vector<uint32_t>& order = m_rootOrder;
  order.resize(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [values](uint32_t a, uint32_t b) { return values[a] > values[b]; });
  int32_t best = -kInfinity;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t i = order[k];
    int32_t floor = best == -kInfinity ? -kInfinity : best - 1;
    const BitPosition& child = m_rootPositions[i];
    int32_t v = -Negamax(child, HashNode(child, m_ctx.forcedCapture), -kInfinity, -floor, depth - 1);
    if (m_aborted) return 0;
    values[i] = v;
    if (v > best) best = v;
  }
  return best;
}

MoveList* Search::Run(const BoardNode& position, uint32_t depth, bool plain) {
  if (depth < 1) depth = 1;
  m_aborted = false;
  MoveList* result = m_ctx.AllocMoveList();
  MoveList* children = m_ctx.GenerateMoves(position);
  if (children->count == 1) {
    BoardNode* copy = m_ctx.AllocBoardNode();
    CopyBoardNode(*copy, *children->nodes[0]);
    copy->score = -kInfinity;
    result->Append(copy);
  } else if (children->count > 1) {
    uint32_t count = children->count;
    std::vector<int32_t>& values = m_rootValues;
    values.assign(count, 0);
    int32_t best = -kInfinity;
    if (plain) {
      for (uint32_t i = 0; i < count && !m_aborted; ++i) {
        int32_t v = -NegamaxPlain(*children->nodes[i], -kInfinity, kInfinity, depth - 1);
        values[i] = v;
        if (v > best) best = v;
      }
    } else {
      if (!m_table) m_table.reset(new TranspositionTable);
      m_rootPositions.clear();
      for (uint32_t i = 0; i < count; ++i) m_rootPositions.push_back(ToBitPosition(*children->nodes[i]));
      // Shallower passes first: they fill the table with the moves to try first.
      for (uint32_t d = 1; d <= depth && !m_aborted; ++d) best = SearchRoot(children, d, values.data());
    }
    if (!m_aborted) {
      for (uint32_t i = 0; i < count; ++i) {
        if (values[i] != best) continue;
        BoardNode* copy = m_ctx.AllocBoardNode();
        CopyBoardNode(*copy, *children->nodes[i]);
        copy->score = best;
        result->Append(copy);
      }
    }
  }
  m_ctx.FreeMoveList(children);
  if (Aborted()) {
    m_ctx.FreeMoveList(result);
    return nullptr;
  }
  BreakTies(m_ctx, result);
  return result;
}

void BreakTies(SearchContext& context, MoveList* list) {
  if (list == nullptr || list->count < 2) return;
  int32_t value = list->nodes[0]->score;
  int32_t top = 0;
  for (uint32_t i = 0; i < list->count; ++i) {
    list->nodes[i]->score = TieBreakScore(*list->nodes[i]);
    if (i == 0 || list->nodes[i]->score > top) top = list->nodes[i]->score;
  }
  uint32_t kept = 0;
  for (uint32_t i = 0; i < list->count; ++i) {
    BoardNode* node = list->nodes[i];
    if (node->score == top) {
      node->score = value;
      list->nodes[kept++] = node;
    } else {
      context.FreeNode(node);
    }
  }
  list->count = kept;
}

std::deque<int> BuildMovePath(const BoardNode& node) {
  std::deque<int> squares;
  for (int i = 0; i < kPathSize && node.path[i] != kPathEnd; ++i)
    squares.push_back(IndexToSquare(node.path[i]));
  return squares;
}
