/*
 * Implements row-vector matrix arithmetic and the builders that turn angles, an axis or a
 * direction pair into a rotation. Products go through MatrixMultiply, which transposes the right
 * factor so that each element is one row-by-row dot product. The Euler builders share
 * BasicRotations and differ only in the order in which they multiply its three blocks.
 * Determinants expand into 3x3 minors, while inversion uses row elimination and takes a
 * determinant only of its result.
 */
#include "core/Matrix4.h"

#include <cmath>
#include <utility>

#include "core/MathScalar.h"

namespace {

// Lengths up to this count as zero, so a rounding residue is never scaled up into a direction.
constexpr float kTiny = 1e-6f;

Vector3 NormalizedOrZero(const Vector3& v) {
  const float length = v.Length();
  if (length <= kTiny) return Vector3();
  return Vector3(v.x / length, v.y / length, v.z / length);
}

typedef float Block[3][3];

// out must be neither a nor b, because its elements are written while both inputs are still being
// read.
void MultiplyBlocks(const Block a, const Block b, Block out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// The three basic rotations from sines and cosines of (yaw, pitch, roll, -).
void BasicRotations(float yaw, float pitch, float roll, Block ry, Block rx, Block rz) {
  // The fourth angle only fills the four-wide calls; its sine and cosine are not used. As a check
  // on the signs below, a yaw of pi/2 gives s[0] = 1 and c[0] = 0, which turns the row vector (0,
  // 0, 1) into (1, 0, 0).
  const float angles[4] = {yaw, pitch, roll, 0.0f};
  float s[4], c[4];
  Sin4(angles, s);
  Cos4(angles, c);
  const Block y = {{c[0], 0.0f, -s[0]}, {0.0f, 1.0f, 0.0f}, {s[0], 0.0f, c[0]}};
  const Block x = {{1.0f, 0.0f, 0.0f}, {0.0f, c[1], s[1]}, {0.0f, -s[1], c[1]}};
  const Block z = {{c[2], s[2], 0.0f}, {-s[2], c[2], 0.0f}, {0.0f, 0.0f, 1.0f}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      ry[i][j] = y[i][j];
      rx[i][j] = x[i][j];
      rz[i][j] = z[i][j];
    }
}

void StoreBlock(const Block block, Matrix4* out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out->m[i][j] = block[i][j];
  out->m[3][3] = 1.0f;
}

}  // namespace

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
                 float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : f{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}

void Matrix4::SetIdentity() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

void Matrix4::SetRow(int row, const Vector3& v) {
  m[row][0] = v.x;
  m[row][1] = v.y;
  m[row][2] = v.z;
}

Matrix4& Matrix4::SetTranspose(const Matrix4& source) {
  *this = source;
  Transpose();
  return *this;
}

void Matrix4::Transpose() {
  // Starting at r + 1 swaps each off-diagonal pair once; a full loop would swap every pair back.
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(m[r][c], m[c][r]);
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
  Matrix4 out;
  MatrixMultiply(this, &other, &out);
  return out;
}

Matrix4& Matrix4::operator*=(const Matrix4& other) {
  MatrixMultiply(this, &other, this);
  return *this;
}

// Expands along row 0: each element times the determinant of its minor, with signs +, -, +, -.
float Matrix4::Determinant() const {
  float result = 0.0f;
  float sign = 1.0f;
  for (int c = 0; c < 4; ++c) {
    Matrix3 minor;
    minor.FromMinor(this, 0, c);
    result += sign * m[0][c] * minor.Determinant();
    sign = -sign;
  }
  return result;
}

// Reduces the copy w to the identity while applying the same row operations to r, which thereby
// becomes the inverse. *this is overwritten only at the end or on the singular exit.
float Matrix4::Invert() {
  Matrix4 w = *this;
  Matrix4 r;  // identity
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    // Choosing the largest remaining element limits rounding error, and leaves a zero pivot only
    // when the column has nothing left to use.
    for (int row = c + 1; row < 4; ++row)
      if (std::fabs(w.m[row][c]) > std::fabs(w.m[pivot][c])) pivot = row;
    MatrixSwapRows(&w, c, pivot);
    MatrixSwapRows(&r, c, pivot);
    // Copied because the loop below divides this very element; reading it again would make the
    // later columns divide by 1.
    const float p = w.m[c][c];
    if (p == 0.0f) {
      SetIdentity();
      return 0.0f;
    }
    for (int k = 0; k < 4; ++k) {
      r.m[c][k] /= p;
      w.m[c][k] /= p;
    }
    for (int row = 0; row < 4; ++row) {
      if (row == c) continue;
      // Held in a local since the update of w clears this element at k == c, while later columns
      // still need the factor.
      const float factor = w.m[row][c];
      for (int k = 0; k < 4; ++k) r.m[row][k] -= factor * r.m[c][k];
      for (int k = 0; k < 4; ++k) w.m[row][k] -= factor * w.m[c][k];
    }
  }
  *this = r;
  // r is already the inverse here, so a diagonal of 2, 2, 2, 1 returns 0.125 and not 8.
  return r.Determinant();
}

