// The procedural textures of the game's scene, each painted into an RGBA image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace textures {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
};

struct Entry {
  const char* file;  // in the Textures folder
  Image (*paint)();
};

// Every texture the build makes.
const std::vector<Entry>& All();

}  // namespace textures
