// A list of sprites shown one after another at a fixed frame time.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

class ISprite;

class IAnim2D {
 public:
  // A new sprite from the file (no colour key), appended; false on a null name or a failure.
  virtual bool AddFrameFromFile(const char* file) = 0;
  // Appended with one more reference; false for null.
  virtual bool AddFrame(ISprite* sprite) = 0;
  virtual uint32_t ReservedA(uint32_t a, uint32_t b) = 0;
  virtual void SetFrameTime(float seconds) = 0;
  virtual float GetFrameTime() = 0;
  // Advances at most one frame when the next one is due.
  virtual void Update() = 0;
  // Draws the current frame at the animation's position.
  virtual void Draw() = 0;
  virtual void SetPosition(const Vector3& position) = 0;
  virtual Vector3* GetPosition(Vector3* out) = 0;
  virtual void GetSize(float* width, float* height) = 0;
  virtual void SetSize(float width, float height) = 0;
  virtual uint32_t ReservedB(uint32_t a) = 0;
  virtual uint32_t ReservedC() = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  // Destroyed through its last Release: releases every frame.
  virtual ~IAnim2D() = default;
};
