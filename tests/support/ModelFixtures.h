// Small model, animation and font files written by the tests, and a started recording renderer
// in a temporary working folder with the model cache and texture cache emptied around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/CMesh.h"
#include "Graphics/CMeshManager.h"
#include "Graphics/CMeshObject.h"
#include "Graphics/IVertexBuffer.h"
#include "Graphics/TextureCache.h"
#include "support/ObjectsTestSupport.h"
#include "support/RendererTestSupport.h"
#include "support/TestSupport.h"

namespace fixture {

// One corner of a model, which Binary and Text each write in their own form. The binary form cuts
// the colour down to a whole byte, so 0.5 becomes 127, while the text form prints 0.5 as it is.
struct Vertex {
  float x, y, z, nx, ny, nz;
  float r, g, b;  // 0..1; the binary form stores bytes of r * 255
  float u, v;
};

// a, b and c index the vertices of the same object. The binary form keeps 16 bits of each number.
struct Face {
  int a, b, c, material;
};

struct Object {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<Face> faces;
};

// A rotation quaternion, then a translation. The defaults are the identity, so a test sets only
// what should move.
struct Keyframe {
  float qx = 0, qy = 0, qz = 0, qw = 1, tx = 0, ty = 0, tz = 0;
};

// The source that the writers below turn into file bytes. Nothing checks that its parts agree: a
// face may name a material beyond textures, and keyframes may cover a different number of objects.
struct Model {
  std::vector<Object> objects;
  std::vector<std::string> textures;
  // keyframes[object][frame]
  std::vector<std::vector<Keyframe>> keyframes;
  // Written by Binary only; the text form has no place for it.
  float sphere[4] = {0, 0, 0, 1};
  // Taken from the first object alone, so every object needs the same number of frames, or the
  // count in a file will not match the keyframes that follow it.
  size_t FrameCount() const { return keyframes.empty() ? 0 : keyframes[0].size(); }
};

// A triangle around (cx, cy, cz) with its faces of the given material.
inline Object Triangle(const std::string& name, float cx = 0, float cy = 0, float cz = 0, int material = 0) {
  Object o;
  o.name = name;
  o.vertices = {{cx - 1, cy, cz, 0, 1, 0, 1, 1, 1, 0, 0},
                {cx, cy + 1, cz, 0, 1, 0, 1, 1, 1, 0.5f, 1},
                {cx + 1, cy, cz, 0, 1, 0, 1, 1, 1, 1, 0}};
  o.faces = {{0, 1, 2, material}};
  return o;
}

// The triangle uses material 0, which is the one texture added here.
inline Model OneTriangle(const std::string& texture = "MATERIAL_NOTEXTUREFILE") {
  Model m;
  m.objects.push_back(Triangle("body"));
  m.textures.push_back(texture);
  return m;
}

// Builds a file image in memory, low byte first whatever the host's byte order. There is no
// padding between values.
class Bytes {
 public:
  void U8(uint8_t v) { data.push_back(char(v)); }
  // Keeps the low 16 bits, so a count of 65536 is written as 0. For example, 0x1234 gives the
  // bytes 34 12.
  void U16(uint32_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  void F32(float f) {
    uint32_t bits;
    // Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000, written as 00
    // 00 80 3F.
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  // The terminating zero is the only mark of the string's end, as no length is written.
  void Text(const std::string& s) { data += s; data.push_back('\0'); }
  std::string data;
};

// All frames of one object come before the first frame of the next. Each keyframe takes 28 bytes,
// rotation first.
inline void Keyframes(Bytes& out, const Model& m) {
  for (const auto& object : m.keyframes)
    for (const Keyframe& k : object) {
      for (float f : {k.qx, k.qy, k.qz, k.qw, k.tx, k.ty, k.tz}) out.F32(f);
    }
}

// Writes 6 bytes of counts, the 16-byte sphere, the objects, the keyframes if there are any, and
// the texture names last. A vertex takes 35 bytes and a face 8, so OneTriangle() with its default
// texture comes to 171 bytes: 22 + 5 for the name + 8 for the counts + 105 + 8 + 23.
inline std::string Binary(const Model& m) {
  Bytes out;
  out.U16(uint32_t(m.objects.size()));
  out.U16(uint32_t(m.textures.size()));
  out.U16(uint32_t(m.FrameCount()));
  for (float f : m.sphere) out.F32(f);
  for (const Object& o : m.objects) {
    out.Text(o.name);
    out.U32(uint32_t(o.vertices.size()));
    out.U32(uint32_t(o.faces.size()));
    for (const Vertex& v : o.vertices) {
      for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz}) out.F32(f);
      out.U8(uint8_t(v.r * 255));
      out.U8(uint8_t(v.g * 255));
      out.U8(uint8_t(v.b * 255));
      out.F32(v.u);
      out.F32(v.v);
    }
    for (const Face& f : o.faces) {
      out.U16(uint32_t(f.a));
      out.U16(uint32_t(f.b));
      out.U16(uint32_t(f.c));
      out.U16(uint32_t(f.material));
    }
  }
  if (m.FrameCount()) Keyframes(out, m);
  for (const std::string& t : m.textures) out.Text(t);
  return out.data;
}

// header: "X3DMESH" for a model without keyframes; eol "\n" or "\r\n".
inline std::string Text(const Model& m, const std::string& header, const std::string& eol = "\n") {
  // The stream prints floats with six significant digits, so a value such as 1.2345678 is rounded
  // to 1.23457 in the file.
  std::ostringstream out;
  out << header << eol << m.objects.size() << " " << m.textures.size() << " " << m.FrameCount() << eol;
  for (const Object& o : m.objects) {
    out << o.name << eol << o.vertices.size() << " " << o.faces.size() << eol;
    for (const Vertex& v : o.vertices)
      out << v.x << " " << v.y << " " << v.z << " " << v.nx << " " << v.ny << " " << v.nz << " " << v.r << " " << v.g
          << " " << v.b << " " << v.u << " " << v.v << eol;
    for (const Face& f : o.faces) out << f.a << " " << f.b << " " << f.c << " " << f.material << " 0 0 0" << eol;
  }
  // With the header "X3DMESH" the keyframe rows are left out, yet the frame count on the second
  // line is still the model's. A model with keyframes therefore needs another header for the two
  // to agree.
  if (header != "X3DMESH" && m.FrameCount()) {
    for (const auto& object : m.keyframes)
      for (const Keyframe& k : object)
        out << k.qx << " " << k.qy << " " << k.qz << " " << k.qw << " " << k.tx << " " << k.ty << " " << k.tz << eol;
  }
  out << "MATERIALS" << eol;
  for (const std::string& t : m.textures) out << "1 1 1 1 1 1 1 1 1 1 1 1 0" << eol << t << eol;
  return out.str();
}

// The object count comes from keyframes, so a Model holding nothing else will do. The material
// count is the caller's, which lets a test match or contradict the mesh. Two objects of three
// frames make 6 + 6 * 28 = 174 bytes.
inline std::string BinaryAnimation(const Model& m, size_t materials) {
  Bytes out;
  out.U16(uint32_t(m.keyframes.size()));
  out.U16(uint32_t(materials));
  out.U16(uint32_t(m.FrameCount()));
  Keyframes(out, m);
  return out.data;
}

// The same content as BinaryAnimation, one keyframe to a line, with the counts on the line after
// the header.
inline std::string TextAnimation(const Model& m, size_t materials, const std::string& eol = "\n") {
  std::ostringstream out;
  out << "X3DANIMESHANIQUATONLY" << eol << m.keyframes.size() << " " << materials << " " << m.FrameCount() << eol;
  for (const auto& object : m.keyframes)
    for (const Keyframe& k : object)
      out << k.qx << " " << k.qy << " " << k.qz << " " << k.qw << " " << k.tx << " " << k.ty << " " << k.tz << eol;
  return out.str();
}

// Frames of every object translated by (frame * step, 0, 0).
inline std::vector<std::vector<Keyframe>> Sliding(size_t objects, size_t frames, float step = 1.0f) {
  std::vector<std::vector<Keyframe>> out(objects, std::vector<Keyframe>(frames));
  // Rotations stay the identity. Sliding(1, 3, 0.5f) gives x translations of 0, 0.5 and 1.
  for (auto& object : out)
    for (size_t f = 0; f < frames; ++f) object[f].tx = float(f) * step;
  return out;
}

}  // namespace fixture

