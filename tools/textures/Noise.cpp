/*
 * Builds repeatable, tiling noise by hashing integer lattice points and blending between them;
 * Fractal layers Value at rising frequencies.
 */
#include "textures/Noise.h"

namespace noise {

namespace {

float Lattice(int x, int y, int px, int py, uint32_t seed) {
  // In C++ the remainder of a negative number is negative, hence the second step: -1 with px = 4
  // gives 3.
  x = ((x % px) + px) % px;
  y = ((y % py) + py) % py;
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

}  // namespace

float Value(float x, float y, int px, int py, uint32_t seed) {
  const int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - float(xi), fy = y - float(yi);
  // This curve is flat at 0 and 1, which avoids visible creases along cell edges.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(xi, yi, px, py, seed), b = Lattice(xi + 1, yi, px, py, seed);
  const float c = Lattice(xi, yi + 1, px, py, seed), d = Lattice(xi + 1, yi + 1, px, py, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float x, float y, int px, int py, int octaves, uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Value(x, y, px, py, seed + uint32_t(o) * 101u) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // The periods double with the coordinates, so each octave still tiles over the same area.
    px *= 2;
    py *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

}  // namespace noise
