// The 4x4 matrix (row vectors: p' = p * M, translation in the fourth row, left-handed) and the
// 3x3 matrix of its minors. In a product a * b, a applies first.
#pragma once

#include "core/Vector3.h"

struct Matrix4 {
  // m[r][c] is element 4r + c of f.
  union {
    float m[4][4];
    float f[16];
  };

  Matrix4() { SetIdentity(); }
  Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
          float m21, float m22, float m23, float m30, float m31, float m32, float m33);
  Matrix4(const Matrix4& other) = default;
  Matrix4& operator=(const Matrix4& other) = default;

  void SetIdentity();
  // m[row][0..2] = v; m[row][3] keeps its value.
  void SetRow(int row, const Vector3& v);
  Matrix4& SetTranspose(const Matrix4& source);
  void Transpose();
  Matrix4 operator*(const Matrix4& other) const;
  Matrix4& operator*=(const Matrix4& other);
  float Determinant() const;
  // Gauss-Jordan in place; a singular matrix becomes the identity and 0 is returned, otherwise
  // the determinant of the inverse.
  float Invert();
  // Rows 0 to 2 (x, y, z only) to unit length; a row no longer than 1e-6 becomes zero.
  void NormalizeRows();
};

static_assert(sizeof(Matrix4) == 64, "Matrix4 is sixteen packed floats");

struct Matrix3 {
  float m[9];  // row by row

  // The elements of source outside row and col, in row order.
  void FromMinor(const Matrix4* source, int row, int col);
  float Determinant() const;
};

// out = a * b; out may be a or b.
void MatrixMultiply(const Matrix4* a, const Matrix4* b, Matrix4* out);
void MatrixSwapRows(Matrix4* m, int r1, int r2);
// out = (v, 1) * m; out may be v.
Vector3* TransformPoint(Vector3* out, const Vector3* v, const Matrix4* m);
void TransformPointInPlace(Vector3* v, const Matrix4* m);
// Both Euler builders write only the 3x3 rotation block and m33 = 1; the translation row and the
// fourth column keep what the caller put there.
// Block = Rz(roll) * Rx(pitch) * Ry(yaw): a row vector is turned by roll, then pitch, then yaw.
void MatrixRotationYawPitchRoll(float yaw, float pitch, float roll, Matrix4* out);
// Block = Ry(yaw) * Rx(pitch) * Rz(roll): yaw first, then pitch, then roll.
void MatrixRotationYawPitchRollReversed(float yaw, float pitch, float roll, Matrix4* out);
// The whole matrix: rotation by angle about axis (normalised; a zero axis stays zero).
Matrix4* MatrixRotationAxis(const Vector3* axis, float angle, Matrix4* out);
// The whole matrix: rows right, up, forward of the orthonormal basis (object to world).
void MatrixLookAtBasis(const Vector3* forward, const Vector3* up, Matrix4* out);
