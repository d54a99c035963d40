/*
 * Builds a disc as a vertex fan and draws it through the scenery helpers. Create releases any
 * earlier buffer and material first, so it can be called again.
 */
#include "client/GroundPlane.h"

#include <cmath>

#include "Graphics/IMaterial.h"
#include "Graphics/IVertexBuffer.h"
#include "client/SceneryFan.h"

CGroundPlane::~CGroundPlane() { ReleaseAll(); }

void CGroundPlane::ReleaseAll() {
  if (m_buffer) m_buffer->Release();
  if (m_material) m_material->Release();
  m_buffer = nullptr;
  m_material = nullptr;
}

bool CGroundPlane::Create(const Vector3* centre, const char* texture, float radius, const Color* colour) {
  ReleaseAll();
  const Vector3 c = *centre;
  m_vertexCount = scenery::FanVertexCount(kSegments);
  m_buffer = scenery::CreateFan(kSegments, c, *colour, *colour, [&](float a) {
    // Angle 0 gives the rim point towards +X and a quarter turn the one towards +Z, both at the
    // centre's height.
    return Vector3(c.x + radius * std::cos(a), c.y, c.z + radius * std::sin(a));
  });
  if (!m_buffer) return false;
  m_material = scenery::CreateFanMaterial(texture);
  return true;
}

bool CGroundPlane::Render() {
  if (m_buffer) scenery::DrawFans(m_material, {m_buffer}, m_vertexCount);
  return true;
}
