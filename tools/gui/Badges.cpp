// Level badges 1 to 10: milled coins with an enamel field and the number in ivory. Bronze for
// the first three levels, silver for the next three, gold for 7 to 9, and a rayed gold one for
// the top level. A locked level's badge is grey, with a padlock.
#include <cmath>
#include <string>
#include <vector>

#include "gui/Catalogue.h"
#include "gui/Relief.h"
#include "gui/Style.h"
#include "gui/Text.h"

namespace gui {

namespace {

constexpr float kSize = 48;
constexpr Vec2 kCentre = {kSize * 0.5f, kSize * 0.5f};

// What sets one group of levels apart: the metal of the coin and the colour of its field.
struct Tier {
  style::MetalTone metal;
  Rgba enamel;
};

// The limits are inclusive and tested in rising order, so 3 is still bronze and 4 is silver.
// Whatever is above 9 takes the last case.
Tier TierOf(int level) {
  if (level <= 3) return {style::kBronzeMetal, Hex(0x1F5A3A)};
  if (level <= 6) return {style::kSilverMetal, Hex(0x1F3F74)};
  if (level <= 9) return {style::kGoldMetal, Hex(0x8A1A14)};
  return {style::kGoldMetal, Hex(0x45195E)};
}

// A sunburst of points behind the coin.
Sdf Rays(int points, float inner, float outer) {
  std::vector<Vec2> star;
  for (int i = 0; i < points * 2; ++i) {
    // Corners alternate between the outer and inner radius, starting with a tip straight up at
    // -pi/2. For 16 points that makes 32 corners, 11.25 degrees apart.
    const float a = float(i) * kPi / float(points) - kPi / 2;
    const float r = i % 2 ? inner : outer;
    star.push_back(kCentre + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return shape::Polygon(star);
}

void Padlock(Canvas& canvas) {
  // The angles from pi to 2 pi are the upper half of the circle, so the shackle's ends come down
  // at y = 32, on the body's top edge.
  const Sdf shackle = shape::Arc({37, 32}, 4.2f, kPi, 2 * kPi, 2.2f);
  const Sdf body = shape::RoundBox({30.5f, 32}, {43.5f, 43}, 2.2f);
  const Sdf lock = shape::Union({shackle, body});
  // The lock grown by one unit serves both for the shadow and as an ink outline that sets it off
  // from the coin.
  const Grid cover = canvas.Cover(shape::Grown(lock, 1));
  canvas.Shadow(cover, {0.3f, 1}, 1.2f, style::kShadow);
  canvas.Fill(cover, Solid(style::kInk));
  canvas.Fill(shackle, Beveled(style::Metal(27, 33, style::kSilverMetal), shackle, 1, 0.8f));
  canvas.Fill(body, Beveled(style::Brass(32, 43), body, 1.5f, 0.8f));
  canvas.Fill(shape::Union({shape::Circle({37, 36.3f}, 1.4f), shape::Capsule({37, 36.5f}, {37, 39.8f}, 0.7f)}),
              Solid(style::kInk));
}

Image PaintBadge(int level, bool locked) {
  Canvas canvas(kSize, kSize, style::kScale, 2);
  const Tier tier = TierOf(level);
  const bool top = level == 10;
  // The top coin is smaller to leave room for its rays, which reach 21.8 from the centre.
  const float radius = top ? 18.5f : 20.5f;
  const Sdf coin = shape::Circle(kCentre, radius);
  // Used for the shadow only, so that coin and rays cast a single one. The rays' inner corners, at
  // 18, lie beneath the coin's 18.5, so no gap opens between them.
  const Sdf outline = top ? shape::Union({coin, shape::Grown(Rays(16, 18, 21.8f), 0.3f)}) : coin;
  auto metal = [&](float y0, float y1) {
    const Paint m = style::Metal(y0, y1, tier.metal);
    return locked ? style::Greyed(m) : m;
  };

  canvas.Shadow(canvas.Cover(outline), {0, 0.8f}, 1.0f, style::kShadow);
  if (top) {
    const Sdf rays = Rays(16, 18, 21.8f);
    canvas.Fill(rays, Beveled(metal(0, kSize), rays, 1.2f, 0.8f));
  }
  canvas.Fill(coin, Beveled(metal(kCentre.y - radius, kCentre.y + radius), coin, 2.5f, 0.9f, 16));
  const float fieldRadius = radius - 5.5f;
  // A milled ring of beads between the rim and the field.
  for (int i = 0; i < 24; ++i) {
    // One bead every 15 degrees, centred 2.8 inside the edge, which keeps it clear of the field
    // that begins 5.5 inside.
    const float a = float(i) * kPi / 12;
    const Sdf bead = shape::Circle(kCentre + Vec2{std::cos(a), std::sin(a)} * (radius - 2.8f), 0.75f);
    // The tone runs over the height of the whole coin, not of the bead, so each bead matches the
    // metal around it.
    canvas.Fill(bead, Beveled(metal(kCentre.y - radius, kCentre.y + radius), bead, 0.7f, 1.0f));
  }
  const Sdf field = shape::Circle(kCentre, fieldRadius);
  const Rgba enamel = locked ? Desaturate(Scale(tier.enamel, 0.8f), 0.85f) : tier.enamel;
  // The negative bevel sinks the enamel into the coin, as with the face of a pressed button.
  canvas.Fill(field, Beveled(Linear({0, kCentre.y - fieldRadius}, Mix(enamel, Rgba{1, 1, 1, 1}, 0.12f),
                                    {0, kCentre.y + fieldRadius}, Scale(enamel, 0.7f)),
                             field, -2, 0.4f));
  style::InnerShadow(canvas, field, 1.5f, 1.2f, WithAlpha(Hex(0x000000), 0.45f));

  const Font font(face::kDisplay);
  const std::string text = std::to_string(level);
  // Two digits need a smaller size to fit the field, whose radius is 13 on the top badge and 15 on
  // the others.
  const float size = level == 10 ? 18 : 22;
  const Rgba ivory = locked ? Hex(0xB8B4AC) : style::kIvory;
  style::Emboss(canvas, font.Centred(canvas, text, size, {kCentre.x, kCentre.y + 0.3f}, level == 10 ? -1.0f : 0), ivory,
                1.0f);
  // Drawn last, over the number, and in its own silver and brass, so it stands out from the greyed
  // coin.
  if (locked) Padlock(canvas);
  return canvas.Finish();
}

}  // namespace

void AddBadges(Assets* out) {
  for (int level = 1; level <= 10; ++level) {
    const std::string name = "level_" + std::to_string(level);
    // The level is captured by value because the painter runs after the loop variable is gone.
    out->push_back({name + ".png", [level] { return PaintBadge(level, false); }});
    out->push_back({name + "_locked.png", [level] { return PaintBadge(level, true); }});
  }
}

}  // namespace gui
