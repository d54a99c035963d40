/*
 * Supplies the materials and compound parts that the image painters share. A material is a closure
 * from a point to a colour, so materials can wrap one another and be lit by a bevel before a fill
 * uses them. The compound parts paint straight onto the canvas in layers, each covering what came
 * before, so the order of their calls decides the look. Sizes are in design units except where a
 * Grid is shifted or blurred, which works in pixels.
 */
#include "gui/Style.h"

#include <cmath>
#include <utility>

#include "gui/Relief.h"
#include "textures/Noise.h"

namespace gui {
namespace style {

namespace {

// Noise lattices this wide never visibly repeat on an image.
constexpr int kNoTiling = 1 << 20;

float Fractal(float x, float y, int octaves, uint32_t seed) {
  return noise::Fractal(x, y, kNoTiling, kNoTiling, octaves, seed);
}

// Piecewise linear through (position, colour) stops.
struct Stop {
  float at;
  Rgba colour;
};

// Stops must be in ascending order. Values outside them take the end colours; between them, t =
// 0.35 with stops at 0.22 and 0.48 mixes the two colours half and half.
template <size_t N>
Rgba Ramp(const Stop (&stops)[N], float t) {
  if (t <= stops[0].at) return stops[0].colour;
  for (size_t i = 1; i < N; ++i)
    if (t <= stops[i].at)
      return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
  return stops[N - 1].colour;
}

}  // namespace

const char* StateName(State s) {
  switch (s) {
    case State::Normal: return "normal";
    case State::Hover: return "hover";
    case State::Pressed: return "pressed";
    case State::Disabled: return "disabled";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// The point is turned by -angle, so the grain always runs along q.x. The noise is sampled far more
// slowly along q.x than along q.y, which stretches it into streaks, and each layer has its own
// seed so that their patterns do not coincide.
Paint Wood(WoodTone tone, uint32_t seed, float rings, float angle) {
  return [=](Vec2 p) {
    const Vec2 q = Rotated(p, -angle);
    // Long, nearly straight streaks along the grain, a slow ribbon figure across it, fine pores.
    const float warp = Fractal(q.x * 0.005f, q.y * 0.02f, 3, seed) * 2.0f;
    // rings counts bands per unit: 0.09 repeats about every 11 units, and warp shifts the bands by
    // fractions of a turn.
    const float ribbon = 0.5f + 0.5f * std::sin((q.y * rings + warp) * 2 * kPi);
    const float streak = Fractal(q.x * 0.008f + warp * 0.3f, q.y * 0.32f, 4, seed + 7);
    const float pores = Fractal(q.x * 0.04f, q.y * 0.45f, 2, seed + 13);
    // Noise above 0.5 darkens and below 0.5 lightens. With both noises at 0.5, t runs from 0.2
    // between the ribbons to 0.5 on them.
    const float t = Clamp01(0.2f + 0.3f * ribbon * ribbon + 1.1f * (streak - 0.5f) + 0.25f * (pores - 0.5f));
    return Mix(tone.light, tone.dark, t);
  };
}

// The stops are worked out here and copied into the closure, so the paint does not depend on tone
// afterwards. bottom must differ from top, as their difference is a divisor.
Paint Metal(float top, float bottom, const MetalTone& tone) {
  const Stop stops[] = {{0.00f, Mix(tone.light, Rgba{1, 1, 1, 1}, 0.45f)},
                        {0.22f, Mix(tone.light, tone.mid, 0.3f)},
                        {0.48f, Mix(tone.mid, tone.dark, 0.55f)},
                        {0.60f, tone.mid},
                        {0.78f, tone.light},
                        {1.00f, tone.dark}};
  return [=](Vec2 p) { return Ramp(stops, Clamp01((p.y - top) / (bottom - top))); };
}

Paint Baize(Rgba colour, uint32_t seed) {
  return [=](Vec2 p) {
    const float nap = Fractal(p.x * 0.45f, p.y * 0.45f, 2, seed);
    const float cloud = Fractal(p.x * 0.02f, p.y * 0.02f, 3, seed + 5);
    // With both noises at 0.5 the factor is 0.99, so the cloth keeps close to the given colour on
    // average.
    return Scale(colour, 0.86f + 0.14f * nap + 0.12f * cloud);
  };
}

Paint Brightened(Paint p, float k) {
  return [p = std::move(p), k](Vec2 q) {
    Rgba c = p(q);
    // Brighter keeps the colour warm and saturated rather than washing it out.
    return k >= 1 ? Mix(Scale(c, k), style::kGold, (k - 1) * 0.4f) : Scale(c, k);
  };
}

Paint Greyed(Paint p) {
  return [p = std::move(p)](Vec2 q) {
    const Rgba c = Desaturate(p(q), 0.75f);
    // Passing c.a along keeps the paint's own opacity through the mix.
    return Mix(c, Rgba{0.55f, 0.52f, 0.48f, c.a}, 0.25f);
  };
}

void BrassRim(Canvas& canvas, const Sdf& shape, float width, float top, float bottom, float glow,
              const MetalTone& tone) {
  if (glow > 0) canvas.Shadow(canvas.Cover(shape), {0, 0}, width * 0.8f, WithAlpha(kGold, glow));
  // Shrinking by half the width first puts the whole band inside shape: a width of 2.4 covers
  // depths 0 to 2.4. The bevel below is half as wide, so the slopes from both edges meet in the
  // middle as a round bead.
  const Sdf bead = shape::Outline(shape::Grown(shape, -width * 0.5f), width);
  canvas.Fill(bead, Beveled(Metal(top, bottom, tone), bead, width * 0.5f, 0.9f, 16));
}

void Lacquer(Canvas& canvas, const Sdf& shape, float top, float mid, float strength) {
  canvas.Fill(shape, [=](Vec2 p) { return Rgba{1, 0.97f, 0.9f, strength * (1 - Smooth(top, mid, p.y))}; });
}

void InnerShadow(Canvas& canvas, const Sdf& shape, float depth, float blur, Rgba colour) {
  const float ppu = canvas.PixelsPerUnit();
  const Grid inside = canvas.Cover(shape);
  // Taking away a copy moved down leaves a strip under the upper edges. Grids count pixels, so a
  // depth of 3 at 2 pixels per unit moves it by 6.
  const Grid lip = Minus(inside, Shifted(inside, 0, depth * ppu));
  // The blur spreads past the outline; multiplying by inside cuts that off.
  canvas.Fill(Times(Blur(lip, blur * ppu), inside), Solid(colour));
}

// Both gradients span the canvas height and not outer, so a small shape on a tall canvas shows
// just a slice of them.
void Inset(Canvas& canvas, const Sdf& outer, float rim, float glow) {
  BrassRim(canvas, outer, rim, 0, canvas.Height(), glow);
  const Sdf well = shape::Grown(outer, -rim);
  canvas.Fill(well, Beveled(Linear({0, 0}, Hex(0x140C07), {0, canvas.Height()}, Hex(0x2A1A10)), well, -2, 0.2f));
  InnerShadow(canvas, well, 3, 2, WithAlpha(Hex(0x000000), 0.6f));
}

void Emboss(Canvas& canvas, const Grid& cover, Rgba face, float outline) {
  // Coverage alone cannot be grown or bevelled, so it is turned back into a distance first. The
  // grown rim also lies under the letter itself, which is why the face is filled last.
  const Sdf glyph = canvas.ShapeOf(cover);
  const Grid rim = canvas.Cover(shape::Grown(glyph, outline));
  canvas.Shadow(rim, {0, outline * 0.8f}, outline * 1.2f, kShadow);
  canvas.Fill(rim, Solid(WithAlpha(kInk, 0.9f)));
  const Paint body = Linear({0, 0}, Mix(face, Rgba{1, 1, 1, 1}, 0.2f), {0, canvas.Height()}, Scale(face, 0.88f));
  canvas.Fill(cover, Beveled(body, glyph, outline * 1.2f, 0.5f));
}

}  // namespace style
}  // namespace gui
