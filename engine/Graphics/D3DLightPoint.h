// A point light in a hardware light slot.
#pragma once

#include "Graphics/D3DLight.h"
#include "Graphics/D3DLightInfo.h"

class D3DLightPoint : public ILightPoint, public D3DLight {
 public:
  explicit D3DLightPoint(IDirect3DDevice8* device);
  // Disables the slot, then frees it.
  ~D3DLightPoint() override;

  LightType GetType() override { return LIGHT_POINT; }
  bool SetPosition(const Vector3& position) override;
  bool SetSpecular(const Color& color) override;
  bool SetRange(float range) override;
  bool SetAttenuation(float attenuation) override;
  Vector3* GetPosition(Vector3* out) override;
  Color* GetSpecular(Color* out) override;
  float GetRange() override { return m_range; }
  float GetAttenuation() override { return m_attenuation; }
  bool ApplyToDevice() override;

  int32_t GetIndex() const { return m_info.GetIndex(); }

 private:
  Color m_specular;
  float m_range = 100.0f;  // callers set the range they use
  float m_attenuation = 1.0f;
  Vector3 m_position;
  D3DLightInfo m_info;
};
