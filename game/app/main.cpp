// The game's entry point. The game application is not built yet.
#include <cstdio>

int main() {
  std::fputs("Quorvane 1.00: the game application is not built yet; this is its entry point.\n", stderr);
  return 0;
}
