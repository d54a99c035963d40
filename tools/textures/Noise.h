// Value noise and the small colour helpers the procedural textures are painted with.
#pragma once

#include <cmath>
#include <cstdint>

namespace noise {

// Smooth value noise in 0..1, tiling every px lattice cells in x and py in y.
float Value(float x, float y, int px, int py, uint32_t seed);
// Sum of octaves, each twice the frequency and half the weight, tiling like Value. Sample it at
// (u * px, v * py) for a texture that tiles.
float Fractal(float x, float y, int px, int py, int octaves, uint32_t seed);

struct Rgb {
  float r, g, b;
};

inline Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb Scale(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace noise
