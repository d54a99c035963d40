// The D3DX matrix builders, by their documented formulas (left-handed, row vectors).
#include <cmath>
#include <cstring>

#include "d3dx8.h"

namespace {

// Builds projection and view matrices from small vector helpers. Each builder zeroes the output,
// fills in the non-zero terms and returns the same pointer; a null argument returns early with
// nothing written.
D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3DXVECTOR3 Normalise(const D3DXVECTOR3& v) {
  float length = std::sqrt(Dot(v, v));
  // Avoids dividing by zero: when eye and target coincide, the axes become zero rather than NaN.
  if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {v.x / length, v.y / length, v.z / length};
}

void Zero(D3DXMATRIX* m) { std::memset(m->m, 0, sizeof m->m); }

}  // namespace

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, FLOAT fovy, FLOAT aspect, FLOAT zn, FLOAT zf) {
  if (!out) return out;
  // The angle is in radians; a 90 degree field of view gives a scale of 1.
  float yScale = 1.0f / std::tan(fovy / 2.0f);
  float xScale = yScale / aspect;
  Zero(out);
  out->_11 = xScale;
  out->_22 = yScale;
  out->_33 = zf / (zf - zn);
  out->_34 = 1.0f;
  // Maps zn to depth 0 and zf to 1 after the divide by w, which _34 sets to the view z. With zn 1
  // and zf 101, z = 101 gives (102.01 - 1.01) / 101 = 1.
  out->_43 = -zn * zf / (zf - zn);
  return out;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, FLOAT l, FLOAT r, FLOAT b, FLOAT t, FLOAT zn, FLOAT zf) {
  if (!out) return out;
  Zero(out);
  out->_11 = 2.0f / (r - l);
  out->_22 = 2.0f / (t - b);
  out->_33 = 1.0f / (zf - zn);
  // With l = 0 and r = 640 this is -1, so x = 0 lands at -1 and x = 640 at 1.
  out->_41 = (l + r) / (l - r);
  out->_42 = (t + b) / (b - t);
  out->_43 = zn / (zn - zf);
  out->_44 = 1.0f;
  return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
  if (!out || !eye || !at || !up) return out;
  D3DXVECTOR3 zaxis = Normalise(Sub(*at, *eye));
  D3DXVECTOR3 xaxis = Normalise(Cross(*up, zaxis));
  // Needs no normalising, as both inputs are perpendicular unit vectors.
  D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
  Zero(out);
  out->_11 = xaxis.x;
  out->_12 = yaxis.x;
  out->_13 = zaxis.x;
  out->_21 = xaxis.y;
  out->_22 = yaxis.y;
  out->_23 = zaxis.y;
  out->_31 = xaxis.z;
  out->_32 = yaxis.z;
  out->_33 = zaxis.z;
  out->_41 = -Dot(xaxis, *eye);
  out->_42 = -Dot(yaxis, *eye);
  out->_43 = -Dot(zaxis, *eye);
  out->_44 = 1.0f;
  return out;
}
