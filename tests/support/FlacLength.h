// A FLAC file made to say that it does not know its length, as a stream encoded on the fly does.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Zeroes the 36-bit total samples of the stream information, which comes first after "fLaC":
// the low 4 bits of byte 21 and bytes 22 to 25 of the file.
inline bool ForgetFlacLength(const std::string& path) {
  std::vector<char> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.size() < 42 || std::string(bytes.data(), 4) != "fLaC" || (bytes[4] & 0x7F) != 0) return false;
  bytes[21] = char(bytes[21] & 0xF0);
  for (int i = 22; i <= 25; ++i) bytes[i] = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace testsupport
