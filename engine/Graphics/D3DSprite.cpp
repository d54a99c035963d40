/*
 * Draws a textured rectangle in screen coordinates by rewriting a small vertex buffer at each
 * draw. Load gets a texture, wraps it in a new material and passes that to SetMaterial, which
 * takes the size from the texture and creates the buffer on first use. Draw then works out four
 * corners from position, origin, size and angle, expands them into two triangles and hands them to
 * the renderer. The setters only store values, so a change shows at the next Draw.
 */
#include "Graphics/D3DSprite.h"

#include <cmath>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "Graphics/IVertexBuffer.h"

namespace {

// Pre-transformed, coloured, one texture set.
struct SpriteVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
// Four floats take 16 bytes, the colour 4 and the texture pair 8, which makes 28; padding or a new
// field would shift what the device reads.
static_assert(sizeof(SpriteVertex) == 28, "the layout of vertex format 0x1029");

}  // namespace

D3DSprite::D3DSprite(IDirect3DDevice8* device) : m_device(device) {}

D3DSprite::~D3DSprite() {
  if (m_vertices) m_vertices->Release();
  if (m_texture) m_texture->Release();
  if (m_material) m_material->Release();
}

bool D3DSprite::Load(const char* file, uint32_t colourKey) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (m_texture) {  // a second load must not leak the first texture
    m_texture->Release();
    m_texture = nullptr;
  }
  // Any non-zero key merely switches keying on; its value is not passed along, and the colour is a
  // default Color.
  if (!renderer->LoadTexture(file, &m_texture, colourKey != 0, Color())) return false;
  IMaterial* material = nullptr;
  if (!renderer->CreateMaterial(&material, nullptr)) return false;
  material->SetTexture(0, m_texture);
  if (!SetMaterial(material)) {
    material->Release();  // not taken over
    return false;
  }
  return true;
}

// On success the sprite takes over the caller's reference without an AddRef; on false the caller
// still owns it. The size is reset from texture 0, or to zero if there is none, so call SetSize
// afterwards to override it.
bool D3DSprite::SetMaterial(IMaterial* material) {
  if (!material) return false;
  m_width = 0.0f;
  m_height = 0.0f;
  if (ITexture* texture = material->GetTexture(0)) {
    uint32_t width = 0, height = 0;
    if (texture->GetSize(&width, &height)) {
      m_width = float(width);
      m_height = float(height);
    }
  }
  // The buffer comes first: a sprite that fails here has not taken the caller's reference, so
  // deleting it gives back nothing it does not own.
  if (!m_vertices && !GetRenderer()->CreateVertexBuffer(VERTEX_FORMAT, 6, nullptr, &m_vertices)) {
    m_vertices = nullptr;
    return false;
  }
  // Setting the same material again must not release it, as the sprite would then keep a pointer
  // it no longer owns.
  if (m_material != material) {
    if (m_material) m_material->Release();
    m_material = material;
  }
  return true;
}

void D3DSprite::Draw() {
  if (!m_vertices) return;
  SpriteVertex* v = static_cast<SpriteVertex*>(m_vertices->Lock());
  if (!v) return;

  float corners[4][2];  // top-left, top-right, bottom-left, bottom-right
  // For example, x 100, origin 0 and width 64 give a left edge of 99.5 and a right edge of 163.5.
  if (m_angle == 0.0f) {
    // The half-pixel shift puts texel centres on pixel centres.
    float left = m_position.x - m_originX - 0.5f;
    float top = m_position.y - m_originY - 0.5f;
    float xs[4] = {left, left + m_width, left, left + m_width};
    float ys[4] = {top, top, top + m_height, top + m_height};
    for (int i = 0; i < 4; ++i) {
      corners[i][0] = xs[i];
      corners[i][1] = ys[i];
    }
  } else {
    // Each corner is taken relative to the origin, turned, then moved to the position, so the
    // origin is the pivot. As y grows downwards, a positive angle in radians turns clockwise: with
    // origin 0, a quarter turn takes the top-right corner of a 64-wide sprite from (64, 0) to (0,
    // 64).
    float c = std::cos(m_angle), s = std::sin(m_angle);
    float dx[4] = {-m_originX, m_width - m_originX, -m_originX, m_width - m_originX};
    float dy[4] = {-m_originY, -m_originY, m_height - m_originY, m_height - m_originY};
    for (int i = 0; i < 4; ++i) {
      corners[i][0] = m_position.x + (c * dx[i] - s * dy[i]);
      corners[i][1] = m_position.y + (s * dx[i] + c * dy[i]);
    }
  }

  // The triangles share the diagonal from top-right to bottom-left, and both wind clockwise on
  // screen, so culling treats them alike.
  static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) {
    int corner = kOrder[i];
    v[i] = SpriteVertex{corners[corner][0], corners[corner][1], m_position.z, 1.0f, 0xFFFFFFFFu,
                        m_texCoords[corner * 2], m_texCoords[corner * 2 + 1]};
  }
  // Unlock has to come before the draw, since the device must not read a buffer that is still
  // locked.
  m_vertices->Unlock();

  IGraphicsRenderer* renderer = GetRenderer();
  renderer->SetMaterial(m_material);
  renderer->DrawIndexed(m_vertices, nullptr);
}

void D3DSprite::SetPosition(const Vector3& position) { m_position = position; }

Vector3* D3DSprite::GetPosition(Vector3* out) {
  *out = m_position;
  return out;
}

void D3DSprite::GetSize(float* width, float* height) {
  *width = m_width;
  *height = m_height;
}

void D3DSprite::SetSize(float width, float height) {
  m_width = width;
  m_height = height;
}

void D3DSprite::SetRotation(float originX, float originY, float angle) {
  // Each argument counts only when above zero; otherwise the stored value stays. SetRotation(0, 0,
  // 1.5f) changes the angle and keeps the origin.
  if (originX > 0.0f) m_originX = originX;
  if (originY > 0.0f) m_originY = originY;
  if (angle > 0.0f) m_angle = angle;
}

void D3DSprite::GetRotation(float* originX, float* originY, float* angle) {
  *originX = m_originX;
  *originY = m_originY;
  *angle = m_angle;
}

void D3DSprite::SetTexCoords(const float* texCoords) {
  for (int i = 0; i < 8; ++i) m_texCoords[i] = texCoords[i];
}
