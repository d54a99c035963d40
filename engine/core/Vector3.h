// Three floats: a position, direction or scale.
#pragma once

struct Vector3 {
  float x, y, z;

  Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
  Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vector3(const Vector3& other) = default;
  Vector3& operator=(const Vector3& other) = default;

  void CopyFrom(const Vector3& other) {
    x = other.x;
    y = other.y;
    z = other.z;
  }
  Vector3 Add(const Vector3& other) const { return Vector3(x + other.x, y + other.y, z + other.z); }
  float Length() const;
};

static_assert(sizeof(Vector3) == 12, "Vector3 is three packed floats");

float Dot3(const Vector3* a, const Vector3* b);
// out = a x b; out may be a or b.
Vector3* Cross3(Vector3* out, const Vector3* a, const Vector3* b);
