// A sprite: two pre-transformed triangles in a six-vertex buffer, drawn with its own material.
#pragma once

#include <d3d8.h>

#include "Graphics/ISprite.h"
#include "core/RefCounted.h"

class ITexture;
class IVertexBuffer;

class D3DSprite : public ISprite, public RefCounted {
 public:
  explicit D3DSprite(IDirect3DDevice8* device);
  ~D3DSprite() override;

  bool Load(const char* file, uint32_t colourKey) override;
  bool SetMaterial(IMaterial* material) override;
  IMaterial* GetMaterial() override { return m_material; }
  void Draw() override;
  void SetPosition(const Vector3& position) override;
  Vector3* GetPosition(Vector3* out) override;
  void GetSize(float* width, float* height) override;
  void SetSize(float width, float height) override;
  void SetRotation(float originX, float originY, float angle) override;
  void GetRotation(float* originX, float* originY, float* angle) override;
  // Returns the sprite's own array, so writing through the pointer changes the next Draw without a
  // call to SetTexCoords.
  float* GetTexCoords() override { return m_texCoords; }
  void SetTexCoords(const float* texCoords) override;
  // The RefCounted:: prefix on these three calls is needed: without it each would call itself
  // without end.
  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  // The vertex format of the six corners: x, y, z, rhw, colour, u, v.
  static constexpr uint32_t VERTEX_FORMAT = 0x1029;

 private:
  Vector3 m_position;
  float m_originX = 0.0f;
  float m_originY = 0.0f;
  float m_angle = 0.0f;
  // Size in pixels, taken from the texture by SetMaterial and replaced by SetSize; Draw uses it as
  // it stands.
  float m_height = 0.0f;
  float m_width = 0.0f;
  IDirect3DDevice8* m_device;
  IMaterial* m_material = nullptr;
  ITexture* m_texture = nullptr;
  IVertexBuffer* m_vertices = nullptr;
  // Pairs of u and v in the corner order of Draw: top-left, top-right, bottom-left, bottom-right.
  // The defaults show the whole texture once.
  float m_texCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
};
