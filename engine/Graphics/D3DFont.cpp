/*
 * Turns text into textured screen-space quads, one per byte, through the shared renderer. Load
 * must succeed first: it gathers a vertex buffer, a material with the glyph texture and the table
 * of widths and texture coordinates, then works out one scale from the screen height. DrawText and
 * DrawTextClipped both go through Draw, which fills the vertex buffer and flushes it in batches.
 * Drawing and measuring share Advance, so a measured width equals the distance the pen moves. With
 * nothing loaded, drawing does nothing and still returns true.
 */
#include "Graphics/D3DFont.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "Graphics/IVertexBuffer.h"
#include "core/CError.h"
#include "win32/debug.h"
#include "win32/paths.h"

namespace {

// The field order is the layout the device reads; rhw marks the points as already transformed, so
// x and y are screen pixels.
struct FontVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(FontVertex) == 28, "VertexFormat 0x1029");

constexpr uint32_t kBatchVertices = D3DFont::kBatchGlyphs * 6;

uint32_t ScreenHeight(IGraphicsRenderer* renderer) {
  DisplaySettings settings;
  renderer->GetDisplaySettings(&settings);
  return settings.height;
}

}  // namespace

D3DFont::D3DFont() {
  std::memset(m_name, 0, sizeof m_name);
  std::memset(&m_table, 0, sizeof m_table);
}

D3DFont::~D3DFont() { ReleaseResources(); }

// Both pointers end up null, so the destructor can call this again after a failed load has already
// done so.
void D3DFont::ReleaseResources() {
  if (m_material) m_material->Release();
  if (m_vertices) m_vertices->Release();
  m_material = nullptr;
  m_vertices = nullptr;
}

bool D3DFont::Load(const char* name, float size, int32_t) {
  // Loading again starts from nothing, so the first load's buffer and material are not kept.
  ReleaseResources();
  // 79 characters and the terminator fill m_name exactly.
  if (!name || std::strlen(name) > kMaxName) return false;
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return false;

  if (!renderer->CreateVertexBuffer(kVertexFormat, kBatchVertices, nullptr, &m_vertices)) {
    m_vertices = nullptr;
    return false;
  }
  m_size = size;
  std::snprintf(m_name, sizeof m_name, "%s", name);

  const std::string base = std::string("Fonts\\") + name;
  ITexture* texture = nullptr;
  // The error arrives as a pointer that the catcher must delete; a failed texture load then ends
  // as an ordinary false.
  try {
    if (!renderer->LoadTexture((base + ".TGA").c_str(), &texture, false, Color(0xFFFFFFFF))) texture = nullptr;
  } catch (CError* error) {
    OutputDebugStringA(error->Text().c_str());
    delete error;
    texture = nullptr;
  }
  // The height is a divisor of the scale below, so zero counts as a failed load.
  if (!texture || !texture->GetSize(&m_textureWidth, &m_textureHeight) || m_textureHeight == 0) {
    if (texture) texture->Release();
    ReleaseResources();
    return false;
  }
  if (!renderer->CreateMaterial(&m_material, nullptr) || !m_material) {
    m_material = nullptr;
    texture->Release();
    ReleaseResources();
    return false;
  }
  m_material->SetTexture(0, texture);
  texture->Release();

  FILE* file = FileOpen((base + ".V9F").c_str(), "rb");
  // The table is read straight into the struct: a shorter file fails, and extra bytes at the end
  // are ignored.
  const bool read = file && std::fread(&m_table, 1, sizeof m_table, file) == sizeof m_table;
  if (file) std::fclose(file);
  // A cell of no height would make every scale infinite.
  if (!read || !(m_table.cellHeight > 0.0f) || !std::isfinite(m_table.cellHeight)) {
    std::memset(&m_table, 0, sizeof m_table);
    ReleaseResources();
    return false;
  }
  // With a screen 600 high, size 0.05, a texture 256 high and a cell height of 0.125, this is 30 /
  // 32 = 0.9375.
  m_scale = (float(ScreenHeight(renderer)) * m_size) / (float(m_textureHeight) * m_table.cellHeight);
  // A cell too small for a float scale would make the line height infinite.
  if (!std::isfinite(m_scale)) {
    std::memset(&m_table, 0, sizeof m_table);
    m_scale = 0.0f;
    ReleaseResources();
    return false;
  }
  return true;
}

