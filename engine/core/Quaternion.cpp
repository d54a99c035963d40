#include "core/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "core/MathScalar.h"

float Quaternion::Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }

void Quaternion::ToAxisAngle(Vector3* axis, float* angle) {
  if (w > 1.0f) {
    const float magnitude = Magnitude();
    x /= magnitude;
    y /= magnitude;
    z /= magnitude;
    w /= magnitude;
  }
  // Clamped: a w a rounding step outside [-1, 1] must not turn the angle into NaN.
  *angle = 2.0f * std::acos(std::clamp(w, -1.0f, 1.0f));
  const float s = std::sqrt(1.0f - w * w);
  // NaN fails the comparison too: w beyond 1 in magnitude divides by 1.
  const float divisor = std::fabs(s) >= 0.0002f ? s : 1.0f;
  axis->x = x / divisor;
  axis->y = y / divisor;
  axis->z = z / divisor;
}

Matrix4* Quaternion::ToMatrix(Matrix4* out) {
  Vector3 axis;
  float angle = 0.0f;
  ToAxisAngle(&axis, &angle);
  return MatrixRotationAxis(&axis, angle, out);
}

void Quaternion::Slerp(const Quaternion* a, const Quaternion* b, float t) {
  const Quaternion from = *a;  // this may be a or b
  Quaternion to = *b;
  float c = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
  if (c < 0.0f) {
    to = Quaternion(-to.x, -to.y, -to.z, -to.w);
    c = from.x * to.x + from.y * to.y + from.z * to.z + from.w * to.w;
  }
  const float theta = std::acos(c);
  // NaN (c a little above 1) fails the comparison as well.
  if (!(std::fabs(theta) >= 0.001f)) {
    *this = from;
    return;
  }
  const float angles[4] = {theta, t * theta, (1.0f - t) * theta, 0.0f};
  float sines[4];
  Sin4(angles, sines);
  const float sinTheta = std::fabs(sines[0]);
  const float sa = std::fabs(sines[2]) / sinTheta;
  const float sb = std::fabs(sines[1]) / sinTheta;
  x = from.x * sa + to.x * sb;
  y = from.y * sa + to.y * sb;
  z = from.z * sa + to.z * sb;
  w = from.w * sa + to.w * sb;
}
