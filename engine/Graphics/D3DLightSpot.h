// A spot light in a hardware light slot.
#pragma once

#include "Graphics/D3DLight.h"
#include "Graphics/D3DLightInfo.h"

// Joins the spot-light interface to the shared Direct3D part through a common virtual ILight base.
// Its slot is taken by the constructor and held until destruction, whether or not the light is
// ever applied.
class D3DLightSpot : public ILightSpot, public D3DLight {
 public:
  explicit D3DLightSpot(IDirect3DDevice8* device);
  // Disables the slot, then frees it.
  ~D3DLightSpot() override;

  LightType GetType() override { return LIGHT_SPOT; }
  bool SetPosition(const Vector3& position) override;
  Vector3* GetPosition(Vector3* out) override;
  bool SetDirection(const Vector3& direction) override;
  // Points into the light itself, so it is valid only while the light lives and shows later
  // SetDirection calls.
  const Vector3* GetDirection() override { return &m_direction; }
  Color* GetSpecular(Color* out) override;
  bool SetSpecular(const Color& color) override;
  bool SetRange(float range) override;
  float GetRange() override { return m_range; }
  bool SetAttenuation(float attenuation) override;
  float GetAttenuation() override { return m_attenuation; }
  bool SetInnerCone(float angle) override;
  float GetInnerCone() override { return m_innerCone; }
  bool SetOuterCone(float angle) override;
  float GetOuterCone() override { return m_outerCone; }
  // The same as GetPosition.
  virtual Vector3* GetLightPosition(Vector3* out);
  bool ApplyToDevice() override;

  // -1 when the light was made without a device or with all slots taken; it stays so for the
  // light's life.
  int32_t GetIndex() const { return m_info.GetIndex(); }

 private:
  Color m_specular;
  float m_range = 100.0f;  // callers set the range they use
  float m_attenuation = 1.0f;
  // Measured across the whole cone, so 15 degrees to each side of the axis.
  float m_innerCone = 0.5236f;  // 30 degrees
  float m_outerCone = 0.7854f;  // 45 degrees
  Vector3 m_direction;
  Vector3 m_position;
  D3DLightInfo m_info;
};
