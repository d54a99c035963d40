// Vectors, matrices, colour and the constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/Math3D.h"

namespace {

// An absolute tolerance, suited to values near 1; products of larger elements pass a wider one.
constexpr float kEps = 1e-5f;

// Compares all sixteen elements, the fourth column included. An eps of 0 demands equal values.
void ExpectMatrixNear(const Matrix4& expected, const Matrix4& actual, float eps = kEps) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected.f[i], actual.f[i], eps) << "element " << i;
}

void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

// Gives an asymmetric matrix with a filled fourth column, so swapped indices or a skipped column
// show up. For base 1, element 3 is 1 + 9 % 7 - 1.5 = 1.5.
Matrix4 Sample(float base) {
  Matrix4 m;
  for (int i = 0; i < 16; ++i) m.f[i] = base + float(i * i % 7) - 0.5f * float(i);
  return m;
}

// Relies on the default constructor giving the identity. The offset goes in row 3 because points
// are row vectors multiplied from the left.
Matrix4 Translation(float x, float y, float z) {
  Matrix4 m;
  m.SetRow(3, Vector3(x, y, z));
  return m;
}

TEST(MathConstants, DerivedFromPi) {
  EXPECT_FLOAT_EQ(3.1415927f, Pi);
  EXPECT_FLOAT_EQ(2.0f * Pi, TwoPi);
  EXPECT_FLOAT_EQ(Pi / 2.0f, HalfPi);
  EXPECT_FLOAT_EQ(Pi / 4.0f, QuarterPi);
  EXPECT_FLOAT_EQ(1.0f / Pi, InvPi);
  EXPECT_FLOAT_EQ(Pi / 180.0f, DegToRad);
  EXPECT_FLOAT_EQ(180.0f / Pi, RadToDeg);
  // The tolerance is absolute here because the rounding of both constants is scaled up to a value
  // near 90.
  EXPECT_NEAR(90.0f, HalfPi * RadToDeg, 1e-4f);
}

TEST(Vector3Test, BasicsAndCross) {
  const Vector3 zero;
  EXPECT_EQ(0.0f, zero.x);
  EXPECT_EQ(0.0f, zero.y);
  EXPECT_EQ(0.0f, zero.z);
  Vector3 v(1, 2, 3);
  Vector3 copy;
  copy.CopyFrom(v);
  ExpectVectorNear(v, copy);
  ExpectVectorNear(Vector3(5, 7, 9), v.Add(Vector3(4, 5, 6)));
  EXPECT_FLOAT_EQ(5.0f, Vector3(3, 4, 0).Length());
  const Vector3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_FLOAT_EQ(32.0f, Dot3(&a, &b));

  Vector3 out;
  // Worked out: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3. The call returns its output
  // pointer, which is why it can be dereferenced.
  ExpectVectorNear(Vector3(-3, 6, -3), *Cross3(&out, &a, &b));
  // out aliasing either input still sees the original operands
  Vector3 first = a;
  // If x were written before y is computed, y would become 3*4 - (-3)*6 = 30 instead of 6.
  Cross3(&first, &first, &b);
  ExpectVectorNear(Vector3(-3, 6, -3), first);
  Vector3 second = b;
  Cross3(&second, &a, &second);
  ExpectVectorNear(Vector3(-3, 6, -3), second);
}

TEST(MathScalarTest, FourWideTrig) {
  float v[4] = {0.0f, HalfPi, Pi, -0.3f};
  // The float Pi is not exact, so its sine is only close to 0 and is compared with a tolerance.
  const float expectedSin[4] = {0.0f, 1.0f, 0.0f, std::sin(-0.3f)};
  float out[4];
  Sin4(v, out);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(expectedSin[i], out[i], kEps);
  Cos4(v, v);  // in place
  // Cos4 has overwritten v, so the angles are spelled out again to compute the expected values.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(std::cos(i == 0 ? 0.0f : i == 1 ? HalfPi : i == 2 ? Pi : -0.3f), v[i], kEps);
  float s, c;
  SinCos(0.7f, &s, &c);
  EXPECT_FLOAT_EQ(std::sin(0.7f), s);
  EXPECT_FLOAT_EQ(std::cos(0.7f), c);
  EXPECT_EQ(2.5f, Fabs(-2.5f));
  const float a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
  EXPECT_EQ(70.0f, Dot4(a, b));
}

