// perft <depth>: counts the move generator's leaves from the start position (forced capture) and
// prints the count and the time.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "rules/Board.h"
#include "rules/MoveGen.h"
#include "rules/Perft.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: perft <depth>\n");
    return 2;
  }
  int depth = std::atoi(argv[1]);
  if (depth < 0 || depth > 20) {
    std::fprintf(stderr, "perft: depth must lie in 0..20\n");
    return 2;
  }
  SearchContext context;
  BoardNode start;
  SetStartPosition(start);
  auto t0 = std::chrono::steady_clock::now();
  uint64_t count = Perft(context, start, depth);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("perft(%d) = %llu  %.3f s\n", depth, static_cast<unsigned long long>(count), seconds);
  return 0;
}
