// The ambient light: the device's AMBIENT state.
#pragma once

#include "Graphics/D3DLight.h"

class D3DLightAmbient : public ILightAmbient, public D3DLight {
 public:
  explicit D3DLightAmbient(IDirect3DDevice8* device);
  // Leaves the AMBIENT state as it is.
  ~D3DLightAmbient() override = default;

  LightType GetType() override { return LIGHT_AMBIENT; }
  bool ApplyToDevice() override;
};