// The constructor takes red, green, blue, alpha, while the word holds alpha in its top byte: (1,
// 2, 3, 4) becomes 0x04010203. On a little-endian machine the bytes in memory therefore run blue,
// green, red, alpha.
TEST(ColorTest, ArgbWordAndByteOrder) {
  const Color c(1, 2, 3, 4);
  unsigned char bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(3, bytes[0]);
  EXPECT_EQ(2, bytes[1]);
  EXPECT_EQ(1, bytes[2]);
  EXPECT_EQ(4, bytes[3]);
  EXPECT_EQ(0x04010203u, c.argb);
  EXPECT_EQ(4, c.Alpha());
  EXPECT_EQ(1, c.Red());
  EXPECT_EQ(2, c.Green());
  EXPECT_EQ(3, c.Blue());
  EXPECT_EQ(Color(0xFF, 0x80, 0x80, 0x80), Color(0x80FF8080u));
  EXPECT_EQ(0u, Color().argb);
}

TEST(Matrix4Test, LayoutAndRows) {
  Matrix4 m;
  ExpectMatrixNear(Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), m, 0.0f);
  m.m[2][3] = 9.0f;
  // m and f are two views of the same storage, with element [r][c] at 4 * r + c: row 2, column 3
  // is f[11].
  EXPECT_EQ(9.0f, m.f[11]);
  m.SetRow(2, Vector3(4, 5, 6));
  EXPECT_EQ(4.0f, m.m[2][0]);
  EXPECT_EQ(6.0f, m.m[2][2]);
  EXPECT_EQ(9.0f, m.m[2][3]);  // fourth element kept
}

TEST(Matrix4Test, TransposeAndSetTranspose) {
  const Matrix4 a = Sample(1.0f);
  Matrix4 t;
  t.SetTranspose(a);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m[r][c], t.m[c][r]);
  Matrix4 self = a;
  // Source and target are the same object, so each pair has to be exchanged without losing a
  // value. Transposing once more must then restore the original exactly, since values are only
  // moved.
  self.SetTranspose(self);
  ExpectMatrixNear(t, self, 0.0f);
  self.Transpose();
  ExpectMatrixNear(a, self, 0.0f);
}

// The reference for the product tests: row times column, summed in double to keep rounding low. It
// writes to a separate matrix, so aliasing can't affect it.
Matrix4 NaiveProduct(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(a.m[i][k]) * b.m[k][j];
      out.m[i][j] = float(sum);
    }
  return out;
}

// The output may be the left operand, the right operand or both at once, and the result must match
// the unaliased product. Writing elements straight into a shared operand would spoil the sums that
// follow.
TEST(Matrix4Test, MultiplyWithAndWithoutAliasing) {
  const Matrix4 a = Sample(1.0f), b = Sample(-2.0f);
  const Matrix4 expected = NaiveProduct(a, b);
  Matrix4 third;
  MatrixMultiply(&a, &b, &third);
  ExpectMatrixNear(expected, third, 1e-3f);
  Matrix4 intoA = a;
  MatrixMultiply(&intoA, &b, &intoA);
  ExpectMatrixNear(expected, intoA, 1e-3f);
  Matrix4 intoB = b;
  MatrixMultiply(&a, &intoB, &intoB);
  ExpectMatrixNear(expected, intoB, 1e-3f);
  Matrix4 square = a;
  MatrixMultiply(&square, &square, &square);
  ExpectMatrixNear(NaiveProduct(a, a), square, 1e-3f);
  ExpectMatrixNear(expected, a * b, 1e-3f);
  Matrix4 c = a;
  c *= b;
  ExpectMatrixNear(expected, c, 1e-3f);
}

