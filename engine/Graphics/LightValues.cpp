/*
 * Turns engine colours, vectors and attenuation into Direct3D light values and writes a finished
 * light to its device slot.
 */
#include "Graphics/LightValues.h"

#include <cfloat>

D3DCOLORVALUE ColorValue(const Color& color, bool withAlpha) {
  D3DCOLORVALUE value;
  value.r = color.Red() / 255.0f;
  value.g = color.Green() / 255.0f;
  value.b = color.Blue() / 255.0f;
  value.a = withAlpha ? color.Alpha() / 255.0f : 0.0f;
  return value;
}

D3DVECTOR ToD3DVector(const Vector3& v) {
  D3DVECTOR out;
  out.x = v.x;
  out.y = v.y;
  out.z = v.z;
  return out;
}

float LinearAttenuation(float attenuation) { return attenuation == 0.0f ? FLT_MAX : 1.0f / attenuation; }

void SendLight(IDirect3DDevice8* device, int32_t index, const D3DLIGHT8& light) {
  if (index < 0 || !device) return;
  device->SetLight(DWORD(index), &light);
  // SetLight only stores the values; the slot lights nothing until it is enabled.
  device->LightEnable(DWORD(index), TRUE);
}
