/*
 * Turns a position and orientation, or a view matrix given whole, into the device's view,
 * projection and viewport. SetOrthographic and LookAt only store their result; the other setters
 * also call Apply, which writes to the device only while the camera is active. m_viewValid tells
 * Apply whether m_view can be used as it stands. The matrices last written are kept file-wide, and
 * Pick reads the projection from there.
 */
#include "Graphics/D3DCamera.h"

#include <d3dx8.h>
#include <windows.h>

#include <cmath>

namespace {

Matrix4 g_lastView;
Matrix4 g_lastProjection;

const D3DMATRIX* ToD3D(const Matrix4* m) { return reinterpret_cast<const D3DMATRIX*>(m); }
D3DXMATRIX* ToD3DX(Matrix4* m) { return reinterpret_cast<D3DXMATRIX*>(m); }

// The rotation part of a view: its fourth row replaced by (0, 0, 0, 1).
Matrix4 RotationOf(const Matrix4& view) {
  Matrix4 r = view;
  r.m[3][0] = 0.0f;
  r.m[3][1] = 0.0f;
  r.m[3][2] = 0.0f;
  r.m[3][3] = 1.0f;
  return r;
}

Vector3 Transformed(float x, float y, float z, const Matrix4& m) {
  Vector3 v(x, y, z);
  TransformPointInPlace(&v, &m);
  return v;
}

}  // namespace

static_assert(sizeof(Matrix4) == sizeof(D3DMATRIX), "engine and device matrices share a layout");

D3DCamera::D3DCamera(IDirect3DDevice8* device, const Viewport& viewport)
    : m_device(device), m_position(0.0f, 0.0f, -5.0f), m_viewport(viewport) {
  if (m_device) m_device->AddRef();
}

D3DCamera::~D3DCamera() {
  if (m_device) m_device->Release();
}

const Matrix4& D3DCamera::GetLastView() { return g_lastView; }
const Matrix4& D3DCamera::GetLastProjection() { return g_lastProjection; }

float D3DCamera::Aspect() const { return float(m_viewport.width) / float(m_viewport.height); }

bool D3DCamera::Apply() {
  if (!m_active) return true;
  if (!m_device) return false;  // made before the renderer had a device

  Matrix4 view;
  // A view that was set whole, or built earlier and not outdated since, is sent again; only a
  // changed position or orientation costs a rebuild.
  if (m_viewValid) {
    view = m_view;
  } else {
    MatrixView(&m_position, &m_orientation, &view);
  }
  if (FAILED(m_device->SetTransform(D3DTS_VIEW, ToD3D(&view)))) {
    MessageBoxA(nullptr, "Couldn't set view matrix", "Graphics Error!", MB_OK);
    return false;
  }
  // Reached only after the device took the view, so a failed call leaves the cached and shared
  // matrices as they were.
  m_viewValid = true;
  m_view = view;
  g_lastView = view;

  float aspect = Aspect();
  Matrix4 projection;
  if (!m_orthographic) {
    // The call wants a vertical angle in radians, so the field of view is divided by the aspect:
    // 64 over 1.333 (640 by 480) gives 48 degrees.
    D3DXMatrixPerspectiveFovLH(ToD3DX(&projection), (m_fieldOfView / aspect) * DegToRad, aspect, m_near, m_far);
  }
  if (FAILED(m_device->SetTransform(D3DTS_PROJECTION, ToD3D(&projection)))) return false;
  g_lastProjection = projection;

  D3DVIEWPORT8 viewport = {DWORD(m_viewport.x), DWORD(m_viewport.y), DWORD(m_viewport.width),
                           DWORD(m_viewport.height), 0.0f, 1.0f};
  return SUCCEEDED(m_device->SetViewport(&viewport));
}

bool D3DCamera::SetActive(bool active) {
  m_active = active;
  return Apply();
}

bool D3DCamera::SetPosition(const Vector3& position) {
  m_position = position;
  // Makes Apply build the view from position and orientation again, which also drops a matrix
  // given by SetViewMatrix or LookAt.
  m_viewValid = false;
  return Apply();
}

bool D3DCamera::SetOrientation(const Orientation& orientation) {
  m_orientation = orientation;
  m_viewValid = false;
  return Apply();
}

bool D3DCamera::SetViewMatrix(const Matrix4& view) {
  m_view = view;
  m_viewValid = true;
  return Apply();
}

