/*
 * Turns the bytes of a DDS file into 32-bit ARGB pixels, rows in file order. DecodeDds judges the
 * header and the claimed size first, then either unpacks plain pixels through their channel masks
 * or hands block-compressed data to DecodeCompressed. That one decodes each 4x4 block into a
 * scratch array, colour before alpha, and copies the texels that fall inside the image. Both paths
 * compare the data left after the header with what the size needs before they allocate pixels.
 */
#include <cstring>

#include "image/ImageFile.h"

namespace d3d8 {
namespace {

constexpr uint32_t kPixelAlpha = 0x1;
constexpr uint32_t kPixelFourCC = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kPixelLuminance = 0x20000;

// Little-endian whatever the host. There is no bounds check: the caller must know that at + 3 lies
// inside b.
uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

uint32_t Rgb565(uint16_t c) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // Copying the top bits into the low ones makes the range reach both ends: 31 becomes 248 | 7 =
  // 255, and 0 stays 0.
  r = (r << 3) | (r >> 2);
  g = (g << 2) | (g >> 4);
  b = (b << 3) | (b >> 2);
  return (r << 16) | (g << 8) | b;
}

// Weighted mean of the three low bytes, rounded down: 255 and 0 with weights 2, 1 over 3 give 170.
// The top byte comes out 0, so callers set alpha themselves.
uint32_t Mix(uint32_t a, uint32_t b, unsigned wa, unsigned wb, unsigned div) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * wa + cb * wb) / div) << shift;
  }
  return out;
}

// One 4x4 colour block; fourColours forces the opaque mode (DXT3, DXT5).
void ColourBlock(const uint8_t* block, bool fourColours, uint32_t out[16]) {
  uint16_t c0 = uint16_t(block[0] | (block[1] << 8));
  uint16_t c1 = uint16_t(block[2] | (block[3] << 8));
  uint32_t colours[4];
  colours[0] = Rgb565(c0) | 0xFF000000u;
  colours[1] = Rgb565(c1) | 0xFF000000u;
  // The order of the raw 565 values picks the mode. When c0 is not greater, index 2 is the
  // midpoint and index 3 is transparent black.
  if (fourColours || c0 > c1) {
    colours[2] = Mix(colours[0], colours[1], 2, 1, 3) | 0xFF000000u;
    colours[3] = Mix(colours[0], colours[1], 1, 2, 3) | 0xFF000000u;
  } else {
    colours[2] = Mix(colours[0], colours[1], 1, 1, 2) | 0xFF000000u;
    colours[3] = 0;
  }
  uint32_t bits = uint32_t(block[4]) | (uint32_t(block[5]) << 8) | (uint32_t(block[6]) << 16) |
                  (uint32_t(block[7]) << 24);
  // Two bits per texel, the first texel in the lowest bits.
  for (int i = 0; i < 16; ++i) out[i] = colours[(bits >> (2 * i)) & 3];
}

void ExplicitAlpha(const uint8_t* block, uint32_t out[16]) {
  for (int i = 0; i < 16; ++i) {
    // Four bits per texel, low nibble first: texel 5 is the high nibble of block[2].
    unsigned a = (block[i / 2] >> ((i & 1) * 4)) & 0xF;
    // Times 17 spreads 0..15 over 0..255, so 8 becomes 136.
    out[i] = (out[i] & 0x00FFFFFFu) | (uint32_t(a * 17) << 24);
  }
}

