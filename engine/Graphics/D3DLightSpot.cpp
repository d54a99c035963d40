/*
 * Keeps a spot light's position, direction, range and cones in members until ApplyToDevice packs
 * them into a D3DLIGHT8 for its hardware slot. Several setters can therefore be called in any
 * order before one apply.
 */
#include "Graphics/D3DLightSpot.h"

#include "Graphics/LightValues.h"

D3DLightSpot::D3DLightSpot(IDirect3DDevice8* device)
    : D3DLight(device), m_specular(0xFF000000u), m_info(device) {}

D3DLightSpot::~D3DLightSpot() {
  // Index -1 means that no slot was free, so there is nothing to switch off.
  if (m_info.GetIndex() >= 0 && m_device) m_device->LightEnable(DWORD(m_info.GetIndex()), FALSE);
}

bool D3DLightSpot::SetPosition(const Vector3& position) {
  m_position = position;
  return true;
}

Vector3* D3DLightSpot::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

Vector3* D3DLightSpot::GetLightPosition(Vector3* out) { return GetPosition(out); }

bool D3DLightSpot::SetDirection(const Vector3& direction) {
  m_direction = direction;
  return true;
}

Color* D3DLightSpot::GetSpecular(Color* out) {
  *out = m_specular;
  return out;
}

bool D3DLightSpot::SetSpecular(const Color& color) {
  m_specular = color;
  return true;
}

bool D3DLightSpot::SetRange(float range) {
  m_range = range;
  return true;
}

bool D3DLightSpot::SetAttenuation(float attenuation) {
  m_attenuation = attenuation;
  return true;
}

bool D3DLightSpot::SetInnerCone(float angle) {
  m_innerCone = angle;
  return true;
}

bool D3DLightSpot::SetOuterCone(float angle) {
  m_outerCone = angle;
  return true;
}

bool D3DLightSpot::ApplyToDevice() {
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_SPOT;
  light.Diffuse = ColorValue(m_color, false);
  light.Specular = ColorValue(m_specular, false);
  light.Position = ToD3DVector(m_position);
  light.Direction = ToD3DVector(m_direction);
  light.Range = m_range;
  // With an exponent of 1 the light fades evenly in the cosine of the angle between the inner and
  // the outer cone.
  light.Falloff = 1.0f;
  light.Attenuation1 = LinearAttenuation(m_attenuation);
  // Direct3D wants both as full angles in radians, with the inner no larger than the outer and the
  // outer no larger than pi; the setters store whatever they are given.
  light.Theta = m_innerCone;
  light.Phi = m_outerCone;
  SendLight(m_device, m_info.GetIndex(), light);
  return true;
}