void D3DCamera::SetOrthographic(float width, float height, float nearPlane, float farPlane) {
  m_orthographic = true;
  D3DXMatrixOrthoOffCenterLH(ToD3DX(&m_view), 0.0f, width, 0.0f, height, nearPlane, farPlane);
  m_viewValid = true;
}

void D3DCamera::LookAt(const Vector3& eye, const Vector3& target) {
  D3DXVECTOR3 from(eye.x, eye.y, eye.z);
  D3DXVECTOR3 to(target.x, target.y, target.z);
  D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(ToD3DX(&m_view), &from, &to, &up);
  m_position = eye;
  m_viewValid = true;
}

bool D3DCamera::SetProjection(float nearPlane, float farPlane, float fieldOfView) {
  m_near = nearPlane;
  m_far = farPlane;
  m_fieldOfView = fieldOfView;
  return Apply();
}

bool D3DCamera::SetViewport(const Viewport& viewport) {
  m_viewport = viewport;
  return Apply();
}

Vector3* D3DCamera::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

Orientation* D3DCamera::GetOrientation(Orientation* out) {
  *out = m_orientation;
  return out;
}

void D3DCamera::GetViewMatrix(Matrix4* out) { *out = m_view; }

// The third column of a view matrix is the camera's forward axis in world space.
Vector3* D3DCamera::GetDirection(Vector3* out) {
  *out = Vector3(m_view.f[2], m_view.f[6], m_view.f[10]);
  return out;
}

void D3DCamera::GetProjection(float* nearPlane, float* farPlane, float* fieldOfView) {
  *nearPlane = m_near;
  *farPlane = m_far;
  *fieldOfView = m_fieldOfView;
}

Viewport* D3DCamera::GetViewport(Viewport* out) {
  *out = m_viewport;
  return out;
}

bool D3DCamera::GetFrustum(Frustum* out) {
  Matrix4 r;
  r.SetTranspose(RotationOf(m_view));  // camera space to world space
  // Half angles: with 64 degrees and an aspect of 1.333 they are 32 across and 24 up.
  float h = (m_fieldOfView * 0.5f) * DegToRad;
  float v = (m_fieldOfView / (2.0f * Aspect())) * DegToRad;
  float ch = std::cos(h), sh = std::sin(h), cv = std::cos(v), sv = std::sin(v);

  out->position = m_position;
  struct PointNormal {
    Vector3 point;
    Vector3 normal;
  };
  // Normals point out of the frustum: the third plane's (-cos h, 0, -sin h) gives -sin h for a
  // point straight ahead at distance 1. The four side planes meet at the camera, so its position
  // is a point on each.
  PointNormal planes[Frustum::PLANE_COUNT] = {
      {Transformed(0.0f, 0.0f, m_near, r).Add(m_position), Transformed(0.0f, 0.0f, -1.0f, r)},
      {Transformed(0.0f, 0.0f, m_far, r).Add(m_position), Transformed(0.0f, 0.0f, 1.0f, r)},
      {m_position, Transformed(-ch, 0.0f, -sh, r)},
      {m_position, Transformed(ch, 0.0f, -sh, r)},
      {m_position, Transformed(0.0f, cv, -sv, r)},
      {m_position, Transformed(0.0f, -cv, -sv, r)},
  };
  for (int i = 0; i < Frustum::PLANE_COUNT; ++i) out->planes[i].SetFromPointNormal(&planes[i].point, &planes[i].normal);
  return true;
}

bool D3DCamera::Pick(float x, float y, Ray* out) {
  float x0 = float(m_viewport.x), y0 = float(m_viewport.y);
  float width = float(m_viewport.width), height = float(m_viewport.height);
  if (x < x0 || x > x0 + width || y < y0 || y > y0 + height) return false;

  out->origin = m_position;
  // With the translation left out, the unprojected point is measured from the camera and gives the
  // direction directly.
  Matrix4 a = RotationOf(m_view);
  Matrix4 c;
  MatrixMultiply(&a, &g_lastProjection, &c);
  c.Invert();

  float hw = width / 2.0f, hh = height / 2.0f;
  // Maps the pixel to -1..1 with y upward: in a 640 by 480 viewport at 0,0 the point (480, 120)
  // becomes (0.5, 0.5).
  Vector3 p((x - (x0 + hw)) / hw, -((y - (y0 + hh)) / hh), m_near);
  TransformPointInPlace(&p, &c);
  float length = p.Length();
  // A vector too short to normalise gives Vector3() as the direction, and Pick still returns true.
  out->direction = length <= 1e-6f ? Vector3() : Vector3(p.x / length, p.y / length, p.z / length);
  return true;
}