TEST(Matrix4Test, ProductAppliesLeftFirst) {
  // Translate, then turn a quarter about Z: (1, 0, 0) -> (2, 0, 0) -> (0, 2, 0).
  Matrix4 turn;
  const Vector3 zAxis(0, 0, 1);
  MatrixRotationAxis(&zAxis, HalfPi, &turn);
  // In the other order the point would turn to (0, 1, 0) first and then move to (1, 1, 0).
  const Matrix4 m = Translation(1, 0, 0) * turn;
  Vector3 p(1, 0, 0);
  TransformPointInPlace(&p, &m);
  ExpectVectorNear(Vector3(0, 2, 0), p);
}

// The second case is 2 * 3 * 4 = 24, unaffected by its translation row. Two exchanged rows give
// -1, a row that is twice another gives 0, and 1*4 - 2*3 gives -2.
TEST(Matrix4Test, Determinants) {
  struct Case {
    Matrix4 m;
    float det;
  } cases[] = {
      {Matrix4(), 1.0f},
      {Matrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1), 24.0f},
      {Matrix4(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), -1.0f},
      {Matrix4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0), 0.0f},
      {Matrix4(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), -2.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.det, c.m.Determinant(), 1e-4f);

  Matrix3 minor;
  const Matrix4 m = Sample(0.0f);
  // Leaves out row 1 and column 2, so rows 0, 2, 3 and columns 0, 1, 3 remain, packed row by row.
  minor.FromMinor(&m, 1, 2);
  const float expected[9] = {m.m[0][0], m.m[0][1], m.m[0][3], m.m[2][0], m.m[2][1],
                             m.m[2][3], m.m[3][0], m.m[3][1], m.m[3][3]};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(expected[i], minor.m[i]);
  const Matrix3 three = {{2, 0, 1, 1, 3, 2, 1, 1, 1}};
  // Expansion along the first row 2, 0, 1; the middle term is 0 and left out. The sum is 2 - 2 =
  // 0.
  EXPECT_FLOAT_EQ(2 * (3 - 2) + 1 * (1 - 3), three.Determinant());
}

TEST(Matrix4Test, SwapRows) {
  Matrix4 m = Sample(0.0f);
  const Matrix4 before = m;
  MatrixSwapRows(&m, 0, 3);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(before.m[3][c], m.m[0][c]);
    EXPECT_EQ(before.m[0][c], m.m[3][c]);
    // A row that takes no part must stay as it was.
    EXPECT_EQ(before.m[1][c], m.m[1][c]);
  }
}

TEST(Matrix4Test, InvertTranslationAndGeneral) {
  Matrix4 t = Translation(1, 2, 3);
  // Invert works in place and returns 1 / determinant, which is 1 for a pure translation.
  EXPECT_NEAR(1.0f, t.Invert(), kEps);
  ExpectMatrixNear(Translation(-1, -2, -3), t);

  // A matrix whose first pivot needs a row swap.
  const Matrix4 a(0, 2, 1, 0, 1, 1, 0, 0, 3, 0, 1, 0, 1, 2, 3, 1);
  Matrix4 inv = a;
  // The determinant is -5, so the result is -0.2. Element [0][0] is 0 and can't serve as a
  // divisor, which forces the swap. The product is checked from both sides.
  const float detInverse = inv.Invert();
  EXPECT_NEAR(1.0f / a.Determinant(), detInverse, 1e-4f);
  ExpectMatrixNear(Matrix4(), a * inv, 1e-4f);
  ExpectMatrixNear(Matrix4(), inv * a, 1e-4f);
}

// A singular matrix is replaced by the identity and 0 is returned. Callers must test the return
// value, since the identity is also a valid inverse.
TEST(Matrix4Test, SingularInvertsToIdentity) {
  const Matrix4 cases[] = {
      Matrix4(0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1),  // first column zero
      Matrix4(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0),  // dependent rows
      Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
  };
  // Each case is copied, because Invert overwrites the matrix and the array is const.
  for (Matrix4 m : cases) {
    EXPECT_EQ(0.0f, m.Invert());
    ExpectMatrixNear(Matrix4(), m, 0.0f);
  }
}

