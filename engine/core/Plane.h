// A plane as point, unit normal (or zero) and d = -(normal . point): p lies on it when
// normal . p + d = 0.
#pragma once

#include "core/Vector3.h"

struct Plane {
  Vector3 point;
  Vector3 normal;
  float d;

  Plane() : point(), normal(), d(0.0f) {}

  // The normal is stored normalised; one no longer than 1e-6 becomes zero and d then 0.
  void SetFromPointNormal(const Vector3* point_, const Vector3* normal_);
};
