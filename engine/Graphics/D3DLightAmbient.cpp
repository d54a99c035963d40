/*
 * Sends the light's colour to the AMBIENT state with alpha forced to 255: 0x00402010 goes out as
 * 0xFF402010.
 */
#include "Graphics/D3DLightAmbient.h"

D3DLightAmbient::D3DLightAmbient(IDirect3DDevice8* device) : D3DLight(device) {}

bool D3DLightAmbient::ApplyToDevice() {
  if (m_device) m_device->SetRenderState(D3DRS_AMBIENT, 0xFF000000u | (m_color.argb & 0x00FFFFFFu));
  return true;
}
