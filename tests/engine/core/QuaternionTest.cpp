// Quaternions, orientations, the view matrix, bounding spheres and planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/Math3D.h"

namespace {

constexpr float kEps = 1e-5f;

void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

void ExpectMatrixNear(const Matrix4& expected, const Matrix4& actual, float eps = kEps) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected.f[i], actual.f[i], eps) << "element " << i;
}

void ExpectQuaternionNear(const Quaternion& expected, const Quaternion& actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
  EXPECT_NEAR(expected.w, actual.w, eps);
}

// n must have unit length for the result to be a unit quaternion. The half angle is what makes the
// quaternion turn by the whole angle.
Quaternion FromAxisAngle(Vector3 n, float angle) {
  const float s = std::sin(angle / 2);
  return Quaternion(n.x * s, n.y * s, n.z * s, std::cos(angle / 2));
}

TEST(QuaternionTest, ToAxisAngleCases) {
  struct Case {
    Quaternion q;
    float angle;
    Vector3 axis;
  } cases[] = {
      {Quaternion(0, 0, 0, 1), 0.0f, Vector3(0, 0, 0)},
      {Quaternion(0, 1, 0, 0), Pi, Vector3(0, 1, 0)},
      {Quaternion(0, 0, 0, 2), 0.0f, Vector3(0, 0, 0)},
      {FromAxisAngle(Vector3(1, 0, 0), 0.8f), 0.8f, Vector3(1, 0, 0)},
      {FromAxisAngle(Vector3(0, 0.6f, 0.8f), 2.0f), 2.0f, Vector3(0, 0.6f, 0.8f)},
      // just past 1 by rounding: clamped, never NaN
      {Quaternion(0, 0, 0, std::nextafter(1.0f, 2.0f)), 0.0f, Vector3(0, 0, 0)},
      {Quaternion(0, 0, 0, -1.0000001f), TwoPi, Vector3(0, 0, 0)},
  };
  for (Case& c : cases) {
    // No case expects these starting values, so both outputs must be written even where there is
    // no axis, as at the angles 0 and TwoPi.
    Vector3 axis(9, 9, 9);
    float angle = -1;
    c.q.ToAxisAngle(&axis, &angle);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(c.angle, angle, 1e-4f);
    ExpectVectorNear(c.axis, axis, 1e-4f);
  }
}

TEST(QuaternionTest, ToAxisAngleNormalisesOnlyAboveOne) {
  Quaternion big(0, 0, 0, 2);
  Vector3 axis;
  float angle;
  big.ToAxisAngle(&axis, &angle);
  // w is 2, which acos cannot take, so the object itself is divided by its magnitude. The caller's
  // quaternion stays changed after the call.
  ExpectQuaternionNear(Quaternion(0, 0, 0, 1), big, 0.0f);

  Quaternion small(0.1f, 0, 0, 0.5f);  // not unit length, w below 1: used as it is
  small.ToAxisAngle(&axis, &angle);
  EXPECT_EQ(0.1f, small.x);
  EXPECT_EQ(0.5f, small.w);
  EXPECT_NEAR(2 * std::acos(0.5f), angle, kEps);
  // The vector part is divided by sqrt(1 - w * w), here sqrt(0.75), so x comes out near 0.115. The
  // axis has unit length only if the quaternion had.
  EXPECT_NEAR(0.1f / std::sqrt(0.75f), axis.x, kEps);
  EXPECT_FLOAT_EQ(std::sqrt(0.01f + 0.25f), small.Magnitude());
}

TEST(QuaternionTest, ToMatrixMatchesAxisRotation) {
  const Vector3 axis(0, 0.6f, 0.8f);
  Quaternion q = FromAxisAngle(axis, 1.1f);
  Matrix4 expected, out;
  // The axis rotation serves as the reference, so the two must agree on the direction of the turn
  // as well as its size.
  MatrixRotationAxis(&axis, 1.1f, &expected);
  EXPECT_EQ(&out, q.ToMatrix(&out));
  ExpectMatrixNear(expected, out, 1e-5f);
  Quaternion identity;
  identity.ToMatrix(&out);
  ExpectMatrixNear(Matrix4(), out);
}

