/*
 * Reads model and animation data in two ways: BinaryReader walks a byte string held in memory, its
 * fixed-size reads all going through Take, while the stream functions parse text lines and counts.
 * Failures are reported as false, so callers must check each result before using the output.
 */
#include "Graphics/MeshFile.h"

#include <cstdio>
#include <cstring>

#include "win32/paths.h"

namespace meshfile {

bool ReadWholeFile(const char* path, std::string* bytes) {
  bytes->clear();
  FILE* file = FileOpen(path, "rb");
  if (!file) return false;
  char chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, n);
  // fread returns 0 for both end and error, so the error flag is read before fclose discards it.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool BinaryReader::Take(void* out, size_t count) {
  // Comparing with what remains, not adding to the position, keeps a huge count from overflowing.
  if (count > Remaining()) return false;
  std::memcpy(out, m_bytes.data() + m_position, count);
  m_position += count;
  return true;
}

bool BinaryReader::ReadU8(uint8_t* out) { return Take(out, 1); }

bool BinaryReader::ReadU16(uint16_t* out) {
  uint8_t b[2];
  if (!Take(b, 2)) return false;
  *out = uint16_t(b[0] | (b[1] << 8));
  return true;
}

bool BinaryReader::ReadU32(uint32_t* out) {
  uint8_t b[4];
  if (!Take(b, 4)) return false;
  *out = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
  return true;
}

bool BinaryReader::ReadF32(float* out) {
  uint32_t bits;
  if (!ReadU32(&bits)) return false;
  std::memcpy(out, &bits, sizeof bits);
  return true;
}

bool BinaryReader::ReadString(std::string* out, size_t maxLength) {
  const void* start = m_bytes.data() + m_position;
  const void* nul = std::memchr(start, 0, Remaining());
  if (!nul) return false;
  const size_t length = size_t(static_cast<const char*>(nul) - static_cast<const char*>(start));
  if (length > maxLength) return false;
  out->assign(static_cast<const char*>(start), length);
  // The extra 1 steps over the NUL: "abc" advances the position by 4.
  m_position += length + 1;
  return true;
}

bool ReadLine(std::istream& in, std::string* line) {
  line->clear();
  if (!std::getline(in, *line)) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  // An overlong line has already been consumed when this returns false.
  return line->size() <= kMaxLine;
}

bool SkipRestOfLine(std::istream& in) {
  std::string rest;
  std::getline(in, rest);
  if (in.bad()) return false;
  // getline sets failbit when it extracts nothing; eofbit stays set.
  in.clear(in.rdstate() & ~std::ios::failbit);  // an empty last line is still a line end
  if (!rest.empty() && rest.back() == '\r') rest.pop_back();
  return rest.size() <= 4;
}

size_t RemainingBytes(std::istream& in) {
  const std::streampos here = in.tellg();
  if (here < 0) return kUnknownSize;  // a stream that cannot tell; the reads still stop at its end
  in.seekg(0, std::ios::end);
  const std::streampos end = in.tellg();
  in.seekg(here);
  return end > here ? size_t(end - here) : 0;
}

bool ReadCount(std::istream& in, uint32_t* out) {
  long long value;
  // Parsing into a signed, wider type lets -1 and 70000 be seen and rejected instead of wrapping.
  if (!(in >> value) || value < 0 || value > 65535) return false;
  *out = uint32_t(value);
  return true;
}

}  // namespace meshfile
