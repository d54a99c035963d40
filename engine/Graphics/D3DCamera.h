// The camera on Direct3D 8: only the active camera writes its transforms and viewport.
#pragma once

#include <d3d8.h>

#include "Graphics/ICamera.h"

class D3DCamera : public ICamera {
 public:
  D3DCamera(IDirect3DDevice8* device, const Viewport& viewport);
  ~D3DCamera() override;

  bool SetPosition(const Vector3& position) override;
  bool SetOrientation(const Orientation& orientation) override;
  bool SetViewMatrix(const Matrix4& view) override;
  void SetOrthographic(float width, float height, float nearPlane, float farPlane) override;
  void LookAt(const Vector3& eye, const Vector3& target) override;
  bool SetProjection(float nearPlane, float farPlane, float fieldOfView) override;
  bool SetViewport(const Viewport& viewport) override;
  Vector3* GetPosition(Vector3* out) override;
  Orientation* GetOrientation(Orientation* out) override;
  void GetViewMatrix(Matrix4* out) override;
  Vector3* GetDirection(Vector3* out) override;
  void GetProjection(float* nearPlane, float* farPlane, float* fieldOfView) override;
  Viewport* GetViewport(Viewport* out) override;
  bool GetFrustum(Frustum* out) override;
  bool Pick(float x, float y, Ray* out) override;

  // Set by the renderer; activating applies the camera.
  bool SetActive(bool active);
  bool IsActive() const { return m_active; }
  // Writes view, projection and viewport to the device when active.
  bool Apply();

  // Shared by all cameras: what the camera applied last wrote.
  static const Matrix4& GetLastView();
  static const Matrix4& GetLastProjection();

 private:
  float Aspect() const;

  IDirect3DDevice8* m_device;
  bool m_viewValid = false;
  bool m_orthographic = false;
  bool m_active = false;
  Vector3 m_position;
  Orientation m_orientation;
  float m_near = 1.0f;
  float m_far = 200.0f;
  float m_fieldOfView = 64.0f;
  Viewport m_viewport;
  Matrix4 m_view;
};