// Only the first three elements of rows 0 to 2 count: (3, 0, 4) has length 5 and becomes (0.6, 0,
// 0.8), while the 7 beside it stays. The row of length 1e-7 is not stretched to unit length but
// stays at about zero. Row 3, the translation, is untouched.
TEST(Matrix4Test, NormalizeRows) {
  Matrix4 m(3, 0, 4, 7, 0, 1e-7f, 0, 8, 0, -2, 0, 9, 5, 6, 7, 1);
  m.NormalizeRows();
  ExpectMatrixNear(Matrix4(0.6f, 0, 0.8f, 7, 0, 0, 0, 8, 0, -1, 0, 9, 5, 6, 7, 1), m);
}

TEST(Matrix4Test, TransformPointAliasing) {
  Matrix4 m;
  const Vector3 yAxis(0, 1, 0);
  MatrixRotationAxis(&yAxis, 0.4f, &m);
  // Has to follow MatrixRotationAxis, which writes the whole matrix and would erase the
  // translation.
  m.SetRow(3, Vector3(1, -2, 3));
  const Vector3 v(0.5f, 2.0f, -1.0f);
  Vector3 other;
  TransformPoint(&other, &v, &m);
  // Written out from the rule: each result is the point times a column of the upper three rows,
  // plus the translation from row 3.
  const Vector3 expected(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + 1,
                         v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] - 2,
                         v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + 3);
  ExpectVectorNear(expected, other);
  Vector3 same = v;
  // The output may be the input point, and the returned pointer is the output.
  EXPECT_EQ(&same, TransformPoint(&same, &same, &m));
  ExpectVectorNear(expected, same);
}

// Takes the point by value, so the in-place transform changes only the copy.
Vector3 Turned(const Matrix4& m, Vector3 v) {
  TransformPointInPlace(&v, &m);
  return v;
}

// The first angle turns about Y and takes +X towards -Z, the second turns about X and takes +Y
// towards +Z, and the third turns about Z and takes +X towards +Y. The signs fix the direction of
// each turn.
TEST(EulerTest, SingleAngles) {
  const float r = 0.7f;
  Matrix4 m;
  MatrixRotationYawPitchRoll(0.3f, 0, 0, &m);
  ExpectVectorNear(Vector3(std::cos(0.3f), 0, -std::sin(0.3f)), Turned(m, Vector3(1, 0, 0)));
  m.SetIdentity();
  MatrixRotationYawPitchRoll(0, 0, r, &m);
  ExpectVectorNear(Vector3(std::cos(r), std::sin(r), 0), Turned(m, Vector3(1, 0, 0)));
  m.SetIdentity();
  MatrixRotationYawPitchRoll(0, r, 0, &m);
  ExpectVectorNear(Vector3(0, std::cos(r), std::sin(r)), Turned(m, Vector3(0, 1, 0)));

  // With one angle the two orders agree.
  const float single[][3] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}, {-1.2f, 0, 0}};
  for (const auto& angles : single) {
    Matrix4 forward, reversed;
    MatrixRotationYawPitchRoll(angles[0], angles[1], angles[2], &forward);
    MatrixRotationYawPitchRollReversed(angles[0], angles[1], angles[2], &reversed);
    ExpectMatrixNear(forward, reversed);
  }
}

TEST(EulerTest, OrdersDifferAndMatchBasicRotations) {
  Matrix4 ry, rx, rz;
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  MatrixRotationAxis(&y, 0.5f, &ry);
  MatrixRotationAxis(&x, 0.4f, &rx);
  MatrixRotationAxis(&z, 0.3f, &rz);
  Matrix4 forward, reversed;
  MatrixRotationYawPitchRoll(0.5f, 0.4f, 0.3f, &forward);
  MatrixRotationYawPitchRollReversed(0.5f, 0.4f, 0.3f, &reversed);
  // Read from left to right for row vectors: roll first, then pitch, then yaw. The reversed form
  // applies yaw first and roll last.
  ExpectMatrixNear(rz * rx * ry, forward);
  ExpectMatrixNear(ry * rx * rz, reversed);

  Matrix4 a, b;
  MatrixRotationYawPitchRoll(0.5f, 0.5f, 0, &a);
  MatrixRotationYawPitchRollReversed(0.5f, 0.5f, 0, &b);
  // Guards against both functions using the same order. The product of the two sines, about 0.23,
  // lands in a different element in each, so the sum is far above 0.1.
  float difference = 0;
  for (int i = 0; i < 16; ++i) difference += std::fabs(a.f[i] - b.f[i]);
  EXPECT_GT(difference, 0.1f);
}

