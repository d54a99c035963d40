// Writes the game's sound effects into <run>/Sounds and its music into <run>/Music.
#include <cstdio>
#include <filesystem>

#include "sounds/Effects.h"
#include "sounds/Music.h"

// Exits with 2 for wrong usage and 1 when a set can't be written; the music is not attempted after
// the effects fail.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <sounds folder> <music folder>\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  // The error_code overload reports failure without throwing, and ec is not examined here.
  std::filesystem::create_directories(argv[1], ec);
  std::filesystem::create_directories(argv[2], ec);
  if (!effects::WriteAll(argv[1])) {
    std::fprintf(stderr, "could not write the sound effects into %s\n", argv[1]);
    return 1;
  }
  if (!music::WriteAll(argv[2])) {
    std::fprintf(stderr, "could not write the music into %s\n", argv[2]);
    return 1;
  }
  return 0;
}
