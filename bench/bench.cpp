// bench: the search's fixed benchmark. Searches every position of the set at its depth from a
// cold table and prints the nodes and time of each, the total node count (the signature: it
// changes only when the search's behaviour changes) and the nodes per second.
#include <chrono>
#include <cstdio>

#include "rules/Bench.h"

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: bench\n");
    return 2;
  }
  SearchContext context;
  uint64_t total = 0;
  double seconds = 0;
  for (const BenchPosition& position : BenchPositions()) {
    auto t0 = std::chrono::steady_clock::now();
    uint64_t nodes = SearchBenchPosition(context, position);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-32s depth %2u  %10llu nodes  %8.1f ms\n", position.name, position.depth,
                static_cast<unsigned long long>(nodes), s * 1e3);
    total += nodes;
    seconds += s;
  }
  std::printf("\nTotal time (ms) : %.0f\nNodes searched  : %llu\nNodes/second    : %.0f\n", seconds * 1e3,
              static_cast<unsigned long long>(total), seconds > 0 ? total / seconds : 0.0);
  return 0;
}
