// The rules engine's speed: perft from the start, the computer's search at every level from fixed
// positions, and king endgames at the slide-count rule's depth of 12.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rules/Bench.h"
#include "rules/Board.h"
#include "rules/MoveGen.h"
#include "rules/Perft.h"
#include "rules/Search.h"

namespace {

// The positions of the fixed bench, by name.
const BoardNode& Named(const char* name) {
  for (const BenchPosition& p : BenchPositions())
    if (std::strcmp(p.name, name) == 0) return p.node;
  std::fprintf(stderr, "no bench position \"%s\"\n", name);
  std::abort();
}

BoardNode Opening() { return Named("opening reply"); }
BoardNode MiddleGame() { return Named("middle game"); }
// Five first-side kings against eight second-side pieces, the second side to move.
BoardNode KingEndgame() { return Named("five kings against eight"); }
BoardNode KingEndgameSmall() { return Named("three kings against four"); }

void BM_Perft(benchmark::State& state) {
  SearchContext context;
  BoardNode start;
  SetStartPosition(start);
  uint64_t count = 0;
  for (auto _ : state) count = Perft(context, start, static_cast<int>(state.range(0)));
  state.counters["leaves"] = static_cast<double>(count);
}
BENCHMARK(BM_Perft)->DenseRange(6, 10, 2)->Unit(benchmark::kMillisecond);

void RunSearch(benchmark::State& state, const BoardNode& position, bool plain) {
  SearchContext context;
  std::atomic<bool> abort{false};
  uint32_t depth = static_cast<uint32_t>(state.range(0));
  uint64_t nodes = 0;
  for (auto _ : state) {
    // A new search each time: the table starts cold, as for a new game.
    Search search(context, &abort);
    MoveList* result = search.Run(position, depth, plain);
    benchmark::DoNotOptimize(result);
    context.FreeMoveList(result);
    nodes = search.nodes;
  }
  state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_SearchOpening(benchmark::State& state) { RunSearch(state, Opening(), false); }
BENCHMARK(BM_SearchOpening)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void BM_SearchOpeningPlain(benchmark::State& state) { RunSearch(state, Opening(), true); }
BENCHMARK(BM_SearchOpeningPlain)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void BM_SearchMiddleGame(benchmark::State& state) { RunSearch(state, MiddleGame(), false); }
BENCHMARK(BM_SearchMiddleGame)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void BM_KingEndgame(benchmark::State& state) { RunSearch(state, KingEndgame(), false); }
BENCHMARK(BM_KingEndgame)->Arg(8)->Arg(10)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_KingEndgameSmall(benchmark::State& state) { RunSearch(state, KingEndgameSmall(), false); }
BENCHMARK(BM_KingEndgameSmall)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
