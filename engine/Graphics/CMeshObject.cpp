/*
 * Turns one sub-mesh from binary or text form into renderer buffers and draws it by material. Both
 * readers parse into vertices and faces and hand them to Build, which checks the faces, fills a
 * drawing buffer and a slightly swollen shell buffer, and makes an index buffer for each material
 * in use. Draw picks one of the two vertex buffers with the same indices. Copies made by CopyFrom
 * share these buffers through reference counts.
 */
#include "Graphics/CMeshObject.h"

#include <cmath>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IIndexBuffer.h"
#include "Graphics/IVertexBuffer.h"

namespace {

constexpr uint32_t kMaxCount = 65535;  // indices are 16-bit
constexpr size_t kBinaryVertexSize = 35;  // six floats, three colour bytes, two floats
// Three vertex indices and a material number, 16 bits each.
constexpr size_t kBinaryFaceSize = 8;
// The shortest text a number can take: one digit and a separator.
constexpr size_t kMinTextVertex = 11 * 2;
// Four whole numbers that are kept and three that are read and dropped.
constexpr size_t kMinTextFace = 7 * 2;

// A text colour component to its byte: held to 0..1 first (NaN counts as 0), then truncated.
uint8_t ColourByte(float c) {
  // For example 0.5 becomes 127, because 127.5 is cut and not rounded.
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return uint8_t(c * 255.0f);
}

uint32_t VertexColour(uint8_t r, uint8_t g, uint8_t b) { return Color(r, g, b, 255).argb; }

}  // namespace

void CMeshObject::SetName(const std::string& name) {
  m_name = name;
  // A name containing "effect" anywhere hides the object: Draw skips it, while
  // CMesh::GetEffectPoint can still use its sphere.
  m_visible = name.find("effect") == std::string::npos;
}

bool CMeshObject::ReadBinary(meshfile::BinaryReader& file, uint32_t materialCount) {
  std::string name;
  if (!file.ReadString(&name, file.Remaining())) return false;
  SetName(name);
  uint32_t vertexCount, faceCount;
  if (!file.ReadU32(&vertexCount) || !file.ReadU32(&faceCount)) return false;
  if (vertexCount == 0 || vertexCount > kMaxCount || faceCount > kMaxCount) return false;
  // Four vertices and two faces need 4 * 35 + 2 * 8 = 156 bytes. Passing this test means the reads
  // below cannot run out of data, so their results are not checked.
  if (size_t(vertexCount) * kBinaryVertexSize + size_t(faceCount) * kBinaryFaceSize > file.Remaining()) return false;

  std::vector<MeshVertex> vertices(vertexCount);
  for (MeshVertex& v : vertices) {
    uint8_t r, g, b;
    file.ReadF32(&v.x);
    file.ReadF32(&v.y);
    file.ReadF32(&v.z);
    file.ReadF32(&v.nx);
    file.ReadF32(&v.ny);
    file.ReadF32(&v.nz);
    file.ReadU8(&r);
    file.ReadU8(&g);
    file.ReadU8(&b);
    file.ReadF32(&v.u);
    file.ReadF32(&v.v);
    // The binary form stores normals mirrored in x and z.
    v.nx = -v.nx;
    v.nz = -v.nz;
    v.diffuse = VertexColour(r, g, b);
  }
  std::vector<Face> faces(faceCount);
  for (Face& f : faces) {
    file.ReadU16(&f.a);
    file.ReadU16(&f.b);
    file.ReadU16(&f.c);
    file.ReadU16(&f.material);
  }
  return Build(vertices, faces, materialCount);
}

bool CMeshObject::ReadText(std::istream& in, uint32_t materialCount) {
  std::string name;
  if (!meshfile::ReadLine(in, &name)) return false;
  SetName(name);
  uint32_t vertexCount, faceCount;
  if (!meshfile::ReadCount(in, &vertexCount) || !meshfile::ReadCount(in, &faceCount)) return false;
  // Build divides by the vertex count to find the centre, so zero must stop here.
  if (vertexCount == 0) return false;
  if (size_t(vertexCount) * kMinTextVertex + size_t(faceCount) * kMinTextFace > meshfile::RemainingBytes(in) + 1)
    return false;

  std::vector<MeshVertex> vertices(vertexCount);
  for (MeshVertex& v : vertices) {
    float r, g, b;
    if (!(in >> v.x >> v.y >> v.z >> v.nx >> v.ny >> v.nz >> r >> g >> b >> v.u >> v.v)) return false;
    v.diffuse = VertexColour(ColourByte(r), ColourByte(g), ColourByte(b));
  }
  std::vector<Face> faces(faceCount);
  for (Face& f : faces) {
    // Read wide and signed so that -1 or 70000 is seen and refused below, instead of being
    // squeezed into 16 bits.
    long long index[4];
    double ignored[3];
    if (!(in >> index[0] >> index[1] >> index[2] >> index[3] >> ignored[0] >> ignored[1] >> ignored[2]))
      return false;
    for (long long i : index)
      if (i < 0 || i > 65535) return false;
    f = Face{uint16_t(index[0]), uint16_t(index[1]), uint16_t(index[2]), uint16_t(index[3])};
  }
  return Build(vertices, faces, materialCount);
}