TEST(EulerTest, KeepsTranslationAndFourthColumn) {
  Matrix4 m = Translation(4, 5, 6);
  m.m[0][3] = 0.25f;
  // Unlike the rest of the fourth column and the translation, this corner is rewritten: the 7 must
  // come back as 1.
  m.m[3][3] = 7.0f;
  MatrixRotationYawPitchRoll(0.1f, 0.2f, 0.3f, &m);
  EXPECT_EQ(4.0f, m.m[3][0]);
  EXPECT_EQ(5.0f, m.m[3][1]);
  EXPECT_EQ(6.0f, m.m[3][2]);
  EXPECT_EQ(0.25f, m.m[0][3]);
  EXPECT_EQ(1.0f, m.m[3][3]);
  Matrix4 r = Translation(-1, -2, -3);
  MatrixRotationYawPitchRollReversed(0.1f, 0.2f, 0.3f, &r);
  EXPECT_EQ(-2.0f, r.m[3][1]);
}

// The axis need not have unit length. A zero axis is accepted too: only the cosine is left on the
// diagonal, so angle 0 gives the identity, but 0.6 gives a uniform scaling by cos(0.6) and not a
// rotation.
TEST(RotationAxisTest, Cases) {
  const float a = 0.6f, c = std::cos(a), s = std::sin(a);
  struct Case {
    Vector3 axis;
    float angle;
    Matrix4 expected;
  } cases[] = {
      {Vector3(0, 1, 0), a, Matrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1)},
      {Vector3(0, 5, 0), a, Matrix4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1)},  // normalised
      {Vector3(2, 0, 0), a, Matrix4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1)},
      {Vector3(0, 0, 1), a, Matrix4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
      {Vector3(0, 0, 0), 0.0f, Matrix4()},
      {Vector3(0, 0, 0), a, Matrix4(c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1)},
  };
  for (const Case& k : cases) {
    Matrix4 out = Translation(9, 9, 9);  // the whole matrix is written
    EXPECT_EQ(&out, MatrixRotationAxis(&k.axis, k.angle, &out));
    ExpectMatrixNear(k.expected, out);
  }
}

// Rows 0 to 2 receive right, up and forward. Right is up x forward: (0, 1, 0) x (0, 0, 1) = (1, 0,
// 0). Up is then rebuilt as forward x right, which makes (0, 1, 1) into (0, 1, 0). Parallel inputs
// would give a zero right vector, so another up is chosen.
TEST(LookAtBasisTest, Cases) {
  struct Case {
    Vector3 forward, up;
    Vector3 right, trueUp, unitForward;
  } cases[] = {
      {Vector3(0, 0, 5), Vector3(0, 2, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
      {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0)},
      // parallel: (0, 1, 0) forward and up falls back to (1, 0, 0) as up
      {Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
      // parallel: (1, 0, 0) forward and up falls back to (0, 1, 0)
      {Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0)},
      // up not perpendicular: made so
      {Vector3(0, 0, 1), Vector3(0, 1, 1), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
  };
  for (const Case& k : cases) {
    Matrix4 out = Translation(3, 3, 3);
    // Together with the translation of 3s, this checks that old contents vanish: outside the three
    // rows, the result must equal the identity.
    out.m[1][3] = 5;
    MatrixLookAtBasis(&k.forward, &k.up, &out);
    Matrix4 expected;
    expected.SetRow(0, k.right);
    expected.SetRow(1, k.trueUp);
    expected.SetRow(2, k.unitForward);
    ExpectMatrixNear(expected, out);
  }
}

}  // namespace
