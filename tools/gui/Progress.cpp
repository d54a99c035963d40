// Progress bars and the busy animation. A progress item draws its frame image, then its bar as
// a plain quad in the item's colour across the inner rectangle (the frame less the offset), so the
// frame's dark trough is laid out for an offset of 5 by 5 units; the glass image, drawn over the
// bar by a sprite after it, gives the bar its gloss. The fill image is even along its length, so
// it can be stretched to any length where a screen draws a bar as a sprite.
#include <cmath>
#include <string>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"

namespace gui {

namespace {

constexpr float kWidth = 240, kHeight = 24;

Sdf Outer() { return shape::RoundBox({1.5f, 1.5f}, {kWidth - 1.5f, kHeight - 1.5f}, 6); }

Image PaintFrame() {
  Canvas canvas(kWidth, kHeight, style::kScale);
  style::Inset(canvas, Outer(), 2, 0);
  return canvas.Finish();
}

Image PaintGlass() {
  Canvas canvas(kWidth, kHeight, style::kScale);
  const Sdf well = shape::Grown(Outer(), -2);
  style::InnerShadow(canvas, well, 2.5f, 1.5f, WithAlpha(Hex(0x000000), 0.5f));
  const Sdf sheen = shape::RoundBox({6, 5}, {kWidth - 6, kHeight * 0.5f}, 3);
  canvas.Fill(sheen, [](Vec2 p) { return Rgba{1, 0.98f, 0.9f, 0.4f * (1 - Smooth(5, kHeight * 0.5f, p.y))}; });
  return canvas.Finish();
}

Image PaintFill() {
  const float h = kHeight - 10;
  Canvas canvas(8, h, style::kScale);
  canvas.Fill(shape::RoundBox({-10, 0}, {18, h}, 0), [h](Vec2 p) {
    const float t = p.y / h;
    Rgba c = Mix(Hex(0xFFE08A), Hex(0xE39A2E), Smooth(0, 0.55f, t));
    return Mix(c, Hex(0x9A5A14), Smooth(0.55f, 1, t));
  });
  return canvas.Finish();
}

// Eight draughtsmen in a ring, one lit, the ones behind it fading: frame k lights the k-th.
Image PaintBusy(int frame) {
  const float size = 48;
  Canvas canvas(size, size, style::kScale, 2);
  const Vec2 c = {size * 0.5f, size * 0.5f};
  for (int i = 0; i < 8; ++i) {
    const int behind = (frame - i + 8) % 8;
    const float k = std::pow(0.72f, float(behind));
    const float angle = float(i) * kPi / 4 - kPi / 2;
    const Vec2 at = c + Vec2{std::cos(angle), std::sin(angle)} * 15;
    const Sdf piece = shape::Circle(at, 3.9f + 1.9f * k);
    const Rgba base = i % 2 ? style::kIvory : style::kRed;
    canvas.Shadow(canvas.Cover(piece), {0.3f, 0.9f}, 1.0f, WithAlpha(style::kShadow, 0.5f * (0.4f + 0.6f * k)));
    canvas.Fill(piece, [&, k](Vec2 p) {
      Rgba lit = Shade(base, Bevel(piece, p, 1.6f), 0.8f);
      return WithAlpha(lit, 0.3f + 0.7f * k);
    });
  }
  return canvas.Finish();
}

}  // namespace

void AddProgress(Assets* out) {
  out->push_back({"progress_frame.png", PaintFrame});
  out->push_back({"progress_glass.png", PaintGlass});
  out->push_back({"progress_fill.png", PaintFill});
  for (int k = 0; k < 8; ++k) out->push_back({"busy_" + std::to_string(k + 1) + ".png", [k] { return PaintBusy(k); }});
}

}  // namespace gui
