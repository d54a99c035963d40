/*
 * Converts whichever rotation form is current into the cached matrix, and reads directions or a
 * view matrix back out of it. Writers only mark the record dirty; the cost of rebuilding falls on
 * the first Update afterwards. GetForwardUp may change the stored form, and MatrixView refreshes
 * the cache before using it.
 */
#include "core/Orientation.h"

#include "core/Quaternion.h"

namespace {

Vector3 NormalizedRow(const Matrix4& m, int row) {
  const Vector3 v(m.m[row][0], m.m[row][1], m.m[row][2]);
  const float length = v.Length();
  if (length <= 1e-6f) return Vector3();
  return Vector3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

Orientation::Orientation() : flags(ORIENTATION_MATRIX), params{0, 0, 0, 0, 0, 0}, matrix() {}

void Orientation::Update() {
  if (!(flags & ORIENTATION_DIRTY)) return;
  // In the matrix form no branch applies: the matrix is itself the source, and just the dirty bit
  // is cleared.
  if (flags & ORIENTATION_YAWPITCHROLL) {
    MatrixRotationYawPitchRoll(params[0], params[1], params[2], &matrix);
  } else if (flags & ORIENTATION_FORWARDUP) {
    const Vector3 forward(params[0], params[1], params[2]);
    const Vector3 up(params[3], params[4], params[5]);
    MatrixLookAtBasis(&forward, &up, &matrix);
  } else if (flags & ORIENTATION_AXISANGLE) {
    const Vector3 axis(params[0], params[1], params[2]);
    MatrixRotationAxis(&axis, params[3], &matrix);
  } else if (flags & ORIENTATION_QUATERNION) {
    Quaternion q(params[0], params[1], params[2], params[3]);
    q.ToMatrix(&matrix);
    // ToMatrix may have normalised it; the stored one follows.
    params[0] = q.x;
    params[1] = q.y;
    params[2] = q.z;
    params[3] = q.w;
  }
  flags &= ~uint32_t(ORIENTATION_DIRTY);
}

void Orientation::GetForwardUp(Vector3* forward, Vector3* up) {
  if (!(flags & ORIENTATION_FORWARDUP)) {
    // Must come before the writes below, which overwrite the parameters a pending rebuild would
    // read.
    Update();
    params[0] = matrix.m[2][0];
    params[1] = matrix.m[2][1];
    params[2] = matrix.m[2][2];
    params[3] = matrix.m[1][0];
    params[4] = matrix.m[1][1];
    params[5] = matrix.m[1][2];
    // Plain assignment drops the old form's bit and leaves the record not dirty, as the matrix
    // already matches these vectors.
    flags = ORIENTATION_FORWARDUP;
  }
  *forward = Vector3(params[0], params[1], params[2]);
  *up = Vector3(params[3], params[4], params[5]);
}

void MatrixView(const Vector3* position, Orientation* orientation, Matrix4* out) {
  orientation->Update();
  // Unit rows make the transpose the inverse rotation, so scale in the matrix does not reach the
  // view. With no rotation, a camera at (0, 0, -10) gets 10 as its z translation.
  const Vector3 x = NormalizedRow(orientation->matrix, 0);
  const Vector3 y = NormalizedRow(orientation->matrix, 1);
  const Vector3 z = NormalizedRow(orientation->matrix, 2);
  *out = Matrix4(x.x, y.x, z.x, 0.0f,  //
                 x.y, y.y, z.y, 0.0f,  //
                 x.z, y.z, z.z, 0.0f,  //
                 -Dot3(&x, position), -Dot3(&y, position), -Dot3(&z, position), 1.0f);
}
