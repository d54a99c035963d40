// Reading model and animation files: the whole file in memory, with bounded little-endian reads
// for the binary forms and line reads that accept CR LF for the text forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace meshfile {

// Longest text line of the formats, without its line end.
constexpr size_t kMaxLine = 254;
// Longest texture name: "Textures\" + name fits 255 characters.
constexpr size_t kMaxTextureName = 246;

// The bytes of a file opened through FileOpen; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, std::string* bytes);

// A cursor over a binary file's bytes. Every read fails, and leaves nothing written, past the end.
class BinaryReader {
 public:
  explicit BinaryReader(const std::string& bytes) : m_bytes(bytes) {}
  size_t Remaining() const { return m_bytes.size() - m_position; }
  bool ReadU16(uint16_t* out);
  bool ReadU32(uint32_t* out);
  bool ReadF32(float* out);
  bool ReadU8(uint8_t* out);
  // Bytes up to a NUL (consumed, not stored); false when no NUL comes before the end or the text
  // would be longer than maxLength.
  bool ReadString(std::string* out, size_t maxLength);

 private:
  bool Take(void* out, size_t count);

  const std::string& m_bytes;
  size_t m_position = 0;
};

// One line without its LF or CR LF; false at the end of the stream or past kMaxLine characters.
bool ReadLine(std::istream& in, std::string* line);
// Reads what is left of the current line; false when it holds more than 4 characters.
bool SkipRestOfLine(std::istream& in);
// Bytes left between the read position and the end; kUnknownSize when the stream cannot say.
constexpr size_t kUnknownSize = size_t(1) << 40;
size_t RemainingBytes(std::istream& in);
// A count of the formats: an integer from 0 to 65535.
bool ReadCount(std::istream& in, uint32_t* out);

}  // namespace meshfile