void InterpolatedAlpha(const uint8_t* block, uint32_t out[16]) {
  unsigned a[8];
  a[0] = block[0];
  a[1] = block[1];
  if (a[0] > a[1]) {
    // Six steps between the ends: 70 and 0 give 60, 50, 40, 30, 20, 10.
    for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
  } else {
    for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  // Sixteen 3-bit indices fill 48 bits, too many for a 32-bit word.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0x00FFFFFFu) | (uint32_t(a[(bits >> (3 * i)) & 7]) << 24);
}

bool DecodeCompressed(const std::vector<uint8_t>& bytes, size_t offset, uint32_t fourCC, Image* image,
                      std::string* error) {
  size_t blockBytes = fourCC == D3DFMT_DXT1 ? 8 : 16;
  // Partial blocks at the edge are stored whole, so a width of 5 takes 2 blocks.
  size_t bw = (image->width + 3) / 4, bh = (image->height + 3) / 4;
  // The subtraction cannot wrap, because DecodeDds has already required 128 bytes.
  if (bytes.size() - offset < bw * bh * blockBytes) {
    *error = "DDS data shorter than its size";
    return false;
  }
  image->pixels.assign(size_t(image->width) * image->height, 0);
  uint32_t texels[16];
  for (size_t by = 0; by < bh; ++by) {
    for (size_t bx = 0; bx < bw; ++bx) {
      const uint8_t* block = bytes.data() + offset + (by * bw + bx) * blockBytes;
      if (fourCC == D3DFMT_DXT1) {
        ColourBlock(block, false, texels);
      } else {
        // Colour sits in the second half of the block. It must be decoded first: it writes whole
        // texels, and the alpha step then replaces only their top byte.
        ColourBlock(block + 8, true, texels);
        if (fourCC == D3DFMT_DXT3)
          ExplicitAlpha(block, texels);
        else
          InterpolatedAlpha(block, texels);
      }
      for (int i = 0; i < 16; ++i) {
        size_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
        // Drops the padding of edge blocks; at width 5 the second block gives only its first
        // column.
        if (x < image->width && y < image->height) image->pixels[y * image->width + x] = texels[i];
      }
    }
  }
  image->fileFormat = static_cast<D3DFORMAT>(fourCC);
  return true;
}

// A channel by its mask, scaled to 8 bits.
unsigned Channel(uint32_t pixel, uint32_t mask) {
  // Without this an empty mask would leave the loop below no set bit to stop at.
  if (!mask) return 0;
  unsigned shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  uint32_t max = mask >> shift;
  uint32_t value = (pixel & mask) >> shift;
  // Rounds to nearest: 16 under a 5-bit mask gives (4080 + 15) / 31 = 132. The product needs 64
  // bits when the mask is wide.
  return static_cast<unsigned>((uint64_t(value) * 255 + max / 2) / max);
}

}  // namespace

bool DecodeDds(const std::vector<uint8_t>& bytes, Image* image, std::string* error) {
  if (bytes.size() < 128 || std::memcmp(bytes.data(), "DDS ", 4) != 0 || Word(bytes, 4) != 124) {
    *error = "not a DDS file";
    return false;
  }
  const uint32_t height = Word(bytes, 12), width = Word(bytes, 16);
  // Also guarantees a non-zero height for the division further down.
  if (!CheckImageSize(width, height, error)) return false;
  image->height = height;
  image->width = width;
  uint32_t pfFlags = Word(bytes, 80);
  uint32_t fourCC = Word(bytes, 84);
  uint32_t bitCount = Word(bytes, 88);
  uint32_t masks[4] = {Word(bytes, 92), Word(bytes, 96), Word(bytes, 100), Word(bytes, 104)};
  image->fileType = D3DXIFF_DDS;
  const size_t offset = 128;
  if (pfFlags & kPixelFourCC) {
    if (fourCC != D3DFMT_DXT1 && fourCC != D3DFMT_DXT3 && fourCC != D3DFMT_DXT5) {
      *error = "DDS compression not supported";
      return false;
    }
    return DecodeCompressed(bytes, offset, fourCC, image, error);
  }
  if (!(pfFlags & (kPixelRgb | kPixelLuminance)) || (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)) {
    *error = "DDS pixel format not supported";
    return false;
  }
  size_t bpp = bitCount / 8;
  size_t pitch = image->width * bpp;
  // Dividing rather than multiplying gives the same answer as comparing pitch * height with the
  // bytes left.
  if ((bytes.size() - offset) / image->height < pitch) {
    *error = "DDS data shorter than its size";
    return false;
  }
  bool alpha = (pfFlags & kPixelAlpha) && masks[3];
  bool luminance = (pfFlags & kPixelLuminance) != 0;
  image->pixels.resize(size_t(image->width) * image->height);
  for (size_t y = 0; y < image->height; ++y) {
    for (size_t x = 0; x < image->width; ++x) {
      const uint8_t* p = bytes.data() + offset + y * pitch + x * bpp;
      uint32_t v = 0;
      for (size_t i = 0; i < bpp; ++i) v |= uint32_t(p[i]) << (8 * i);
      unsigned r = Channel(v, masks[0]);
      unsigned g = luminance ? r : Channel(v, masks[1]);
      unsigned b = luminance ? r : Channel(v, masks[2]);
      unsigned a = alpha ? Channel(v, masks[3]) : 255;
      image->pixels[y * image->width + x] = (uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // The pixels are already 8 bits per channel; fileFormat only records the closest format of the
  // source.
  if (bitCount == 16)
    image->fileFormat = !alpha ? D3DFMT_R5G6B5 : masks[3] == 0xF000 ? D3DFMT_A4R4G4B4 : D3DFMT_A1R5G5B5;
  else
    image->fileFormat = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  if (luminance) image->fileFormat = D3DFMT_L8;
  return true;
}

}  // namespace d3d8
