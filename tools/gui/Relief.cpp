#include "gui/Relief.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gui {

namespace {

struct Vec3 {
  float x, y, z;
};

Vec3 Normalised(Vec3 v) {
  const float k = 1 / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x * k, v.y * k, v.z * k};
}

// From the upper left and in front; y grows downwards on screen.
const Vec3 kLight = Normalised({-0.45f, -0.65f, 0.9f});

}  // namespace

Lighting Bevel(const Sdf& shape, Vec2 p, float width, float shininess) {
  const float e = 0.2f;
  const float d = shape(p);
  const float w = std::fabs(width);
  const float t = Clamp01(-d / w);  // 0 at the outline, 1 where the top is flat
  // A quarter-round profile: steep at the outline, flat inside. The slope is capped so the very
  // edge stays a surface rather than a cliff.
  float slope = t < 1 ? std::min(2.5f, (1 - t) / std::sqrt(std::max(1e-4f, 1 - (1 - t) * (1 - t)))) : 0;
  if (width < 0) slope = -slope;
  Vec2 grad = {(shape({p.x + e, p.y}) - shape({p.x - e, p.y})) / (2 * e),
               (shape({p.x, p.y + e}) - shape({p.x, p.y - e})) / (2 * e)};
  const float len = Length(grad);
  if (len > 1e-6f) grad = grad * (1 / len);
  const Vec3 n = Normalised({grad.x * slope, grad.y * slope, 1});
  const float lambert = n.x * kLight.x + n.y * kLight.y + n.z * kLight.z;
  // Mirror direction of the light against the viewer straight in front.
  const float r = 2 * lambert * n.z - kLight.z;
  Lighting out;
  out.diffuse = lambert >= kLight.z ? (lambert - kLight.z) / (1 - kLight.z) : (lambert - kLight.z) / (1 + kLight.z);
  out.specular = std::pow(std::max(0.0f, r), shininess);
  return out;
}

Rgba Shade(Rgba base, Lighting light, float gloss) {
  Rgba c = light.diffuse >= 0 ? Mix(base, Mix(base, Rgba{1, 0.97f, 0.9f, base.a}, 0.55f), light.diffuse)
                              : Scale(base, 1 + 0.75f * std::max(-1.0f, light.diffuse));
  c = Mix(c, Rgba{1, 0.98f, 0.92f, base.a}, Clamp01(light.specular * gloss));
  c.a = base.a;
  return c;
}

Paint Beveled(Paint base, Sdf shape, float width, float gloss, float shininess) {
  return [base = std::move(base), shape = std::move(shape), width, gloss, shininess](Vec2 p) {
    return Shade(base(p), Bevel(shape, p, width, shininess), gloss);
  };
}

}  // namespace gui
