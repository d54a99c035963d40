// The scene's lights: ambient colour, and directional, point and spot lights that each hold a
// hardware light slot of the device for their lifetime.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

typedef uint32_t LightType;
enum : LightType {
  LIGHT_AMBIENT = 1,
  LIGHT_DIRECTIONAL = 2,
  LIGHT_POINT = 3,
  LIGHT_SPOT = 4,
};

// Setters only store; a change reaches the device at the next Apply.
class ILight {
 public:
  virtual ~ILight() = default;
  virtual LightType GetType() = 0;
  // Stored only: applying always enables the hardware light.
  virtual bool SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() = 0;
  // The ambient colour of the ambient light, the diffuse colour of the others.
  virtual bool SetColor(const Color& color) = 0;
  virtual Color* GetColor(Color* out) = 0;
  virtual bool Apply() = 0;
};

class ILightAmbient : public virtual ILight {};

class ILightDirectional : public virtual ILight {
 public:
  virtual Color* GetSpecular(Color* out) = 0;
  virtual bool SetSpecular(const Color& color) = 0;
  virtual bool SetDirection(const Vector3& direction) = 0;
  virtual const Vector3* GetDirection() = 0;
};

class ILightPoint : public virtual ILight {
 public:
  virtual bool SetPosition(const Vector3& position) = 0;
  virtual bool SetSpecular(const Color& color) = 0;
  virtual bool SetRange(float range) = 0;
  // The linear attenuation factor sent is 1 / this value.
  virtual bool SetAttenuation(float attenuation) = 0;
  virtual Vector3* GetPosition(Vector3* out) = 0;
  virtual Color* GetSpecular(Color* out) = 0;
  virtual float GetRange() = 0;
  virtual float GetAttenuation() = 0;
};

class ILightSpot : public virtual ILight {
 public:
  virtual bool SetPosition(const Vector3& position) = 0;
  virtual Vector3* GetPosition(Vector3* out) = 0;
  virtual bool SetDirection(const Vector3& direction) = 0;
  virtual const Vector3* GetDirection() = 0;
  virtual Color* GetSpecular(Color* out) = 0;
  virtual bool SetSpecular(const Color& color) = 0;
  virtual bool SetRange(float range) = 0;
  virtual float GetRange() = 0;
  virtual bool SetAttenuation(float attenuation) = 0;
  virtual float GetAttenuation() = 0;
  // Cone angles in radians.
  virtual bool SetInnerCone(float angle) = 0;
  virtual float GetInnerCone() = 0;
  virtual bool SetOuterCone(float angle) = 0;
  virtual float GetOuterCone() = 0;
};
