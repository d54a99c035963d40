// stb_image builds a JPEG's Huffman table from its DHT segment without checking that the 16 code
// counts add up to no more than the 256 symbols a table holds, so a table that claims more writes
// past it into the rest of the decoder. The segments are walked here as the decoder walks them,
// fill bytes, bytes between segments and each scan's entropy-coded data included, so that every
// table it would build is judged first. Where the decoder would stop, so does the walk.
#include "image/ImageFile.h"

namespace d3d8 {
namespace {

constexpr int kTableSymbols = 256;

class JpegWalk {
 public:
  explicit JpegWalk(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

  // The decoder reads 0 past the end.
  uint8_t At(size_t at) const { return at < m_bytes.size() ? m_bytes[at] : 0; }
  size_t Size() const { return m_bytes.size(); }

  // Past the marker's fill bytes: where its code stands.
  size_t SkipFill(size_t at) const {
    while (at < m_bytes.size() && m_bytes[at] == 0xFF) ++at;
    return at;
  }

  // Past a scan's entropy-coded data, where a 0xFF is followed by a stuffed 0 or a restart
  // marker: at the 0xFF of the next marker.
  size_t SkipScan(size_t at) const {
    while (at < m_bytes.size()) {
      if (m_bytes[at] != 0xFF) {
        ++at;
        continue;
      }
      const size_t code = SkipFill(at + 1);
      if (code < m_bytes.size() && (m_bytes[code] == 0 || (m_bytes[code] >= 0xD0 && m_bytes[code] <= 0xD7))) {
        at = code + 1;
        continue;
      }
      break;
    }
    return at;
  }

 private:
  const std::vector<uint8_t>& m_bytes;
};

bool IsJpeg(const JpegWalk& walk) {
  return walk.Size() >= 2 && walk.At(0) == 0xFF && walk.At(walk.SkipFill(1)) == 0xD8;
}

// Markers that stand alone, without a length: TEM, the restarts, SOI, and a stuffed 0.
bool StandsAlone(uint8_t code) { return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD8); }

}  // namespace

bool CheckJpegTables(const std::vector<uint8_t>& bytes, std::string* error) {
  const JpegWalk walk(bytes);
  if (!IsJpeg(walk)) return true;
  size_t at = walk.SkipFill(1) + 1;
  while (at < walk.Size()) {
    if (walk.At(at) != 0xFF) {  // the decoder looks on for a marker
      ++at;
      continue;
    }
    at = walk.SkipFill(at);
    if (at >= walk.Size()) break;
    const uint8_t code = walk.At(at++);
    if (code == 0xD9) break;  // the end of the image
    if (StandsAlone(code)) continue;
    const size_t length = (size_t(walk.At(at)) << 8) | walk.At(at + 1);
    if (length < 2) break;
    if (code == 0xC4) {
      size_t table = at + 2;
      long left = long(length) - 2;
      while (left > 0) {
        int symbols = 0;
        for (size_t i = 0; i < 16; ++i) symbols += walk.At(table + 1 + i);
        if (symbols > kTableSymbols) {
          *error = "JPEG Huffman table of " + std::to_string(symbols) + " codes";
          return false;
        }
        table += 17 + size_t(symbols);
        left -= 17 + symbols;
      }
      if (left != 0) break;  // tables that overrun their segment end the decode
    }
    at += length;
    if (code == 0xDA) at = walk.SkipScan(at);
  }
  return true;
}

}  // namespace d3d8
