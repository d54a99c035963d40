/*
 * Serialises a finished Model in one of two layouts. Both writers follow the same path: open a
 * File, put the object and texture counts first so that a reader knows how much follows, stream
 * the objects, then list the textures, and return what Close reports. The small helpers fix the
 * binary byte order by shifting, so the output does not depend on the host's endianness.
 */
#include "models/ModelWriter.h"

#include <cstdio>
#include <cstring>

namespace models {

namespace {

// Owns the handle, so an early return or an exception still closes it. Copying is deleted because
// two owners would close the same handle twice.
class File {
 public:
  File(const std::string& path, const char* mode) : m_file(std::fopen(path.c_str(), mode)) {}
  ~File() {
    if (m_file) std::fclose(m_file);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* get() const { return m_file; }
  // The stream's error flag is sticky, so the writers leave single writes unchecked and ask once
  // here. The result of fclose counts too, since the last buffered bytes may only reach the disk
  // then. Clearing m_file keeps the destructor from closing again.
  bool Close() {
    const bool ok = m_file && !std::ferror(m_file) && std::fclose(m_file) == 0;
    m_file = nullptr;
    return ok;
  }

 private:
  std::FILE* m_file;
};

void U8(std::FILE* f, unsigned v) { std::fputc(int(v & 0xFF), f); }
// Low byte first; bits above the sixteenth are dropped.
void U16(std::FILE* f, unsigned v) {
  U8(f, v);
  U8(f, v >> 8);
}
void U32(std::FILE* f, uint32_t v) {
  U16(f, v & 0xFFFF);
  U16(f, v >> 16);
}
// Copies the bit pattern rather than converting the value: 1.0f is 0x3F800000 and goes out as 00
// 00 80 3F.
void F32(std::FILE* f, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  U32(f, bits);
}
// The extra byte is the terminating zero, which marks the end since no length is written.
void Text(std::FILE* f, const std::string& s) { std::fwrite(s.c_str(), 1, s.size() + 1, f); }
// Clamps to 0..1 and rounds to nearest: 0.82 gives 209.1 + 0.5, cut to 209.
unsigned Byte(float c) { return c <= 0 ? 0 : (c >= 1 ? 255 : unsigned(c * 255 + 0.5f)); }

}  // namespace

bool WriteBinary(const Model& model, const std::string& path) {
  File file(path, "wb");
  std::FILE* f = file.get();
  if (!f) return false;
  Vec centre;
  float radius;
  model.Sphere(&centre, &radius);
  U16(f, unsigned(model.objects.size()));
  U16(f, unsigned(model.textures.size()));
  U16(f, 0);  // no keyframes
  F32(f, centre.x);
  F32(f, centre.y);
  F32(f, centre.z);
  F32(f, radius);
  for (const Object& o : model.objects) {
    Text(f, o.name);
    U32(f, uint32_t(o.vertices.size()));
    U32(f, uint32_t(o.triangles.size()));
    // A vertex takes 35 bytes without padding: six floats, three colour bytes, two floats.
    for (const Vertex& v : o.vertices) {
      F32(f, v.position.x);
      F32(f, v.position.y);
      F32(f, v.position.z);
      // The binary form keeps normals mirrored in x and z; the reader turns them back.
      F32(f, -v.normal.x);
      F32(f, v.normal.y);
      F32(f, -v.normal.z);
      U8(f, Byte(v.r));
      U8(f, Byte(v.g));
      U8(f, Byte(v.b));
      F32(f, v.u);
      F32(f, v.v);
    }
    for (const Triangle& t : o.triangles) {
      U16(f, t.a);
      U16(f, t.b);
      U16(f, t.c);
      U16(f, t.material);
    }
  }
  for (const std::string& t : model.textures) Text(f, t);
  return file.Close();
}

bool WriteText(const Model& model, const std::string& path) {
  // Binary mode here too, so that the explicit \r\n is not expanded again on Windows.
  File file(path, "wb");
  std::FILE* f = file.get();
  if (!f) return false;
  std::fprintf(f, "X3DMESH\r\n%zu %zu 0\r\n", model.objects.size(), model.textures.size());
  for (const Object& o : model.objects) {
    std::fprintf(f, "%s\r\n%zu %zu\r\n", o.name.c_str(), o.vertices.size(), o.triangles.size());
    // Unlike the binary form, normals go out unmirrored and colours as plain numbers.
    for (const Vertex& v : o.vertices)
      std::fprintf(f, "%.6g %.6g %.6g %.6g %.6g %.6g %.4g %.4g %.4g %.6g %.6g\r\n", v.position.x, v.position.y,
                   v.position.z, v.normal.x, v.normal.y, v.normal.z, v.r, v.g, v.b, v.u, v.v);
    for (const Triangle& t : o.triangles) std::fprintf(f, "%u %u %u %u 0 0 0\r\n", t.a, t.b, t.c, t.material);
  }
  std::fprintf(f, "MATERIALS\r\n");
  for (const std::string& t : model.textures) {
    // Diffuse, ambient and specular colours and the power: read and ignored by the engine.
    std::fprintf(f, "1 1 1 1 1 1 1 1 0 0 0 1 0\r\n%s\r\n", t.c_str());
  }
  return file.Close();
}

}  // namespace models
