/*
 * Stores a light's colour and enabled flag without touching the device, and holds a counted
 * reference to that device, which may be null.
 */
#include "Graphics/D3DLight.h"

D3DLight::D3DLight(IDirect3DDevice8* device) : m_device(device), m_color(0xFF000000u) {
  if (m_device) m_device->AddRef();
}

D3DLight::~D3DLight() {
  if (m_device) m_device->Release();
}

bool D3DLight::SetEnabled(bool enabled) {
  m_enabled = enabled;
  return true;
}

bool D3DLight::SetColor(const Color& color) {
  m_color = color;
  return true;
}

Color* D3DLight::GetColor(Color* out) {
  *out = m_color;
  return out;
}
