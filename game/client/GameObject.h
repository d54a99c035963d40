// A model placed in the scene: position, rotation and scale, the world matrix built from them
// when they change, and a model from the model cache drawn with it. The client uses it for the
// scene script's environment objects, its markers and as the base of its pieces. An object may
// also carry particle effects at the model's effect points.
#pragma once

#include <cstdint>
#include <map>

#include "core/Math3D.h"

class CParticleSystem;
class IMesh;

class CGameObject {
 public:
  CGameObject() = default;
  // Gives back the model; running effects go on in the particle manager, which owns them then.
  virtual ~CGameObject();
  CGameObject(const CGameObject&) = delete;
  CGameObject& operator=(const CGameObject&) = delete;

  virtual IMesh* GetModel() { return m_model; }
  virtual Vector3* GetPosition(Vector3* out);
  virtual Vector3* GetRotation(Vector3* out);
  virtual bool IsOutlined() { return m_outline != 0; }
  virtual void GetOutlineColour(Color* out);
  virtual void SetPosition(const Vector3* position);
  virtual void SetOutline(bool outline) { m_outline = outline ? 1 : 0; }
  virtual void SetHighlight(Color colour);
  virtual void ClearHighlight() { m_highlight = 0; }
  virtual void UpdateBounds();
  // False for a null name, otherwise LoadModel's answer.
  virtual bool SetModelName(const char* name);
  virtual void Update(float dt);
  virtual void Render();
  // Starts the effect at the model's effect point (-1: the object's own position); false when
  // the point already has one, the effect does not start or the model has no such point.
  virtual bool AddEffect(int32_t point, const char* effectName);
  // "Models\" + name from the model cache, shared with every object of that name.
  virtual bool LoadModel(const char* name);

  // The owner turns the object directly; the world matrix follows at the next update or draw.
  void SetRotation(const Vector3& rotation);

 protected:
  // Scale, then rotation (yaw, then pitch, then roll), then the position.
  void BuildWorldMatrix();

  Vector3 m_position;
  Vector3 m_rotation;  // radians: x pitch about X, y yaw about Y, z roll about Z
  Vector3 m_scale = Vector3(1.0f, 1.0f, 1.0f);
  Matrix4 m_world;
  uint8_t m_visible = 1;
  uint8_t m_outline = 0;
  Color m_outlineColour = 0xFFFF00FF;
  uint8_t m_highlight = 0;
  Color m_highlightColour = 0xFFFFFFFF;
  BoundingSphere m_bounds;
  Vector3 m_centreOffset;
  IMesh* m_model = nullptr;  // one reference
  std::map<int32_t, CParticleSystem*> m_effects;
  uint8_t m_dirty = 1;
};
