/*
 * Builds closures that return the signed distance from a point to an outline. The basic shapes
 * capture their geometry by value; the combinators capture other closures and change either the
 * point passed to them or the distance that comes back. Nothing is computed for a point until the
 * finished closure is called with it.
 */
#include "gui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gui {
namespace shape {

Sdf Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Sdf Ellipse(Vec2 centre, Vec2 radii) {
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    const float k0 = Length({q.x / radii.x, q.y / radii.y});
    const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // At the centre k0 and k1 are both 0 and the quotient below has no value; the depth there is
    // the smaller radius.
    if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1) / k1;
  };
}

Sdf RoundBox(Vec2 min, Vec2 max, float radius) {
  const Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  return [=](Vec2 p) {
    // q is taken from the corner of the box shrunk by radius. For a box 0..10 with radius 2, the
    // point (11, 12) gives q = (3, 4) and a distance of 5 - 2 = 3.
    const Vec2 q = {std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    const Vec2 outside = {std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Sdf Capsule(Vec2 a, Vec2 b, float radius) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a, ba = b - a;
    const float len = Dot(ba, ba);
    const float t = len > 0 ? Clamp01(Dot(pa, ba) / len) : 0;
    return Length(pa - ba * t) - radius;
  };
}

// Needs at least one point, and neighbours (last and first included) must differ, because each
// edge's squared length is a divisor. d stays squared until the return.
Sdf Polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const Vec2 e = v[j] - v[i], w = p - v[i];
      const Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
      d = std::min(d, Dot(b, b));
      // Even-odd crossing test along +x.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
  };
}

Sdf Arc(Vec2 centre, float radius, float a0, float a1, float thickness) {
  const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
  const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
  const float span = a1 - a0;
  return [=](Vec2 p) {
    const Vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x) - a0;
    // Wraps into one turn counted from a0, so an arc may cross the jump of atan2 at pi.
    angle -= std::floor(angle / (2 * kPi)) * 2 * kPi;
    if (angle <= span) return std::fabs(Length(q) - radius) - thickness * 0.5f;
    return std::min(Length(p - e0), Length(p - e1)) - thickness * 0.5f;
  };
}

Sdf Union(std::initializer_list<Sdf> parts) {
  // The list's array dies with the caller's expression, so the closure needs its own copies; at
  // least one part is required.
  std::vector<Sdf> all(parts);
  return [all = std::move(all)](Vec2 p) {
    float d = all[0](p);
    for (size_t i = 1; i < all.size(); ++i) d = std::min(d, all[i](p));
    return d;
  };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Grown(Sdf a, float r) {
  return [a = std::move(a), r](Vec2 p) { return a(p) - r; };
}

Sdf Outline(Sdf a, float width) {
  return [a = std::move(a), width](Vec2 p) { return std::fabs(a(p)) - width * 0.5f; };
}

Sdf Turned(Sdf a, Vec2 centre, float radians, float k) {
  return [a = std::move(a), centre, radians, k](Vec2 p) {
    // Moves the point back into the frame of a, then multiplies by k so the result is again a
    // distance in outer units.
    return a(centre + Rotated(p - centre, -radians) * (1 / k)) * k;
  };
}

Sdf MirroredX(Sdf a, float axis) {
  // Folds every point onto the left side, so whatever a has right of the axis is ignored.
  return [a = std::move(a), axis](Vec2 p) { return a({axis - std::fabs(p.x - axis), p.y}); };
}

}  // namespace shape
}  // namespace gui
