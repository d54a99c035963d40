// The rules engine's speed: perft from the start, the computer's search at every level from fixed
// positions, and king endgames at the slide-count rule's depth of 12.
#include <benchmark/benchmark.h>

#include <atomic>
#include <utility>
#include <vector>

#include "rules/Board.h"
#include "rules/MoveGen.h"
#include "rules/Perft.h"
#include "rules/Search.h"

namespace {

BoardNode Position(const std::vector<std::pair<int, int>>& pieces, uint32_t side) {
  BoardNode node;
  SetStartPosition(node);
  for (uint8_t& s : node.squares) s = PIECE_EMPTY;
  for (const auto& p : pieces) node.squares[SquareToIndex(p.first)] = ExternalToPieceCode(p.second);
  node.side = side;
  return node;
}

// The computer's reply to the first side's opening slide 19-26.
BoardNode Opening() {
  BoardNode node;
  SetStartPosition(node);
  node.squares[SquareToIndex(19)] = PIECE_EMPTY;
  node.squares[SquareToIndex(26)] = PIECE_FIRST_MAN;
  node.side = SIDE_SECOND;
  return node;
}

BoardNode MiddleGame() {
  return Position({{1, 0}, {3, 0}, {5, 0}, {10, 0}, {12, 0}, {17, 0}, {21, 0}, {24, 0},
                   {33, 2}, {37, 2}, {40, 2}, {42, 2}, {46, 2}, {51, 2}, {53, 2}, {60, 2}, {62, 2}},
                  SIDE_SECOND);
}

// Five first-side kings against eight second-side pieces, the second side to move.
BoardNode KingEndgame() {
  return Position({{1, 1}, {5, 1}, {14, 1}, {19, 1}, {24, 1},
                   {40, 3}, {42, 3}, {44, 2}, {49, 2}, {53, 3}, {58, 2}, {60, 2}, {62, 3}},
                  SIDE_SECOND);
}

BoardNode KingEndgameSmall() {
  return Position({{1, 1}, {12, 1}, {21, 1}, {42, 3}, {44, 3}, {53, 3}, {62, 3}}, SIDE_SECOND);
}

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
