/*
 * Keeps the light's values in members; the setters send nothing. ApplyToDevice packs them into a
 * D3DLIGHT8 for the slot taken at construction, so a change shows only after the next apply.
 */
#include "Graphics/D3DLightDirectional.h"

#include "Graphics/LightValues.h"

D3DLightDirectional::D3DLightDirectional(IDirect3DDevice8* device)
    : D3DLight(device), m_specular(0xFF000000u), m_info(device) {}

D3DLightDirectional::~D3DLightDirectional() {
  // This runs before m_info frees the slot and before the base gives back the device, so both can
  // still be used.
  if (m_info.GetIndex() >= 0 && m_device) m_device->LightEnable(DWORD(m_info.GetIndex()), FALSE);
}

Color* D3DLightDirectional::GetSpecular(Color* out) {
  *out = m_specular;
  return out;
}

bool D3DLightDirectional::SetSpecular(const Color& color) {
  m_specular = color;
  return true;
}

bool D3DLightDirectional::SetDirection(const Vector3& direction) {
  m_direction = direction;
  return true;
}

bool D3DLightDirectional::ApplyToDevice() {
  D3DLIGHT8 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = ColorValue(m_color, true);
  light.Specular = ColorValue(m_specular, true);
  light.Direction = ToD3DVector(m_direction);
  SendLight(m_device, m_info.GetIndex(), light);
  return true;
}
