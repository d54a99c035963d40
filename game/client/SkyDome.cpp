/*
 * Builds a cone, and on request a second one pointing down, from two fans that share one material
 * and one vertex count. Create replaces whatever an earlier call made, and Render draws what
 * exists.
 */
#include "client/SkyDome.h"

#include <cmath>

#include "Graphics/IMaterial.h"
#include "Graphics/IVertexBuffer.h"
#include "client/SceneryFan.h"

CSkyDome::~CSkyDome() { ReleaseAll(); }

void CSkyDome::ReleaseAll() {
  if (m_dome) m_dome->Release();
  if (m_cap) m_cap->Release();
  if (m_material) m_material->Release();
  m_dome = m_cap = nullptr;
  m_material = nullptr;
}

bool CSkyDome::Create(bool cap, const char* texture, float radius, const Vector3* centre, const Color* apexColour,
                      const Color* ringColour, int32_t segments) {
  // Checked before ReleaseAll, so a refused count leaves the previous dome in place.
  if (segments < kMinSegments || segments > kMaxSegments) return false;
  ReleaseAll();
  const uint32_t n = uint32_t(segments);
  const Vector3 c = *centre;
  m_vertexCount = scenery::FanVertexCount(n);
  m_dome = scenery::CreateFan(n, Vector3(c.x, c.y + radius, c.z), *apexColour, *ringColour, [&](float a) {
    return Vector3(c.x + radius * std::sin(a), c.y - 0.01f, c.z + radius * std::cos(a));
  });
  if (!m_dome) return false;
  // The cap turns the apex down and also swaps sine and cosine. Together that is a rotation, not a
  // mirroring, so its triangles wind as the dome's do.
  if (cap) {
    // The cap stands about the world origin, not about the centre.
    m_cap = scenery::CreateFan(n, Vector3(0.0f, -radius, 0.0f), *apexColour, *ringColour,
                               [&](float a) { return Vector3(radius * std::cos(a), 0.01f, radius * std::sin(a)); });
    if (!m_cap) return false;
  }
  m_material = scenery::CreateFanMaterial(texture);
  return true;
}

bool CSkyDome::Render() {
  if (m_dome) scenery::DrawFans(m_material, {m_dome, m_cap}, m_vertexCount);
  return true;
}