TEST(QuaternionTest, SlerpCases) {
  const Quaternion a = FromAxisAngle(Vector3(0, 1, 0), 0.2f);
  const Quaternion quarter = FromAxisAngle(Vector3(0, 1, 0), 0.2f + HalfPi);
  // The same rotation as a, because q and -q turn vectors alike, yet its dot product with a is -1.
  const Quaternion negA(-a.x, -a.y, -a.z, -a.w);
  // All turns are about Y, from 0.2 to 0.2 + HalfPi. Halfway must be 0.2 + QuarterPi whichever
  // sign the target has, since a target with a negative dot product is negated before blending.
  struct Case {
    Quaternion from, to;
    float t;
    Quaternion expected;
  } cases[] = {
      {a, quarter, 0.0f, a},
      {a, a, 0.7f, a},
      {a, negA, 0.5f, a},  // b flipped, theta 0
      {a, quarter, 0.5f, FromAxisAngle(Vector3(0, 1, 0), 0.2f + QuarterPi)},
      {a, quarter, 1.0f, quarter},
      // the shorter arc: -quarter is the same rotation
      {a, Quaternion(-quarter.x, -quarter.y, -quarter.z, -quarter.w), 0.5f,
       FromAxisAngle(Vector3(0, 1, 0), 0.2f + QuarterPi)},
  };
  for (const Case& c : cases) {
    // Filled with values that no case expects, so a result that leans on the target's old contents
    // shows up.
    Quaternion out(5, 5, 5, 5);
    out.Slerp(&c.from, &c.to, c.t);
    ExpectQuaternionNear(c.expected, out, 1e-5f);
  }
  // A dot product a hair above 1 cannot be acos'ed: the result is a.
  const Quaternion over(0, 0, 0, 1.0000002f);
  Quaternion out;
  out.Slerp(&over, &over, 0.5f);
  // The tolerance is 0 because the operand must come through exactly, neither blended nor
  // normalised.
  ExpectQuaternionNear(over, out, 0.0f);
}

TEST(QuaternionTest, SlerpIntoOperand) {
  const Quaternion b = FromAxisAngle(Vector3(1, 0, 0), 1.0f);
  Quaternion a = FromAxisAngle(Vector3(1, 0, 0), 0.0f);
  // The target is also an input here. Writing x before all four parts of both operands have been
  // read would mix old and new values.
  a.Slerp(&a, &b, 0.5f);
  ExpectQuaternionNear(FromAxisAngle(Vector3(1, 0, 0), 0.5f), a);
  Quaternion c = b;
  const Quaternion start;
  // The default quaternion is the identity, so a quarter of the way to 1 radian is 0.25.
  c.Slerp(&start, &c, 0.25f);
  ExpectQuaternionNear(FromAxisAngle(Vector3(1, 0, 0), 0.25f), c);
}

TEST(OrientationTest, FreshAndLayout) {
  Orientation o;
  EXPECT_EQ(uint32_t(ORIENTATION_MATRIX), o.flags);
  for (float p : o.params) EXPECT_EQ(0.0f, p);
  ExpectMatrixNear(Matrix4(), o.matrix, 0.0f);
  // The flags take 4 bytes and the six floats 24, which puts the matrix at 28.
  EXPECT_EQ(4u, offsetof(Orientation, params));
  EXPECT_EQ(28u, offsetof(Orientation, matrix));

  Vector3 forward, up;
  o.GetForwardUp(&forward, &up);
  ExpectVectorNear(Vector3(0, 0, 1), forward, 0.0f);
  ExpectVectorNear(Vector3(0, 1, 0), up, 0.0f);
  // Asking for the vectors converts the stored form. Forward now sits in params 0 to 2 and up in 3
  // to 5, so the two ones are forward.z and up.y.
  EXPECT_EQ(uint32_t(ORIENTATION_FORWARDUP), o.flags);
  EXPECT_EQ(1.0f, o.params[2]);
  EXPECT_EQ(1.0f, o.params[4]);
}

