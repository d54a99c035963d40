// A rotation as x, y, z, w (w last): angle a about unit axis n is (n * sin(a/2), cos(a/2)).
#pragma once

#include "core/Matrix4.h"
#include "core/Vector3.h"

struct Quaternion {
  float x, y, z, w;

  Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
  Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  float Magnitude() const;
  // Normalises this quaternion in place when w is above 1. A quaternion too close to the
  // identity gives a zero axis.
  void ToAxisAngle(Vector3* axis, float* angle);
  Matrix4* ToMatrix(Matrix4* out);
  // this = from a (t = 0) to b (t = 1) along the shorter arc; not renormalised.
  void Slerp(const Quaternion* a, const Quaternion* b, float t);
};

static_assert(sizeof(Quaternion) == 16, "Quaternion is four packed floats");
