// The mouse cursor: an ivory arrow in a dark outline with a soft shadow, readable on light and
// dark alike. The game draws the image's top-left corner at the mouse, so the tip sits there.
#include <vector>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

Image PaintCursor() {
  const float size = 32;
  Canvas canvas(size, size, style::kScale, 2);
  const float outline = 1.3f;
  const Vec2 tip = {outline + 0.2f, outline + 0.2f};
  // The classic arrow, about 21 units tall: a little larger than a desktop's at 800x600.
  const float k = 0.82f;
  const Vec2 points[] = {{0, 0}, {0, 22}, {5.2f, 17.4f}, {8.9f, 25.6f}, {12.3f, 24.1f}, {8.7f, 16.2f}, {15.6f, 16.2f}};
  std::vector<Vec2> corners;
  for (Vec2 p : points) corners.push_back(tip + p * k);
  const Sdf arrow = shape::Polygon(corners);
  const Sdf rim = shape::Grown(arrow, outline);
  canvas.Shadow(canvas.Cover(rim), {1.4f, 2.0f}, 1.6f, WithAlpha(Hex(0x000000), 0.45f));
  canvas.Fill(rim, Solid(style::kInk));
  const Paint ivory = Linear(tip, Hex(0xFFFBEF), {tip.x + 8, tip.y + 24}, style::kIvoryShade);
  canvas.Fill(arrow, Beveled(ivory, arrow, 1.4f, 0.5f));
  return canvas.Finish();
}

}  // namespace

void AddCursor(Assets* out) { out->push_back({"cursor.png", PaintCursor}); }

}  // namespace gui
