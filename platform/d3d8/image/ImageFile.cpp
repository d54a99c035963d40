/*
 * Decodes a texture file held in memory into ARGB words and notes its type and format. DecodeImage
 * sends data that starts with the DDS signature to DecodeDds and the rest to stb_image. For
 * stb_image the order matters: JPEG tables are judged first, then the header is read, then the
 * size is checked, and only then are pixels decoded.
 */
#include "image/ImageFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_HDR
#define STBI_NO_PIC
#define STBI_NO_PNM
#define STBI_NO_PSD
#define STBI_NO_GIF
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <climits>

namespace d3d8 {
namespace {

// Returns false so that a caller can report and leave in one statement.
bool StbFailed(std::string* error) {
  *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
  return false;
}

}  // namespace

bool CheckImageSize(unsigned width, unsigned height, std::string* error) {
  if (width == 0 || height == 0) {
    *error = "image without pixels";
    return false;
  }
  // Both limits count: 8192 x 8192 just fits, while 16384 x 16384 passes on its sides but has too
  // many pixels.
  if (width > kMaxImageSide || height > kMaxImageSide || size_t(width) * height > kMaxImagePixels) {
    *error = "image too large: " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  return true;
}

bool DecodeImage(const std::vector<uint8_t>& bytes, Image* image, std::string* error) {
  if (bytes.size() >= 4 && bytes[0] == 'D' && bytes[1] == 'D' && bytes[2] == 'S' && bytes[3] == ' ')
    return DecodeDds(bytes, image, error);
  if (bytes.empty() || bytes.size() > INT_MAX) {
    *error = "empty file";
    return false;
  }
  if (!CheckJpegTables(bytes, error)) return false;  // before stb's header read, which builds them
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return StbFailed(error);
  if (!CheckImageSize(static_cast<unsigned>(w), static_cast<unsigned>(h), error)) return false;
  // The final 4 forces RGBA output, while channels still reports what the file itself holds.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return StbFailed(error);
  image->width = static_cast<unsigned>(w);
  image->height = static_cast<unsigned>(h);
  image->pixels.resize(size_t(w) * h);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const stbi_uc* p = data + i * 4;
    // Reorders stb's R, G, B, A bytes into an ARGB word.
    image->pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  stbi_image_free(data);
  bool alpha = channels == 2 || channels == 4;
  image->fileFormat = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  // TGA has no leading signature, so it is what remains once the others are ruled out.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
    image->fileType = D3DXIFF_BMP;
  else if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P')
    image->fileType = D3DXIFF_PNG;
  else if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
    image->fileType = D3DXIFF_JPG;
  else
    image->fileType = D3DXIFF_TGA;
  return true;
}

}  // namespace d3d8
