// A cone over the scene: its apex above a centre point, its rim circling the centre just below
// it, the texture mapped onto it from above as onto a disc, blended from the apex colour to the
// rim colour. An optional cap, a second cone, points down below the scene.
#pragma once

#include <cstdint>

#include "core/Math3D.h"

class IMaterial;
class IVertexBuffer;

class CSkyDome {
 public:
  // Segment counts outside this range are refused: fewer make no closed rim, more only cost frames.
  static constexpr int32_t kMinSegments = 3;
  static constexpr int32_t kMaxSegments = 1024;

  CSkyDome() = default;
  virtual ~CSkyDome();
  CSkyDome(const CSkyDome&) = delete;
  CSkyDome& operator=(const CSkyDome&) = delete;

  // False, building nothing, for a segment count out of range; false when a buffer cannot be made
  // (a dome whose cap failed stays, without a material). The texture is a file name as given.
  bool Create(bool cap, const char* texture, float radius, const Vector3* centre, const Color* apexColour,
              const Color* ringColour, int32_t segments);
  // The dome and the cap in world coordinates; nothing before a successful Create. Always true.
  bool Render();

  IVertexBuffer* GetDomeBuffer() const { return m_dome; }
  IVertexBuffer* GetCapBuffer() const { return m_cap; }
  IMaterial* GetMaterial() const { return m_material; }
  uint32_t GetVertexCount() const { return m_vertexCount; }

 private:
  void ReleaseAll();

  IVertexBuffer* m_dome = nullptr;
  IVertexBuffer* m_cap = nullptr;
  IMaterial* m_material = nullptr;
  uint32_t m_vertexCount = 0;  // segments + 3, for both buffers
};
