// The small raster library the GUI images are painted with: colours, float grids (coverage masks
// and distance fields) and premultiplied RGBA images, with the operations every family needs.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gui {

struct Vec2 {
  float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec2 Rotated(Vec2 a, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

constexpr float kPi = 3.14159265f;

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba Hex(uint32_t rgb, float a = 1) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, a};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Colour times k, alpha kept.
inline Rgba Scale(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
// Towards grey by amount 0..1, keeping the luminance.
Rgba Desaturate(Rgba c, float amount);

// A grid of floats, one a pixel, rows top to bottom: a coverage mask (0..1) or a distance field.
class Grid {
 public:
  Grid() = default;
  Grid(int width, int height, float fill = 0) : m_width(width), m_height(height), m_v(size_t(width) * height, fill) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  float& At(int x, int y) { return m_v[size_t(y) * m_width + x]; }
  float At(int x, int y) const { return m_v[size_t(y) * m_width + x]; }
  // Bilinear, coordinates in pixels (pixel centres at .5), clamped at the border.
  float Sample(float x, float y) const;
  std::vector<float>& Values() { return m_v; }
  const std::vector<float>& Values() const { return m_v; }

 private:
  int m_width = 0, m_height = 0;
  std::vector<float> m_v;
};

// Mask arithmetic, element by element on grids of one size.
Grid Times(const Grid& a, const Grid& b);
Grid Minus(const Grid& a, const Grid& b);  // a without b: a * (1 - b)
Grid Max(const Grid& a, const Grid& b);
Grid Scaled(const Grid& a, float k);
// Gaussian-like blur (three box passes) of the given radius in pixels.
Grid Blur(const Grid& g, float radius);
// Moved by (dx, dy) pixels; what comes in from outside is 0.
Grid Shifted(const Grid& g, float dx, float dy);
// Signed Euclidean distance in pixels to the 0.5 edge of a coverage mask, negative inside.
Grid SignedDistance(const Grid& cover);

// Premultiplied RGBA, rows top to bottom.
class Image {
 public:
  Image() = default;
  Image(int width, int height) : m_width(width), m_height(height), m_px(size_t(width) * height, Rgba{0, 0, 0, 0}) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Premultiplied texel.
  Rgba& At(int x, int y) { return m_px[size_t(y) * m_width + x]; }
  const Rgba& At(int x, int y) const { return m_px[size_t(y) * m_width + x]; }

  // Composites a straight colour over the texel, weighted by coverage.
  void Over(int x, int y, Rgba colour, float cover) {
    Rgba& d = At(x, y);
    const float a = Clamp01(colour.a * cover), k = 1 - a;
    d = {colour.r * a + d.r * k, colour.g * a + d.g * k, colour.b * a + d.b * k, a + d.a * k};
  }
  // Composites another image over this one, its top-left at (x, y), scaled in opacity.
  void Draw(const Image& src, int x, int y, float opacity = 1);
  // Each factor x factor block averaged into one texel.
  Image Downsampled(int factor) const;
  // Resized to width x height: box filtered when shrinking, bilinear when growing.
  Image Resized(int width, int height) const;

 private:
  int m_width = 0, m_height = 0;
  std::vector<Rgba> m_px;
};

// Writes a PNG with straight alpha. Transparent texels take the colour of their nearest visible
// neighbours, so that filtering at a shape's edge never pulls in a dark fringe.
bool WritePng(const Image& image, const std::string& path);

}  // namespace gui