// A recording renderer started in a temporary folder that holds Models, Textures and Fonts.
class ModelTest : public testing::Test {
 protected:
  explicit ModelTest(const DisplaySettings& settings = WindowedSettings())
      : m_renderer(D3D8RecordingConfig(), settings) {
    // The cache is emptied before counting, so textures left from earlier do not enter the
    // baseline. The renderer has already started by now, so its own objects do.
    ReleaseAllTextures();
    m_baseline = D3D8LiveObjectCount();
  }
  ~ModelTest() override {
    // This body runs before m_renderer is destroyed, so meshes and textures are given back while
    // the device still exists.
    delete CMeshManager::GetInstance();
    ReleaseAllTextures();
  }

  // Returns the relative name, ready to pass to a loader, as the run folder is the working
  // directory.
  std::string Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteFile(m_renderer.Path(name), bytes);
    return name;
  }
  void Texture(const std::string& name, uint32_t colour = 0xFF8040C0) {
    std::filesystem::create_directories(m_renderer.Path("Textures"));
    // The bytes are a BMP whatever extension the name has.
    WriteBmp(m_renderer.Path("Textures/" + name), 2, 2, std::vector<uint32_t>(4, colour));
  }
  CMesh* LoadOwn(const std::string& file) {
    IMesh* mesh = nullptr;
    // Returns null both when loading fails and when the mesh is not a CMesh.
    if (!CMeshManager::GetInstance()->LoadMesh(file.c_str(), &mesh, false)) return nullptr;
    return dynamic_cast<CMesh*>(mesh);
  }
  // Direct3D objects made since the test began (buffers, textures) that are still alive, not
  // counting those the device keeps bound from the last draw.
  int Live() const {
    IDirect3DDevice8* device = m_renderer.Device();
    // A device holds references to what is bound, which would keep released buffers and textures
    // in the count. Unbinding them changes device state although the method is const, so a test
    // that goes on drawing must bind them again.
    device->SetStreamSource(0, nullptr, 0);
    device->SetIndices(nullptr, 0);
    for (DWORD stage = 0; stage < 2; ++stage) device->SetTexture(stage, nullptr);
    return D3D8LiveObjectCount() - m_baseline;
  }
  IGraphicsRenderer* Renderer() const { return m_renderer.renderer; }
  // Covers the draws since the journal was last cleared, which StartedRenderer does once it has
  // started.
  std::vector<std::string> Draws() const { return D3D8JournalMatching("DrawIndexedPrimitive("); }

  StartedRenderer m_renderer;
  int m_baseline = 0;
};

// The vertices of a model object's drawing buffer.
inline std::vector<MeshVertex> VerticesOf(const CMeshObject* object) {
  IVertexBuffer* buffer = object->GetVertexBuffer();
  const MeshVertex* data = static_cast<const MeshVertex*>(buffer->Lock());
  // Copied while the buffer is locked, since the pointer must not be used after Unlock. GetCount
  // is in vertices, matching the pointer's step.
  std::vector<MeshVertex> out(data, data + buffer->GetCount());
  buffer->Unlock();
  return out;
}

// Like VerticesOf, but the shell buffer is read as bare positions, one Vector3 each.
inline std::vector<Vector3> ShellOf(const CMeshObject* object) {
  IVertexBuffer* buffer = object->GetShellBuffer();
  const Vector3* data = static_cast<const Vector3*>(buffer->Lock());
  std::vector<Vector3> out(data, data + buffer->GetCount());
  buffer->Unlock();
  return out;
}
