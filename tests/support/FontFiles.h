// A small font written by the test: an all-white glyph texture "Fonts\<name>.TGA" and a glyph
// table "Fonts\<name>.V9F" in which every byte value has the same cell.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Graphics/V9FFont.h"
#include "support/TestSupport.h"

inline void WriteTestFont(const std::string& folder, const std::string& name) {
  const int size = 64;
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 2;  // uncompressed true colour
  tga[12] = size;
  tga[14] = size;
  tga[16] = 32;
  tga[17] = 0x28;  // top-left origin, 8 alpha bits
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // An opaque block in each 8 x 8 cell, transparent gaps around it.
      const bool ink = (x % 8) >= 1 && (x % 8) <= 6 && (y % 8) >= 1 && (y % 8) <= 6;
      const uint8_t v = ink ? 255 : 0;
      tga.insert(tga.end(), {255, 255, 255, v});
    }
  }
  testsupport::WriteFile(folder + "/Fonts/" + name + ".TGA", std::string(tga.begin(), tga.end()));

  V9FFont table = {};
  table.cellHeight = 8.0f / size;
  for (int c = 0; c < 256; ++c) {
    table.widths[c] = 8.0f / size;
    const float u = float(c % 8) * 8.0f / size, v = float(c / 8 % 8) * 8.0f / size, d = 8.0f / size;
    const float coords[8] = {u, v, u + d, v, u, v + d, u + d, v + d};
    for (int i = 0; i < 8; ++i) table.coords[c][i] = coords[i];
  }
  const char* bytes = reinterpret_cast<const char*>(&table);
  testsupport::WriteFile(folder + "/Fonts/" + name + ".V9F", std::string(bytes, bytes + sizeof table));
}
