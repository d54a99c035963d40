// The search's table of bounds on position values. A value depends only on the position, the
// remaining depth and the capture rule, so entries stay valid between searches and games: a
// bound is used only at its own depth, and an entry of any depth orders the moves.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

class TranspositionTable {
 public:
  struct Entry {
    uint64_t key;
    int16_t lower, upper;  // the value lies in [lower, upper]
    uint8_t depth;         // 0: a free entry
    uint8_t best;          // index of the best child in generation order, 255 none
    uint8_t search;        // the search that last wrote it, for replacement
    uint8_t unused;
  };
  static constexpr int16_t kNoBound = 32767;  // beyond every value the evaluation gives
  static constexpr uint32_t kWays = 4;        // entries of a bucket, one cache line

  explicit TranspositionTable(uint32_t log2Buckets) : m_mask((uint64_t(1) << log2Buckets) - 1) {
    // Zeroed pages from the system, so only the buckets a search reaches are ever touched; one
    // bucket more to align them to cache lines.
    m_memory = std::calloc(m_mask + 2, sizeof(Bucket));
    if (m_memory == nullptr) throw std::bad_alloc();
    uintptr_t at = reinterpret_cast<uintptr_t>(m_memory);
    m_buckets = reinterpret_cast<Bucket*>((at + alignof(Bucket) - 1) & ~uintptr_t(alignof(Bucket) - 1));
  }
  ~TranspositionTable() { std::free(m_memory); }
  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;

  void NewSearch() { m_search = static_cast<uint8_t>(m_search + 1); }

  // The entry of (key, depth), or else one of the key at another depth (for its move), or null.
  const Entry* Probe(uint64_t key, uint32_t depth) const {
    const Entry* other = nullptr;
    for (const Entry& e : m_buckets[key & m_mask].entries) {
      if (e.key != key || e.depth == 0) continue;
      if (e.depth == depth) return &e;
      other = &e;
    }
    return other;
  }

  // What a search of (key, depth) in the window (alpha, beta) found: `value` bounds the value
  // from above when <= alpha, from below when >= beta, and is exact between.
  void Store(uint64_t key, uint32_t depth, int32_t alpha, int32_t beta, int32_t value, uint32_t best) {
    Entry* bucket = m_buckets[key & m_mask].entries;
    Entry* slot = nullptr;
    for (uint32_t i = 0; i < kWays && slot == nullptr; ++i)
      if (bucket[i].key == key && bucket[i].depth == depth) slot = &bucket[i];
    if (slot == nullptr) {
      // The shallowest entry goes, one of an older search before any of this one.
      slot = &bucket[0];
      for (uint32_t i = 1; i < kWays; ++i)
        if (Worth(bucket[i]) < Worth(*slot)) slot = &bucket[i];
      *slot = {key, static_cast<int16_t>(-kNoBound), kNoBound, static_cast<uint8_t>(depth), 255, 0, 0};
    }
    if (value > alpha) slot->lower = static_cast<int16_t>(value > slot->lower ? value : slot->lower);
    if (value < beta) slot->upper = static_cast<int16_t>(value < slot->upper ? value : slot->upper);
    if (best != 255) slot->best = static_cast<uint8_t>(best);
    slot->search = m_search;
  }

 private:
  struct alignas(64) Bucket {
    Entry entries[kWays];
  };
  int Worth(const Entry& e) const { return e.depth == 0 ? -1 : (e.search == m_search ? 256 : 0) + e.depth; }

  void* m_memory;
  Bucket* m_buckets;
  uint64_t m_mask;
  uint8_t m_search = 0;
};