// The form decides how params is read: yaw, pitch and roll; forward, then up; axis, then angle; or
// x, y, z and w. Entries a form does not use are left at 0.
TEST(OrientationTest, UpdateBuildsEachForm) {
  const float yaw = 0.4f, pitch = -0.2f, roll = 0.9f;
  Matrix4 ypr, basis, axisAngle, quat;
  MatrixRotationYawPitchRoll(yaw, pitch, roll, &ypr);
  // f is not of unit length, so Update has to treat it just as MatrixLookAtBasis does.
  const Vector3 f(1, 0, 1), u(0, 1, 0), axis(0, 0, 1);
  MatrixLookAtBasis(&f, &u, &basis);
  MatrixRotationAxis(&axis, 0.7f, &axisAngle);
  Quaternion q = FromAxisAngle(Vector3(0, 1, 0), 1.3f);
  q.ToMatrix(&quat);
  struct Case {
    uint32_t form;
    float params[6];
    Matrix4 expected;
  } cases[] = {
      {ORIENTATION_YAWPITCHROLL, {yaw, pitch, roll, 0, 0, 0}, ypr},
      {ORIENTATION_FORWARDUP, {f.x, f.y, f.z, u.x, u.y, u.z}, basis},
      {ORIENTATION_AXISANGLE, {0, 0, 1, 0.7f, 0, 0}, axisAngle},
      {ORIENTATION_QUATERNION, {q.x, q.y, q.z, q.w, 0, 0}, quat},
  };
  for (const Case& c : cases) {
    Orientation o;
    std::memcpy(o.params, c.params, sizeof o.params);
    // Update rebuilds the matrix only when the dirty bit is set. It clears that bit and keeps the
    // form.
    o.flags = c.form | ORIENTATION_DIRTY;
    o.Update();
    EXPECT_EQ(c.form, o.flags);
    ExpectMatrixNear(c.expected, o.matrix);
    // Clean: a second update leaves a hand-changed matrix alone.
    o.matrix.m[3][0] = 42;
    o.Update();
    EXPECT_EQ(42.0f, o.matrix.m[3][0]);
  }
}

TEST(OrientationTest, MatrixFormAndStoredQuaternion) {
  Orientation o;
  o.matrix.m[0][0] = 3;
  o.flags = ORIENTATION_MATRIX | ORIENTATION_DIRTY;
  // In this form the matrix is itself the source, so nothing is rebuilt and only the dirty bit
  // goes.
  o.Update();
  EXPECT_EQ(3.0f, o.matrix.m[0][0]);
  EXPECT_EQ(uint32_t(ORIENTATION_MATRIX), o.flags);

  Orientation big;
  big.params[3] = 2;  // quaternion (0, 0, 0, 2)
  big.flags = ORIENTATION_QUATERNION | ORIENTATION_DIRTY;
  big.Update();
  // The normalised quaternion is kept in params, not just used for the matrix: 2 has become 1.
  EXPECT_EQ(1.0f, big.params[3]);
  ExpectMatrixNear(Matrix4(), big.matrix);
}

TEST(OrientationTest, GetForwardUpFromOtherForms) {
  Orientation o;
  o.params[0] = 0.5f;  // yaw
  o.flags = ORIENTATION_YAWPITCHROLL | ORIENTATION_DIRTY;
  Vector3 forward, up;
  o.GetForwardUp(&forward, &up);
  // Yaw turns +Z towards +X. For 0.5 radians forward is about (0.479, 0, 0.878).
  ExpectVectorNear(Vector3(std::sin(0.5f), 0, std::cos(0.5f)), forward);
  ExpectVectorNear(Vector3(0, 1, 0), up);
  EXPECT_EQ(uint32_t(ORIENTATION_FORWARDUP), o.flags);
  const Matrix4 cached = o.matrix;

  // Already forward-and-up: the stored vectors as they are, even with the matrix out of date.
  o.params[0] = 7;
  o.flags = ORIENTATION_FORWARDUP | ORIENTATION_DIRTY;
  o.GetForwardUp(&forward, &up);
  // 7 cannot come from the matrix, which still holds the yaw of 0.5.
  EXPECT_EQ(7.0f, forward.x);
  EXPECT_EQ(uint32_t(ORIENTATION_FORWARDUP | ORIENTATION_DIRTY), o.flags);
  ExpectMatrixNear(cached, o.matrix, 0.0f);
}

