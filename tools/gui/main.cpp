// Paints the GUI images into the given folder (the run folder's Textures/GUI) as PNG files.
// With --sheet <file> it also writes a contact sheet of the whole set, for looking at it.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "gui/Catalogue.h"
#include "gui/ContactSheet.h"

int main(int argc, char** argv) {
  std::string folder, sheet;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
      sheet = argv[++i];
    } else if (folder.empty()) {
      folder = argv[i];
    } else {
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: %s <folder> [--sheet <contact sheet png>]\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  const gui::Assets assets = gui::AllAssets();
  std::vector<gui::Image> images(assets.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < assets.size(); i = next++) {
      try {
        images[i] = assets[i].paint();
        const std::string path = folder + "/" + assets[i].file;
        if (!gui::WritePng(images[i], path)) {
          std::fprintf(stderr, "could not write %s\n", path.c_str());
          failed = true;
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", assets[i].file.c_str(), e.what());
        failed = true;
      }
    }
  };
  // A few threads: the machine is shared with the rest of the build.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < count; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  if (failed) return 1;

  if (!sheet.empty()) {
    gui::Painted painted;
    for (size_t i = 0; i < assets.size(); ++i) painted.emplace_back(assets[i].file, std::move(images[i]));
    if (!gui::WritePng(gui::ContactSheet(painted), sheet)) {
      std::fprintf(stderr, "could not write %s\n", sheet.c_str());
      return 1;
    }
  }
  return 0;
}
