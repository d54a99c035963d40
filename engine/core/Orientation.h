// A rotation kept in one of five forms, with a cached matrix rebuilt lazily. The record is copied
// whole between the camera and its users, so the field order and widths are fixed.
#pragma once

#include <cstdint>

#include "core/Matrix4.h"
#include "core/Vector3.h"

enum OrientationForm : uint32_t {
  ORIENTATION_DIRTY = 0x1,  // the cached matrix is out of date
  ORIENTATION_MATRIX = 0x100,
  ORIENTATION_YAWPITCHROLL = 0x200,  // params: yaw, pitch, roll
  ORIENTATION_FORWARDUP = 0x400,  // params: forward x, y, z, up x, y, z
  ORIENTATION_AXISANGLE = 0x800,  // params: axis x, y, z, angle
  ORIENTATION_QUATERNION = 0x1000,  // params: x, y, z, w
};

// A writer stores the parameters and sets flags to the form's bit | ORIENTATION_DIRTY; in the
// matrix form it writes the matrix itself and sets ORIENTATION_MATRIX.
struct Orientation {
  uint32_t flags;
  float params[6];
  Matrix4 matrix;

  Orientation();

  // Rebuilds the matrix from the current form when it is out of date.
  void Update();
  // Switches to the forward-and-up form (taken from the matrix's rows 2 and 1) unless already there.
  void GetForwardUp(Vector3* forward, Vector3* up);
};

static_assert(sizeof(Orientation) == 4 + 6 * 4 + 64, "Orientation is flags, six floats and a matrix");

// The view matrix of a camera at position with that orientation: the transposed rotation and the
// negated projections of the position.
void MatrixView(const Vector3* position, Orientation* orientation, Matrix4* out);
