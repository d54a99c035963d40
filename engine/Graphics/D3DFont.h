// The bitmap font on the renderer: glyph texture "Fonts\<name>.TGA", table "Fonts\<name>.V9F".
#pragma once

#include <cstdint>

#include "Graphics/IV9Font.h"
#include "Graphics/V9FFont.h"
#include "core/RefCounted.h"

class IMaterial;
class IVertexBuffer;

// A reference-counted font: Load fills the members, and drawing and measuring only read them. It
// owns one reference to its material and one to its vertex buffer, both given back by
// ReleaseResources.
class D3DFont : public IV9Font, public RefCounted {
 public:
  static constexpr uint32_t kVertexFormat = 0x1029;  // x, y, z, rhw, diffuse, u, v
  // Glyphs per draw call; at six vertices each the buffer holds 384.
  static constexpr uint32_t kBatchGlyphs = 64;
  // One less than the size of m_name, which leaves room for the terminator.
  static constexpr uint32_t kMaxName = 79;

  D3DFont();
  ~D3DFont() override;

  bool Load(const char* name, float size, int32_t unused) override;
  bool DrawText(int x, int y, float z, Color colour, const char* text, int32_t unused) override;
  bool DrawTextClipped(int x, int y, float z, const int clip[4], Color colour, const char* text,
                       int32_t unused) override;
  bool MeasureText(const char* text, int* width, int* height) override;
  int GetHeight() override;
  bool Update() override { return true; }

  int32_t GetRefCount() override { return RefCounted::GetRefCount(); }
  int32_t AddRef() override { return RefCounted::AddRef(); }
  int32_t Release() override { return RefCounted::Release(); }

  const char* GetName() const { return m_name; }
  float GetScale() const { return m_scale; }
  IMaterial* GetMaterial() const { return m_material; }
  IVertexBuffer* GetVertexBuffer() const { return m_vertices; }

 private:
  void ReleaseResources();
  // Advance of byte c in whole pixels, as drawing and measuring both count it.
  int Advance(unsigned char c) const;
  bool Draw(int x, int y, float z, const int* clip, Color colour, const char* text);

  char m_name[80];
  float m_size = 0.0f;
  IMaterial* m_material = nullptr;
  // Filled with the raw bytes of the file, so the layout of V9FFont must match the file's.
  V9FFont m_table;
  IVertexBuffer* m_vertices = nullptr;
  uint32_t m_textureWidth = 0;
  uint32_t m_textureHeight = 0;
  // From texture pixels to screen pixels, worked out in Load from the screen height at that
  // moment.
  float m_scale = 0.0f;
};
