// Texture files decoded to 32-bit ARGB: BMP, PNG, JPG, TGA through stb_image, DDS by our reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3dx8.h"

namespace d3d8 {

struct Image {
  unsigned width = 0;
  unsigned height = 0;
  // A8R8G8B8 words (bytes B, G, R, A in memory), rows top to bottom.
  std::vector<uint32_t> pixels;
  D3DFORMAT fileFormat = D3DFMT_UNKNOWN;
  D3DXIMAGE_FILEFORMAT fileType = D3DXIFF_BMP;
};

// The renderer's largest texture side, and the most pixels one decoded image may take (a few bytes
// of header can claim gigabytes).
constexpr unsigned kMaxImageSide = 16384;
constexpr size_t kMaxImagePixels = size_t(64) * 1024 * 1024;

// Every reader judges the size a file claims here before it allocates: false with a reason for
// a size without pixels or beyond the limits.
bool CheckImageSize(unsigned width, unsigned height, std::string* error);

// A JPEG's Huffman tables judged before the decoder builds them: false with a reason for one
// that claims more codes than a table holds. Any other file passes.
bool CheckJpegTables(const std::vector<uint8_t>& bytes, std::string* error);

// Decodes bytes of a file; false with a reason for data it cannot read.
bool DecodeImage(const std::vector<uint8_t>& bytes, Image* image, std::string* error);
// DDS files: DXT1, DXT3, DXT5 and uncompressed RGB(A) or luminance; the first level only.
bool DecodeDds(const std::vector<uint8_t>& bytes, Image* image, std::string* error);

}  // namespace d3d8