TEST(MatrixViewTest, InvertsTheCameraPlacement) {
  Orientation o;
  o.params[0] = 0.6f;
  o.params[1] = -0.3f;
  o.flags = ORIENTATION_YAWPITCHROLL | ORIENTATION_DIRTY;
  const Vector3 position(3, 4, -5);
  Matrix4 view;
  MatrixView(&position, &o, &view);
  // MatrixView brings the orientation up to date first, so the dirty bit is gone and o.matrix can
  // be used below.
  EXPECT_EQ(uint32_t(ORIENTATION_YAWPITCHROLL), o.flags);
  // The camera's own position goes to the origin, a point ahead of it onto +Z.
  Matrix4 world = o.matrix;
  // Vectors are rows here, so the translation belongs in row 3, under the three axes of the
  // camera.
  world.SetRow(3, position);
  ExpectMatrixNear(Matrix4(), world * view, 1e-5f);
  // Two units from the camera along matrix row 2, its forward axis.
  Vector3 ahead(o.matrix.m[2][0] * 2 + 3, o.matrix.m[2][1] * 2 + 4, o.matrix.m[2][2] * 2 - 5);
  TransformPointInPlace(&ahead, &view);
  ExpectVectorNear(Vector3(0, 0, 2), ahead, 1e-5f);
}

TEST(MatrixViewTest, ScaledAndZeroRows) {
  Orientation o;
  o.matrix = Matrix4(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1);
  const Vector3 position(1, 1, 1);
  Matrix4 view;
  MatrixView(&position, &o, &view);
  // Rows are normalised, so the lengths 2 and 3 both become 1, while the zero row stays zero
  // instead of being divided by its length. The last row is minus the position's dot product with
  // each axis: -1, 0 and -1.
  ExpectMatrixNear(Matrix4(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, -1, 0, -1, 1), view);
}

// Spheres of which neither holds the other give a radius of (distance + r1 + r2) / 2. For distance
// 3 and radii 1 and 1 that is 2.5, and the centre moves 2.5 - 1 = 1.5 from the first towards the
// second. If one sphere contains the other, the larger is the result. Equal centres have no
// direction to move in and must not lead to a division by zero.
TEST(BoundingSphereTest, MergeCases) {
  struct Case {
    Vector3 c1;
    float r1;
    Vector3 c2;
    float r2;
    Vector3 centre;
    float radius;
  } cases[] = {
      {Vector3(0, 0, 0), 1, Vector3(3, 0, 0), 1, Vector3(1.5f, 0, 0), 2.5f},
      {Vector3(0, 0, 0), 5, Vector3(1, 0, 0), 1, Vector3(0, 0, 0), 5},
      {Vector3(0, 0, 0), 1, Vector3(1, 0, 0), 5, Vector3(1, 0, 0), 5},
      {Vector3(2, 2, 2), 1, Vector3(2, 2, 2), 1, Vector3(2, 2, 2), 1},
      {Vector3(0, 0, 0), 1, Vector3(0, 4, 0), 2, Vector3(0, 2.5f, 0), 3.5f},
  };
  for (const Case& c : cases) {
    BoundingSphere a, b;
    a.Set(&c.c1, c.r1);
    b.Set(&c.c2, c.r2);
    EXPECT_TRUE(a.Merge(&b));
    ExpectVectorNear(c.centre, a.centre);
    EXPECT_NEAR(c.radius, a.radius, kEps);
  }
}

// d is minus the dot product of the unit normal and the point, so (0, 2, 0) with normal +Y gives
// -2. A normal as short as 1e-7 counts as zero, which makes d zero too, while the point is stored
// unchanged.
TEST(PlaneTest, FromPointNormal) {
  struct Case {
    Vector3 point, normal;
    Vector3 unit;
    float d;
  } cases[] = {
      {Vector3(0, 2, 0), Vector3(0, 3, 0), Vector3(0, 1, 0), -2},
      {Vector3(1, 1, 1), Vector3(0, 0, -0.5f), Vector3(0, 0, -1), 1},
      {Vector3(4, 5, 6), Vector3(0, 1e-7f, 0), Vector3(0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    Plane p;
    p.SetFromPointNormal(&c.point, &c.normal);
    ExpectVectorNear(c.point, p.point, 0.0f);
    ExpectVectorNear(c.unit, p.normal);
    EXPECT_NEAR(c.d, p.d, kEps);
  }
}

}  // namespace
