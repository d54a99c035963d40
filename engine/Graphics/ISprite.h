// A textured rectangle drawn in screen pixels, optionally rotated about an origin point.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

class IMaterial;

class ISprite {
 public:
  // Loads the texture into a new material of its own; a bad file throws CError*.
  virtual bool Load(const char* file, uint32_t colourKey) = 0;
  // Takes over one reference of the material (it adds none); the size becomes the size of the
  // texture in stage 0. Meant for a sprite that has no material yet.
  virtual bool SetMaterial(IMaterial* material) = 0;
  virtual IMaterial* GetMaterial() = 0;
  virtual void Draw() = 0;
  // x, y of the origin point in pixels; z is the depth written to the vertices.
  virtual void SetPosition(const Vector3& position) = 0;
  virtual Vector3* GetPosition(Vector3* out) = 0;
  virtual void GetSize(float* width, float* height) = 0;
  virtual void SetSize(float width, float height) = 0;
  // Each value is stored only when it is greater than 0. Angle in radians, clockwise on screen.
  virtual void SetRotation(float originX, float originY, float angle) = 0;
  virtual void GetRotation(float* originX, float* originY, float* angle) = 0;
  // u, v of the top-left, top-right, bottom-left and bottom-right corners.
  virtual float* GetTexCoords() = 0;
  virtual void SetTexCoords(const float* texCoords) = 0;

  virtual int32_t GetRefCount() = 0;
  virtual int32_t AddRef() = 0;
  virtual int32_t Release() = 0;

 protected:
  // Destroyed through its last Release: releases the vertex buffer, the texture and the material.
  virtual ~ISprite() = default;
};
