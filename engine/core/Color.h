// A 32-bit ARGB colour word: alpha in the top byte, so the bytes in memory are B, G, R, A.
// It is the word handed to the device for vertex, clear, fog, light and material colours.
#pragma once

#include <cstdint>

struct Color {
  uint32_t argb;

  Color() : argb(0) {}
  Color(uint32_t word) : argb(word) {}  // NOLINT: colours are written as 0xAARRGGBB literals
  Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
      : argb((uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b)) {}

  uint8_t Alpha() const { return uint8_t(argb >> 24); }
  uint8_t Red() const { return uint8_t(argb >> 16); }
  uint8_t Green() const { return uint8_t(argb >> 8); }
  uint8_t Blue() const { return uint8_t(argb); }

  bool operator==(const Color& other) const { return argb == other.argb; }
  bool operator!=(const Color& other) const { return argb != other.argb; }
};

static_assert(sizeof(Color) == 4, "Color is one 32-bit word");
