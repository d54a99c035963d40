/*
 * Computes length, dot and cross products; Cross3 writes through a pointer that it also returns,
 * so a call can sit inside a larger expression.
 */
#include "core/Vector3.h"

#include <cmath>

float Vector3::Length() const { return std::sqrt(x * x + y * y + z * z); }

float Dot3(const Vector3* a, const Vector3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

Vector3* Cross3(Vector3* out, const Vector3* a, const Vector3* b) {
  // All three first: out may alias an input.
  const float x = a->y * b->z - a->z * b->y;
  const float y = a->z * b->x - a->x * b->z;
  const float z = a->x * b->y - a->y * b->x;
  out->x = x;
  out->y = y;
  out->z = z;
  return out;
}
