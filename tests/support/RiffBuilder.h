// Builds RIFF files byte by byte, so tests can write exactly the layout they need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace riff {

inline std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
inline std::string U32(uint32_t v) {
  return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// A chunk with its pad byte when the body is odd; size overrides the stored size field.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t size = -1) {
  std::string out = id + U32(size < 0 ? (uint32_t)body.size() : (uint32_t)size) + body;
  if (body.size() & 1) out += '\0';
  return out;
}

inline std::string Riff(const std::string& form, const std::string& chunks) {
  return Chunk("RIFF", form + chunks);
}

inline std::string PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1) {
  uint16_t align = uint16_t(channels * bits / 8);
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}

// Little-endian 16-bit samples.
inline std::string Samples16(const std::vector<int16_t>& s) {
  std::string out;
  for (int16_t v : s) out += U16((uint16_t)v);
  return out;
}

}  // namespace riff
