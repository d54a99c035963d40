// One sub-mesh of a model: its vertices, its outline shell and one index list per material.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "Graphics/MeshFile.h"
#include "core/Math3D.h"

class IVertexBuffer;
class IIndexBuffer;

// A vertex of the drawing buffer, VertexFormat 0x100B.
struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t diffuse;  // Color word
  float u, v;
};
static_assert(sizeof(MeshVertex) == 36, "position, normal, diffuse, one texture-coordinate set");

class CMeshObject {
 public:
  static constexpr uint32_t kDrawFormat = 0x100B;
  static constexpr uint32_t kShellFormat = 0x1;

  CMeshObject() = default;
  ~CMeshObject() { Release(); }
  CMeshObject(const CMeshObject&) = delete;
  CMeshObject& operator=(const CMeshObject&) = delete;

  // One sub-mesh record; everything is checked before a buffer is made.
  bool ReadBinary(meshfile::BinaryReader& file, uint32_t materialCount);
  bool ReadText(std::istream& in, uint32_t materialCount);

  // False for a hidden object; true without drawing when it has no triangles of that material.
  bool Draw(uint32_t material, bool shell);
  // Shares the buffers with destination, which must be empty.
  void CopyFrom(CMeshObject* destination) const;
  void Release();
  void GetBoundingSphere(BoundingSphere* out) const { *out = m_sphere; }

  bool IsVisible() const { return m_visible; }
  const std::string& GetName() const { return m_name; }
  IVertexBuffer* GetVertexBuffer() const { return m_vertices; }
  IVertexBuffer* GetShellBuffer() const { return m_shell; }
  const std::vector<IIndexBuffer*>& GetIndexBuffers() const { return m_indices; }

 private:
  struct Face {
    uint16_t a, b, c, material;
  };
  void SetName(const std::string& name);
  // Makes the device buffers from checked vertices and faces.
  bool Build(const std::vector<MeshVertex>& vertices, const std::vector<Face>& faces, uint32_t materialCount);

  bool m_visible = true;
  IVertexBuffer* m_vertices = nullptr;
  IVertexBuffer* m_shell = nullptr;
  std::vector<IIndexBuffer*> m_indices;
  BoundingSphere m_sphere;
  std::string m_name;
};
