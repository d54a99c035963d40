// The texture decoder: BMP, PNG, JPG and TGA through stb_image, DDS through our own reader.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  d3d8::Image image;
  std::string error;
  if (d3d8::DecodeImage(std::vector<uint8_t>(data, data + size), &image, &error) &&
      image.pixels.size() != size_t(image.width) * image.height)
    abort();  // the texture would be filled from the wrong number of pixels
  return 0;
}
