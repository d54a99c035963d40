// A camera: view and projection transforms, viewport, frustum and picking rays.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

// Pixels of the back buffer.
struct Viewport {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Plane normals point out of the frustum.
struct Frustum {
  enum { NEAR_PLANE, FAR_PLANE, LEFT_PLANE, RIGHT_PLANE, TOP_PLANE, BOTTOM_PLANE, PLANE_COUNT };
  Vector3 position;
  Plane planes[PLANE_COUNT];
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

class ICamera {
 public:
  virtual ~ICamera() = default;
  // The three setters below drop a stored view and apply the camera.
  virtual bool SetPosition(const Vector3& position) = 0;
  virtual bool SetOrientation(const Orientation& orientation) = 0;
  virtual bool SetViewMatrix(const Matrix4& view) = 0;
  // Stores an explicit view; it reaches the device at the next apply.
  virtual void SetOrthographic(float width, float height, float nearPlane, float farPlane) = 0;
  virtual void LookAt(const Vector3& eye, const Vector3& target) = 0;
  // Field of view in degrees, across the viewport's width.
  virtual bool SetProjection(float nearPlane, float farPlane, float fieldOfView) = 0;
  virtual bool SetViewport(const Viewport& viewport) = 0;
  virtual Vector3* GetPosition(Vector3* out) = 0;
  virtual Orientation* GetOrientation(Orientation* out) = 0;
  virtual void GetViewMatrix(Matrix4* out) = 0;
  // The viewing direction: the view's third column.
  virtual Vector3* GetDirection(Vector3* out) = 0;
  virtual void GetProjection(float* nearPlane, float* farPlane, float* fieldOfView) = 0;
  virtual Viewport* GetViewport(Viewport* out) = 0;
  virtual bool GetFrustum(Frustum* out) = 0;
  // The ray under a pixel, for the camera applied last; false outside the viewport.
  virtual bool Pick(float x, float y, Ray* out) = 0;
};
