// The bounds of a model or of one of its objects: centre, then radius.
#pragma once

#include "core/Vector3.h"

struct BoundingSphere {
  Vector3 centre;
  float radius;

  BoundingSphere() : centre(), radius(0.0f) {}

  void Set(const Vector3* centre_, float radius_);
  // Grows this sphere to enclose other as well; always true.
  bool Merge(const BoundingSphere* other);
};