bool CMeshObject::Build(const std::vector<MeshVertex>& vertices, const std::vector<Face>& faces,
                        uint32_t materialCount) {
  const uint32_t vertexCount = uint32_t(vertices.size());
  // Lists go up to the highest material the faces use, not the whole table: a file naming
  // thousands of materials would otherwise cost that many slots in every object.
  uint32_t used = 0;
  for (const Face& f : faces) {
    // Checked before any buffer is made: an index past the vertices would make the renderer read
    // outside the buffer.
    if (f.a >= vertexCount || f.b >= vertexCount || f.c >= vertexCount || f.material >= materialCount) return false;
    // Faces using materials 0 and 4 give five lists, with 1 to 3 left empty.
    if (uint32_t(f.material) + 1 > used) used = uint32_t(f.material) + 1;
  }
  std::vector<std::vector<uint16_t>> lists(used);
  for (const Face& f : faces) {
    std::vector<uint16_t>& list = lists[f.material];
    list.push_back(f.a);
    list.push_back(f.b);
    list.push_back(f.c);
  }

  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  if (!renderer->CreateVertexBuffer(kDrawFormat, vertexCount, nullptr, &m_vertices)) {
    m_vertices = nullptr;
    return false;
  }
  if (!renderer->CreateVertexBuffer(kShellFormat, vertexCount, nullptr, &m_shell)) {
    m_shell = nullptr;
    return false;
  }
  MeshVertex* draw = static_cast<MeshVertex*>(m_vertices->Lock());
  if (!draw) return false;
  float* shell = static_cast<float*>(m_shell->Lock());
  if (!shell) {
    // The first buffer is already locked, so it must be unlocked before giving up.
    m_vertices->Unlock();
    return false;
  }

  // Summed in double so that many vertices do not wear away the precision of the mean.
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (uint32_t i = 0; i < vertexCount; ++i) {
    draw[i] = vertices[i];
    sx += vertices[i].x;
    sy += vertices[i].y;
    sz += vertices[i].z;
  }
  // The centre is the mean of the vertices, so the sphere encloses them all but need not be the
  // smallest that does.
  const Vector3 centre(float(sx / vertexCount), float(sy / vertexCount), float(sz / vertexCount));
  float radius = 0.0f;
  for (uint32_t i = 0; i < vertexCount; ++i) {
    const MeshVertex& v = vertices[i];
    const Vector3 d(v.x - centre.x, v.y - centre.y, v.z - centre.z);
    const float length = d.Length();
    if (length > radius) radius = length;
    float* out = shell + size_t(i) * 3;
    // Each shell vertex moves 0.2 straight away from the centre, not along its normal: with the
    // centre at the origin, (2, 0, 0) becomes (2.2, 0, 0). A vertex at the centre has no direction
    // and stays put, which avoids dividing by zero.
    if (length > 0.000001f) {
      out[0] = v.x + 0.2f * d.x / length;
      out[1] = v.y + 0.2f * d.y / length;
      out[2] = v.z + 0.2f * d.z / length;
    } else {
      out[0] = v.x;
      out[1] = v.y;
      out[2] = v.z;
    }
  }
  m_sphere.Set(&centre, radius);
  m_vertices->Unlock();
  m_shell->Unlock();

  m_indices.assign(used, nullptr);
  for (uint32_t m = 0; m < used; ++m) {
    // An unused material keeps its null entry, which Draw takes as nothing to draw.
    if (lists[m].empty()) continue;
    if (!renderer->CreateIndexBuffer(uint32_t(lists[m].size()), lists[m].data(), &m_indices[m])) {
      m_indices[m] = nullptr;
      return false;
    }
  }
  return true;
}

// False means hidden, no renderer or a failed draw. A material this object does not use counts as
// success.
bool CMeshObject::Draw(uint32_t material, bool shell) {
  if (!m_visible) return false;
  if (material >= m_indices.size() || !m_indices[material]) return true;
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;
  // Shell vertex i belongs to drawing vertex i, so one index buffer serves both.
  return renderer->DrawIndexed(shell ? m_shell : m_vertices, m_indices[material]);
}

// Copies from this object into the destination, despite the name. The destination must be another
// object, since it is released first and would lose what is to be copied.
void CMeshObject::CopyFrom(CMeshObject* destination) const {
  destination->Release();
  destination->m_name = m_name;
  destination->m_sphere = m_sphere;
  destination->m_visible = m_visible;
  destination->m_vertices = m_vertices;
  destination->m_shell = m_shell;
  if (m_vertices) m_vertices->AddRef();
  if (m_shell) m_shell->AddRef();
  destination->m_indices = m_indices;
  // The vector copy duplicated bare pointers, so each buffer needs a reference for its second
  // holder.
  for (IIndexBuffer* indices : m_indices)
    if (indices) indices->AddRef();
}

// Gives back the buffers and clears the pointers, so a second call does no harm. The object itself
// has no count and is not freed.
void CMeshObject::Release() {
  if (m_vertices) m_vertices->Release();
  if (m_shell) m_shell->Release();
  m_vertices = nullptr;
  m_shell = nullptr;
  for (IIndexBuffer* indices : m_indices)
    if (indices) indices->Release();
  m_indices.clear();
  m_name.clear();
}
