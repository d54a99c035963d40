/*
 * Draws the mouse cursor as two textured triangles given directly in screen pixels. Create makes
 * the vertex buffer without contents, SetPosition fills it for a point, and Draw submits it, so a
 * position must be set before the first Draw. Without a buffer, SetPosition and Draw do nothing.
 */
#include "V9GUI/GUICursor.h"

#include <cstdint>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/ITexture.h"
#include "Graphics/IVertexBuffer.h"
#include "V9GUI/BaseGame.h"
#include "V9GUI/GUIItem.h"

namespace {

// Position, 1/w, diffuse colour, one texture-coordinate set: pre-transformed screen pixels.
constexpr VertexFormat kCursorFormat = VERTEX_POSITION | VERTEX_TRANSFORMED | VERTEX_DIFFUSE | VERTEX_TEX1;
constexpr uint32_t kCursorVertices = 6;
constexpr uint32_t kDefaultImageSize = 32;

struct CursorVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

}  // namespace

GUICursor* GUICursor::GetInstance() {
  // The result of new is not kept here: GetExisting must find the object once it is constructed.
  if (!GetExisting()) new GUICursor;
  return GetExisting();
}

GUICursor::~GUICursor() {
  if (m_vertices) m_vertices->Release();
  if (m_material) m_material->Release();
}

void GUICursor::Create(IMaterial* material) {
  SetMaterial(material);
  if (m_vertices) m_vertices->Release();
  // Nulled first, so a failed creation leaves no pointer to the released buffer.
  m_vertices = nullptr;
  IVertexBuffer* vertices = nullptr;
  if (GetRenderer()->CreateVertexBuffer(kCursorFormat, kCursorVertices, nullptr, &vertices)) m_vertices = vertices;
  m_visible = true;
}

// Takes over the caller's reference: none is added here, and the next SetMaterial or the
// destructor releases it.
void GUICursor::SetMaterial(IMaterial* material) {
  if (m_material) m_material->Release();
  m_material = material;
}

void GUICursor::SetPosition(float x, float y) {
  if (!m_vertices) return;
  uint32_t w = kDefaultImageSize, h = kDefaultImageSize;
  if (ITexture* texture = m_material ? m_material->GetTexture(0) : nullptr) texture->GetSize(&w, &h);
  uint32_t screenWidth = 0, screenHeight = 0;
  CBaseGame::QueryScreenSize(&screenWidth, &screenHeight);
  // Keeps the image's share of the reference screen: 32 pixels at a reference width of 800 become
  // 64 on a screen 1600 wide.
  const float W = float(TruncateToPixels(float(w) / m_referenceWidth * float(screenWidth)));
  const float H = float(TruncateToPixels(float(h) / m_referenceHeight * float(screenHeight)));

  auto* v = static_cast<CursorVertex*>(m_vertices->Lock());
  if (!v) return;
  const uint32_t white = 0xFFFFFFFF;
  v[0] = {x, y, 0, 1, white, 0, 0};
  v[1] = {x + W, y, 0, 1, white, 1, 0};
  v[2] = {x, y + H, 0, 1, white, 0, 1};
  v[3] = {x, y + H, 0, 1, white, 0, 1};
  v[4] = {x + W, y, 0, 1, white, 1, 0};
  v[5] = {x + W, y + H, 0, 1, white, 1, 1};
  m_vertices->Unlock();
}

void GUICursor::Draw() {
  if (!m_visible || !m_vertices) return;
  IGraphicsRenderer* renderer = GetRenderer();
  renderer->SetMaterial(m_material);
  renderer->DrawIndexed(m_vertices, nullptr);
}
