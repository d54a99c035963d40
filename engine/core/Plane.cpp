/*
 * Normalises before computing d, so point (0, 5, 0) with normal (0, 2, 0) gives d = -5.
 */
#include "core/Plane.h"

void Plane::SetFromPointNormal(const Vector3* point_, const Vector3* normal_) {
  point = *point_;
  const float length = normal_->Length();
  normal = length <= 1e-6f ? Vector3() : Vector3(normal_->x / length, normal_->y / length, normal_->z / length);
  d = -Dot3(&normal, &point);
}
