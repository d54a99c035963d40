/*
 * Keeps a point light's values in members until ApplyToDevice packs them into a D3DLIGHT8 for its
 * hardware slot. The setters neither check their values nor send them.
 */
#include "Graphics/D3DLightPoint.h"

#include "Graphics/LightValues.h"

D3DLightPoint::D3DLightPoint(IDirect3DDevice8* device)
    : D3DLight(device), m_specular(0xFF000000u), m_info(device) {}

D3DLightPoint::~D3DLightPoint() {
  // The slot is switched off while this light still holds it; m_info frees it only after this
  // body, and another light may then take it.
  if (m_info.GetIndex() >= 0 && m_device) m_device->LightEnable(DWORD(m_info.GetIndex()), FALSE);
}

bool D3DLightPoint::SetPosition(const Vector3& position) {
  m_position = position;
  return true;
}

bool D3DLightPoint::SetSpecular(const Color& color) {
  m_specular = color;
  return true;
}

bool D3DLightPoint::SetRange(float range) {
  m_range = range;
  return true;
}

bool D3DLightPoint::SetAttenuation(float attenuation) {
  m_attenuation = attenuation;
  return true;
}

Vector3* D3DLightPoint::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

Color* D3DLightPoint::GetSpecular(Color* out) {
  *out = m_specular;
  return out;
}

bool D3DLightPoint::ApplyToDevice() {
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_POINT;
  light.Diffuse = ColorValue(m_color, false);
  light.Specular = ColorValue(m_specular, false);
  light.Position = ToD3DVector(m_position);
  light.Range = m_range;
  // The constant and quadratic terms stay zero from the initialiser, so only the linear term
  // weakens the light with distance, up to Range.
  light.Attenuation1 = LinearAttenuation(m_attenuation);
  SendLight(m_device, m_info.GetIndex(), light);
  return true;
}