void Matrix4::NormalizeRows() {
  for (int row = 0; row < 3; ++row) SetRow(row, NormalizedOrZero(Vector3(m[row][0], m[row][1], m[row][2])));
}

void Matrix3::FromMinor(const Matrix4* source, int row, int col) {
  int i = 0;
  for (int r = 0; r < 4; ++r) {
    if (r == row) continue;
    for (int c = 0; c < 4; ++c) {
      if (c == col) continue;
      m[i++] = source->m[r][c];
    }
  }
}

float Matrix3::Determinant() const {
  // The middle cofactor has its minus sign folded in by swapping its two products.
  return m[0] * (m[4] * m[8] - m[5] * m[7]) + m[1] * (m[5] * m[6] - m[3] * m[8]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
}

void MatrixMultiply(const Matrix4* a, const Matrix4* b, Matrix4* out) {
  // Rows of the transposed b turn every element into one Dot4; a local scratch keeps aliasing safe.
  Matrix4 s;
  s.SetTranspose(*b);
  // Writing out->m[i][0] would destroy an input of the next three dot products, so the row is
  // copied first.
  if (out == a) {
    for (int i = 0; i < 4; ++i) {
      const float row[4] = {a->m[i][0], a->m[i][1], a->m[i][2], a->m[i][3]};
      for (int j = 0; j < 4; ++j) out->m[i][j] = Dot4(row, s.m[j]);
    }
  } else {
    // b is already copied into s, so out may be b.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) out->m[i][j] = Dot4(a->m[i], s.m[j]);
  }
}

void MatrixSwapRows(Matrix4* m, int r1, int r2) {
  for (int c = 0; c < 4; ++c) std::swap(m->m[r1][c], m->m[r2][c]);
}

Vector3* TransformPoint(Vector3* out, const Vector3* v, const Matrix4* m) {
  // All three sums are finished before out is written, because out may be v. The fourth column of
  // m is ignored and there is no division by w.
  const float x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + m->m[3][0];
  const float y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + m->m[3][1];
  const float z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + m->m[3][2];
  out->x = x;
  out->y = y;
  out->z = z;
  return out;
}

void TransformPointInPlace(Vector3* v, const Matrix4* m) { TransformPoint(v, v, m); }

void MatrixRotationYawPitchRoll(float yaw, float pitch, float roll, Matrix4* out) {
  Block ry, rx, rz, zx, block;
  BasicRotations(yaw, pitch, roll, ry, rx, rz);
  MultiplyBlocks(rz, rx, zx);
  MultiplyBlocks(zx, ry, block);
  StoreBlock(block, out);
}

void MatrixRotationYawPitchRollReversed(float yaw, float pitch, float roll, Matrix4* out) {
  Block ry, rx, rz, yx, block;
  BasicRotations(yaw, pitch, roll, ry, rx, rz);
  MultiplyBlocks(ry, rx, yx);
  MultiplyBlocks(yx, rz, block);
  StoreBlock(block, out);
}

Matrix4* MatrixRotationAxis(const Vector3* axis, float angle, Matrix4* out) {
  // With a zero axis just the cosine stays on the diagonal, so angle 0 still gives the identity;
  // this is what an identity quaternion relies on in ToMatrix.
  const Vector3 n = NormalizedOrZero(*axis);
  float s, c;
  SinCos(angle, &s, &c);
  const float t = 1.0f - c;
  *out = Matrix4(n.x * n.x * t + c, n.x * n.y * t + n.z * s, n.x * n.z * t - n.y * s, 0.0f,  //
                 n.x * n.y * t - n.z * s, n.y * n.y * t + c, n.y * n.z * t + n.x * s, 0.0f,  //
                 n.x * n.z * t + n.y * s, n.y * n.z * t - n.x * s, n.z * n.z * t + c, 0.0f,  //
                 0.0f, 0.0f, 0.0f, 1.0f);
  return out;
}

void MatrixLookAtBasis(const Vector3* forward, const Vector3* up, Matrix4* out) {
  const Vector3 f = NormalizedOrZero(*forward);
  Vector3 u = NormalizedOrZero(*up);
  // An up within about 2.6 degrees of the forward line, either way, gives no reliable cross
  // product, so a world axis replaces it: y normally, or x when up itself is nearly vertical.
  if (std::fabs(Dot3(&u, &f)) >= 0.999f) u = std::fabs(u.y) < 0.999f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  Vector3 right;
  Cross3(&right, &u, &f);
  right = NormalizedOrZero(right);
  Vector3 trueUp;
  // f and right are already perpendicular unit vectors, so this product needs no normalising.
  Cross3(&trueUp, &f, &right);
  *out = Matrix4(right.x, right.y, right.z, 0.0f,  //
                 trueUp.x, trueUp.y, trueUp.z, 0.0f,  //
                 f.x, f.y, f.z, 0.0f,  //
                 0.0f, 0.0f, 0.0f, 1.0f);
}
