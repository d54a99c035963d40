/*
 * Composites paints through per-pixel coverage grids onto an image. Shapes and lengths arrive in
 * units and become working pixels through m_ppu. Shadow ends in Fill, and Fade in Clip.
 */
#include "gui/Canvas.h"

#include <cmath>
#include <memory>

namespace gui {

Paint Linear(Vec2 p0, Rgba a, Vec2 p1, Rgba b) {
  const Vec2 axis = p1 - p0;
  const float len2 = Dot(axis, axis);
  // Points beyond either end keep that end's colour; p0 and p1 must differ, because len2 divides.
  return [=](Vec2 p) { return Mix(a, b, Clamp01(Dot(p - p0, axis) / len2)); };
}

// Rounding before multiplying keeps the working size an exact multiple of the output size.
Canvas::Canvas(float width, float height, float scale, int supersample)
    : m_width(width),
      m_height(height),
      m_ppu(scale * float(supersample)),
      m_supersample(supersample),
      m_image(int(std::lround(width * scale)) * supersample, int(std::lround(height * scale)) * supersample) {}

Grid Canvas::Evaluate(const std::function<float(Vec2)>& f) const {
  Grid g(m_image.Width(), m_image.Height());
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) g.At(x, y) = f(UnitsAt(x, y));
  return g;
}

Grid Canvas::Cover(const Sdf& shape) const {
  const float ppu = m_ppu;
  // On the edge coverage is 0.5; half a working pixel inside gives 1, half outside gives 0.
  return Evaluate([&](Vec2 p) { return Clamp01(0.5f - shape(p) * ppu); });
}

Sdf Canvas::ShapeOf(const Grid& cover) const {
  // Shared, so the returned function and its copies can outlive this call with one grid between
  // them.
  auto field = std::make_shared<Grid>(SignedDistance(cover));
  const float ppu = m_ppu;
  return [field, ppu](Vec2 p) { return field->Sample(p.x * ppu, p.y * ppu) / ppu; };
}

void Canvas::Fill(const Grid& cover, const Paint& paint) {
  for (int y = 0; y < cover.Height(); ++y) {
    for (int x = 0; x < cover.Width(); ++x) {
      const float c = cover.At(x, y);
      if (c <= 0) continue;
      m_image.Over(x, y, paint(UnitsAt(x, y)), c);
    }
  }
}

void Canvas::Shadow(const Grid& cover, Vec2 offset, float radius, Rgba colour) {
  const Grid soft = Blur(Shifted(cover, offset.x * m_ppu, offset.y * m_ppu), radius * m_ppu);
  Fill(soft, Solid(colour));
}

void Canvas::Fade(float k) { Clip(Grid(m_image.Width(), m_image.Height(), k)); }

void Canvas::Clip(const Grid& cover) {
  for (int y = 0; y < m_image.Height(); ++y) {
    for (int x = 0; x < m_image.Width(); ++x) {
      Rgba& p = m_image.At(x, y);
      const float k = cover.At(x, y);
      // Colour scales along with alpha, as premultiplied pixels require.
      p = {p.r * k, p.g * k, p.b * k, p.a * k};
    }
  }
}

}  // namespace gui
