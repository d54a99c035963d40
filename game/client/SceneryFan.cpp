/*
 * Builds and draws textured triangle fans. CreateFan fills a vertex buffer, asking the caller's
 * rim function for each rim position, CreateFanMaterial puts a texture on a material, and DrawFans
 * draws the buffers with it. Buffers and materials are returned as plain pointers that the caller
 * releases.
 */
#include "client/SceneryFan.h"

#include <cmath>

#include "Graphics/IGraphicsRenderer.h"
#include "Graphics/IMaterial.h"
#include "Graphics/IVertexBuffer.h"

namespace scenery {

namespace {
// The rim starts just off the axes.
constexpr float kAngleOffset = 0.01f;
}  // namespace

IVertexBuffer* CreateFan(uint32_t segments, const Vector3& centre, Color centreColour, Color rimColour,
                         const std::function<Vector3(float angle)>& rim) {
  IGraphicsRenderer* renderer = GetRenderer();
  IVertexBuffer* buffer = nullptr;
  const uint32_t count = FanVertexCount(segments);
  if (!renderer || !renderer->CreateVertexBuffer(kFanFormat, count, nullptr, &buffer) || !buffer) return nullptr;
  FanVertex* vertices = static_cast<FanVertex*>(buffer->Lock());
  if (!vertices) {
    buffer->Release();
    return nullptr;
  }
  vertices[0] = FanVertex{centre, centreColour, 0.5f, 0.5f};
  for (uint32_t i = 0; i <= segments; ++i) {
    const float a = TwoPi * float(i) / float(segments) + kAngleOffset;
    const float s = std::sin(a), c = std::cos(a);
    // With 4 segments the loop fills vertices 6 down to 2, which leaves slot 1 of the 7 for the
    // copy below. The last angle is a full turn past the first, so the rim closes.
    vertices[segments + 2 - i] = FanVertex{rim(a), rimColour, (s + 1.0f) / 2.0f, (c + 1.0f) / 2.0f};
  }
  vertices[1] = vertices[segments + 2];
  buffer->Unlock();
  return buffer;
}

IMaterial* CreateFanMaterial(const char* texture) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return nullptr;
  ITexture* image = nullptr;
  if (texture) renderer->LoadTexture(texture, &image, false, Color(0xFFFFFFFF));
  IMaterial* material = nullptr;
  renderer->CreateMaterial(&material, nullptr);
  if (material) material->SetTexture(0, image);
  if (image) image->Release();  // the material holds its own reference
  return material;
}

void DrawFans(IMaterial* material, std::initializer_list<IVertexBuffer*> buffers, uint32_t vertexCount) {
  IGraphicsRenderer* renderer = GetRenderer();
  if (!renderer) return;
  renderer->SetMaterial(material);
  renderer->SetWorldMatrix(Matrix4());
  // A fan of 7 vertices has 5 triangles; the first spans the two coinciding rim points and covers
  // practically nothing.
  for (IVertexBuffer* buffer : buffers)
    if (buffer) renderer->DrawPrimitive(buffer, vertexCount - 2, PRIMITIVE_TRIANGLEFAN);
}

}  // namespace scenery
