// A directional light in a hardware light slot.
#pragma once

#include "Graphics/D3DLight.h"
#include "Graphics/D3DLightInfo.h"

class D3DLightDirectional : public ILightDirectional, public D3DLight {
 public:
  explicit D3DLightDirectional(IDirect3DDevice8* device);
  // Disables the slot, then frees it.
  ~D3DLightDirectional() override;

  LightType GetType() override { return LIGHT_DIRECTIONAL; }
  Color* GetSpecular(Color* out) override;
  bool SetSpecular(const Color& color) override;
  bool SetDirection(const Vector3& direction) override;
  const Vector3* GetDirection() override { return &m_direction; }
  bool ApplyToDevice() override;

  int32_t GetIndex() const { return m_info.GetIndex(); }

 private:
  Color m_specular;
  Vector3 m_direction;
  D3DLightInfo m_info;
};
