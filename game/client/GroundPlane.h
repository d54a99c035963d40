// A flat textured disc of 64 segments under the scene.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

class IMaterial;
class IVertexBuffer;

class CGroundPlane {
 public:
  static constexpr uint32_t kSegments = 64;

  CGroundPlane() = default;
  virtual ~CGroundPlane();
  CGroundPlane(const CGroundPlane&) = delete;
  CGroundPlane& operator=(const CGroundPlane&) = delete;

  // False when the buffer cannot be made. The texture is a file name as given.
  bool Create(const Vector3* centre, const char* texture, float radius, const Color* colour);
  // The disc in world coordinates; nothing before a successful Create. Always true.
  bool Render();

  IVertexBuffer* GetBuffer() const { return m_buffer; }
  IMaterial* GetMaterial() const { return m_material; }
  uint32_t GetVertexCount() const { return m_vertexCount; }

 private:
  void ReleaseAll();

  IVertexBuffer* m_buffer = nullptr;
  IMaterial* m_material = nullptr;
  uint32_t m_vertexCount = 0;
};
