// A drawing surface in design units: shapes, paints and effects are given in the units of the
// 800x600 screen design, the canvas maps them to pixels (scale) and, for small images, paints at a
// multiple of that resolution and averages it down when finished (supersample).
#pragma once

#include <functional>

#include "gui/Raster.h"
#include "gui/Shapes.h"

namespace gui {

// The colour of a surface at a point in design units (straight alpha).
using Paint = std::function<Rgba(Vec2)>;

inline Paint Solid(Rgba c) {
  return [c](Vec2) { return c; };
}
// From colour a at point p0 to colour b at p1, constant across.
Paint Linear(Vec2 p0, Rgba a, Vec2 p1, Rgba b);

class Canvas {
 public:
  Canvas(float width, float height, float scale, int supersample = 1);

  // Design size in units.
  float Width() const { return m_width; }
  float Height() const { return m_height; }
  // The working grid in pixels (at the supersampled resolution).
  int PixelWidth() const { return m_image.Width(); }
  int PixelHeight() const { return m_image.Height(); }
  // Working pixels per unit (scale times supersample).
  float PixelsPerUnit() const { return m_ppu; }
  // The design point at the centre of working pixel (x, y).
  Vec2 UnitsAt(int x, int y) const { return {(float(x) + 0.5f) / m_ppu, (float(y) + 0.5f) / m_ppu}; }

  // Antialiased coverage of a shape: its distance in pixels mapped through a one-pixel ramp.
  Grid Cover(const Sdf& shape) const;
  // A shape's outline as a distance function, from any coverage (text, blurred masks).
  Sdf ShapeOf(const Grid& cover) const;
  // A value computed at every working pixel from its design point.
  Grid Evaluate(const std::function<float(Vec2)>& f) const;

  void Fill(const Grid& cover, const Paint& paint);
  void Fill(const Sdf& shape, const Paint& paint) { Fill(Cover(shape), paint); }
  // A soft shadow of the coverage, moved by offset and blurred by radius (units).
  void Shadow(const Grid& cover, Vec2 offset, float radius, Rgba colour);
  // Every texel's opacity multiplied by k (a faded state).
  void Fade(float k);
  // Everything outside the coverage cut away.
  void Clip(const Grid& cover);
  // Another canvas of the same size composited over this one.
  void Draw(const Canvas& layer) { m_image.Draw(layer.m_image, 0, 0); }

  Image& Pixels() { return m_image; }
  // The finished image at the output scale.
  Image Finish() const { return m_image.Downsampled(m_supersample); }

 private:
  float m_width, m_height, m_ppu;
  int m_supersample;
  Image m_image;
};

}  // namespace gui
