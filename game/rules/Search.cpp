#include "rules/Search.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rules/BitMoveGen.h"
#include "rules/Evaluate.h"
#include "rules/TranspositionTable.h"

namespace {

constexpr int32_t kInfinity = 40000;
// The abort flag is read once in so many nodes (about every 0.1 ms).
constexpr uint64_t kAbortPollMask = 1023;
// Cut-off counts stop here rather than wrap.
constexpr uint32_t kHistoryLimit = 1u << 30;
// 2^16 buckets of four entries: 4 MB. Twice that saves 1 % of the nodes at depth 12 and costs a
// process's first search twice the page faults (4 ms more here).
constexpr uint32_t kTableLog2Buckets = 16;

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

// Fail-soft alpha-beta: a value <= alpha bounds the true one from above, >= beta from below, and
// is exact between. Windows wider than one point search the first child with the whole window
// and the others with a null window first.
int32_t Search::Negamax(const BitPosition& node, uint64_t key, int32_t alpha, int32_t beta, uint32_t depth) {
  if ((++nodes & kAbortPollMask) == 0 && Aborted()) return 0;
  if (depth == 0) return EvaluateBoard(node);
  if (depth == 1) return EvaluateOnePly(node, m_ctx.forcedCapture);
  uint32_t hint = 255;
  if (const TranspositionTable::Entry* e = m_table->Probe(key, depth)) {
    if (e->depth == depth) {
      if (e->lower >= beta) return e->lower;
      if (e->upper <= alpha) return e->upper;
      if (e->lower == e->upper) return e->lower;
    }
    hint = e->best;
  }
  BitMoveStack& moves = m_ctx.BitMoves();
  const uint32_t first = moves.Size();
  const uint32_t count = GenerateBitMoves(node, m_ctx.forcedCapture, moves);
  if (count == 0) {
    int32_t value = EvaluateBoard(node);
    return value < -16 ? value + 16 : value;  // exact at every depth: no need to store
  }
  if (hint >= count) hint = 255;
  if (m_order.size() < first + count) m_order.resize(2 * (first + count));
  int32_t best = -kInfinity;
  uint32_t bestIndex = 255;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t i = PickChild(node, first, count, hint, k);
    const BitMove move = moves[first + i];
    const BitPosition child = Play(node, move);
    const int32_t floor = best > alpha ? best : alpha;
    int32_t v;
    if (depth == 2) {
      // The last ply is rated from the masks: counted and rated here rather than called.
      if ((++nodes & kAbortPollMask) == 0 && Aborted()) break;
      v = -EvaluateOnePly(child, m_ctx.forcedCapture);
    } else {
      const uint64_t childKey = key ^ HashMove(node, move);
      if (best == -kInfinity || beta - floor == 1) {
        v = -Negamax(child, childKey, -beta, -floor, depth - 1);
      } else {
        v = -Negamax(child, childKey, -floor - 1, -floor, depth - 1);
        if (v > floor && v < beta && !m_aborted) v = -Negamax(child, childKey, -beta, -floor, depth - 1);
      }
      if (m_aborted) break;
    }
    if (v > best) {
      best = v;
      bestIndex = i;
      if (best >= beta) {
        uint32_t& cuts = HistorySlot(node, move);
        cuts = std::min(cuts + depth * depth, kHistoryLimit);
        break;
      }
    }
  }
  moves.Truncate(first);
  if (m_aborted) return 0;
  // The table's move is one of the first 255 children (no position of play has more).
  m_table->Store(key, depth, alpha, beta, best, bestIndex < 255 ? bestIndex : 255);
  return best;
}

uint32_t& Search::HistorySlot(const BitPosition& node, const BitMove& move) {
  uint64_t from = move.mover & node.pieces[node.mover], to = move.mover ^ from;
  return m_history[node.mover][from != 0 ? LowestBit(from) : 63][to != 0 ? LowestBit(to) : 63];
}

// The k-th child of a node to search: the table's move first; only when it did not cut are the
// others ordered, by their history (ties in generation order), one pick at a time.
uint32_t Search::PickChild(const BitPosition& node, uint32_t first, uint32_t count, uint32_t hint, uint32_t k) {
  const uint32_t hinted = hint != 255 ? 1 : 0;
  if (k < hinted) return hint;
  // The deeper plies grow the vector: its place is looked up again for each child.
  uint64_t* order = m_order.data() + first;
  const uint32_t at = k - hinted, rest = count - hinted;
  if (at == 0) {
    const BitMoveStack& moves = m_ctx.BitMoves();
    for (uint32_t j = 0, n = 0; j < count; ++j)
      if (j != hint) order[n++] = uint64_t(HistorySlot(node, moves[first + j])) << 32 | (0xFFFFFFFFu - j);
  }
  uint32_t top = at;
  for (uint32_t j = at + 1; j < rest; ++j)
    if (order[j] > order[top]) top = j;
  std::swap(order[at], order[top]);
  return 0xFFFFFFFFu - static_cast<uint32_t>(order[at]);
}

// One root child's value against `bound`: whether it is below, equal to or above it, from at
// most two null-window searches of the child. Sets `value` to the exact value when equal,
// and to a bound otherwise.
Search::Against Search::CompareRootChild(uint32_t i, uint32_t depth, int32_t bound, int32_t& value) {
  const BitPosition& child = m_rootPositions[i];
  const uint64_t key = m_rootKeys[i];
  value = -Negamax(child, key, -bound, -bound + 1, depth - 1);
  if (value < bound) return BELOW;
  value = -Negamax(child, key, -bound - 1, -bound, depth - 1);
  if (value <= bound) {
    value = bound;
    return EQUAL;
  }
  return ABOVE;
}

// Every root child's value compared with the best: the best exactly, and each other child found
// below it or equal to it (an exact value then) or above it (the new best, searched exactly).
// The order is that of the last pass's values. Fills values[i]; returns the best.
int32_t Search::SearchRoot(uint32_t depth, int32_t* values) {
  const uint32_t count = static_cast<uint32_t>(m_rootPositions.size());
  std::vector<uint32_t>& order = m_rootOrder;
  order.resize(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [values](uint32_t a, uint32_t b) { return values[a] > values[b]; });
  int32_t best = -kInfinity;
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t i = order[k];
    int32_t v;
    if (k == 0 || CompareRootChild(i, depth, best, v) == ABOVE)
      v = -Negamax(m_rootPositions[i], m_rootKeys[i], -kInfinity, k == 0 ? kInfinity : -best, depth - 1);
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
      if (!m_table) m_table.reset(new TranspositionTable(kTableLog2Buckets));
      m_table->NewSearch();
      // Older searches' cut-offs count for less.
      for (auto& side : m_history)
        for (auto& from : side)
          for (uint32_t& count : from) count /= 8;
      m_rootPositions.clear();
      m_rootKeys.clear();
      for (uint32_t i = 0; i < count; ++i) {
        m_rootPositions.push_back(ToBitPosition(*children->nodes[i]));
        m_rootKeys.push_back(HashNode(m_rootPositions.back(), m_ctx.forcedCapture));
      }
      // Shallower passes first: they fill the table with the moves to try first.
      for (uint32_t d = 1; d <= depth && !m_aborted; ++d) best = SearchRoot(d, values.data());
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
