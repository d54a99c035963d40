// An animated 3D model and its animation control, shared through CMeshManager.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

class IMaterial;

class IMesh {
 public:
  // Id 1 gives the model's IMeshAnimation (only when it has an animation table).
  virtual bool QueryInterface(int id, void** out) = 0;
  // True when the animation ran past its last frame.
  virtual bool Advance(float dt) = 0;
  virtual bool Render(const Matrix4* world, bool outline, const Color* outlineColour) = 0;
  // Draws with whatever material is current.
  virtual bool RenderGeometry(const Matrix4* world) = 0;
  virtual void NoOp() = 0;
  virtual void SetUnlit(bool unlit) = 0;
  virtual void SetHighlight(Color colour) = 0;
  virtual void ClearHighlight() = 0;
  virtual bool GetBoundingSphere(BoundingSphere* out) = 0;
  // No reference is added; an entry may be null (the default material).
  virtual bool GetMaterial(uint16_t index, IMaterial** out) = 0;
  // A new model sharing this one's geometry, with one reference for the caller.
  virtual bool Clone(IMesh** out) = 0;
  // The attachment point named "effect_<index>".
  virtual bool GetEffectPoint(int index, Vector3* position, Matrix4* transform) = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  virtual ~IMesh() = default;  // destroyed through its last Release
};

class IMeshAnimation {
 public:
  // A name ending in ".a3d" is read as binary, any other as text.
  virtual bool LoadAnimation(const char* file, uint16_t index, float duration, int unused, bool loop) = 0;
  virtual bool LoadAnimationBinary(const char* file, uint16_t index, float duration, int unused, bool loop) = 0;
  // Blends from the current pose into frame 0 of the animation.
  virtual bool PlayAnimation(uint16_t index, int unused) = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  ~IMeshAnimation() = default;  // destroyed through the model
};
