// Image file headers that claim a size and hold none of the pixels they promise: a reader must
// judge the claim before it makes any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<uint8_t> TgaClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(26, 0);
  out[2] = 2;  // uncompressed true colour
  out[12] = uint8_t(width);
  out[13] = uint8_t(width >> 8);
  out[14] = uint8_t(height);
  out[15] = uint8_t(height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // top-left origin, 8 alpha bits
  return out;
}

inline std::vector<uint8_t> BmpClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(54, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = uint8_t(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put(2, 54, 4);
  put(10, 54, 4);  // the pixels would start here
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 32, 2);
  return out;
}

inline std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
  const uint8_t rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};  // 8-bit RGBA, then a CRC nobody checks
  out.insert(out.end(), rest, rest + sizeof rest);
  return out;
}

inline std::vector<uint8_t> JpegClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> out = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8};  // a baseline frame of 8-bit samples
  for (uint32_t v : {height, width}) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  }
  const uint8_t components[] = {3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0};
  out.insert(out.end(), components, components + sizeof components);
  return out;
}

}  // namespace testsupport