int D3DFont::Advance(unsigned char c) const {
  // Widths are fractions of the texture width: 0.0625 * 256 * 0.9375 gives 15 pixels. The part of
  // a pixel is cut for each glyph, not once on the total.
  const float advance = m_table.widths[c] * float(m_textureWidth) * m_scale;
  // A table entry no glyph could have (NaN, or wider than any screen) advances nothing.
  if (!(advance > -65536.0f && advance < 65536.0f)) return 0;
  return int(advance);
}

int D3DFont::GetHeight() { return int(float(m_textureHeight) * m_table.cellHeight * m_scale); }

bool D3DFont::MeasureText(const char* text, int* width, int* height) {
  if (width) {
    int total = 0;
    for (const char* p = text ? text : ""; *p; ++p) total += Advance(static_cast<unsigned char>(*p));
    *width = total;
  }
  if (height) *height = GetHeight();
  return true;
}

bool D3DFont::DrawText(int x, int y, float z, Color colour, const char* text, int32_t) {
  return Draw(x, y, z, nullptr, colour, text);
}

bool D3DFont::DrawTextClipped(int x, int y, float z, const int clip[4], Color colour, const char* text, int32_t) {
  return Draw(x, y, z, clip, colour, text);
}

bool D3DFont::Draw(int x, int y, float z, const int* clip, Color colour, const char* text) {
  if (!m_vertices || !m_material || !text) return true;
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return true;
  renderer->SetMaterial(m_material);
  const int h = int(float(ScreenHeight(renderer)) * m_size);

  FontVertex* vertex = static_cast<FontVertex*>(m_vertices->Lock());
  if (!vertex) return true;
  uint32_t glyphs = 0;
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const int a = Advance(c);
    const int left = x, right = x + a, top = y, bottom = y + h;
    bool shown = true;
    if (clip) {
      auto inside = [clip](int px, int py) {
        return clip[0] <= px && px <= clip[2] && clip[1] <= py && py <= clip[3];
      };
      // One corner inside, edges included, is enough to draw the whole glyph: with a clip from 0
      // to 100 across, a glyph from 95 to 105 keeps all ten pixels.
      shown = inside(left, top) || inside(right, top) || inside(left, bottom) || inside(right, bottom);
    }
    // The pen moves for clipped glyphs too, so the rest of the text keeps its place.
    x += a;
    if (!shown) continue;

    const float* uv = m_table.coords[c];
    const FontVertex tl = {float(left), float(top), z, 1.0f, colour.argb, uv[0], uv[1]};
    const FontVertex tr = {float(right), float(top), z, 1.0f, colour.argb, uv[2], uv[3]};
    const FontVertex bl = {float(left), float(bottom), z, 1.0f, colour.argb, uv[4], uv[5]};
    const FontVertex br = {float(right), float(bottom), z, 1.0f, colour.argb, uv[6], uv[7]};
    *vertex++ = tl;
    *vertex++ = tr;
    *vertex++ = bl;
    *vertex++ = bl;
    *vertex++ = tr;
    *vertex++ = br;
    // A full batch is 64 glyphs, 384 vertices and 128 triangles. It is unlocked before the draw,
    // then the same buffer is locked again and filled from its start.
    if (++glyphs == kBatchGlyphs) {
      m_vertices->Unlock();
      renderer->DrawPrimitive(m_vertices, kBatchGlyphs * 2, PRIMITIVE_TRIANGLELIST);
      glyphs = 0;
      vertex = static_cast<FontVertex*>(m_vertices->Lock());
      if (!vertex) return true;
    }
  }
  // After a text of exactly 64 glyphs only an empty lock is left to close here, and nothing more
  // is drawn.
  m_vertices->Unlock();
  if (glyphs > 0) renderer->DrawPrimitive(m_vertices, glyphs * 2, PRIMITIVE_TRIANGLELIST);
  return true;
}
