// Paints the scene's textures into <run>/Textures as PNG files.
#include <cstdio>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "textures/Textures.h"

// Stops at the first PNG that fails, leaving the later textures unpainted; exit code 2 means wrong
// usage, 1 a failed write.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <textures folder>\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  for (const textures::Entry& entry : textures::All()) {
    const textures::Image image = entry.paint();
    const std::string path = std::string(argv[1]) + "/" + entry.file;
    // The last argument is the row stride in bytes, four per pixel with no padding; a zero result
    // means failure.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
      std::fprintf(stderr, "could not write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
