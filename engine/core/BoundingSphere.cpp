/*
 * Stores a sphere and merges another into it in place.
 */
#include "core/BoundingSphere.h"

#include <cmath>

void BoundingSphere::Set(const Vector3* centre_, float radius_) {
  centre = *centre_;
  radius = radius_;
}

bool BoundingSphere::Merge(const BoundingSphere* other) {
  const Vector3 v(other->centre.x - centre.x, other->centre.y - centre.y, other->centre.z - centre.z);
  const float q = v.x * v.x + v.y * v.y + v.z * v.z;
  const float dr = other->radius - radius;
  if (dr * dr >= q) {
    // One lies inside the other: keep the larger.
    if (dr >= 0.0f) *this = *other;
    return true;
  }
  const float dist = std::sqrt(q);
  // dist is above 0 here, since q exceeds a square. Radius 1 at x 0 and radius 3 at x 10 give k
  // 0.6, centre 6 and radius 7, which spans -1 to 13.
  const float k = (dist + other->radius - radius) / (2.0f * dist);
  centre = Vector3(centre.x + v.x * k, centre.y + v.y * k, centre.z + v.z * k);
  radius = (radius + other->radius + dist) * 0.5f;
  return true;
}
