// What the sky dome and the ground plane share: a textured triangle fan of a centre vertex and a
// closed rim, in world coordinates, drawn with one material.
#pragma once

#include <cstdint>
#include <functional>

#include "Graphics/VertexFormat.h"
#include "core/Math3D.h"

class IMaterial;
class IVertexBuffer;

namespace scenery {

// Position, diffuse colour, one texture-coordinate set.
struct FanVertex {
  Vector3 position;
  Color colour;
  float u, v;
};
static_assert(sizeof(FanVertex) == 24, "a fan vertex is 24 bytes");
constexpr VertexFormat kFanFormat = VERTEX_POSITION | VERTEX_DIFFUSE | VERTEX_TEX1;

// Vertices of a fan of this many segments: the centre, the rim's first point twice, the rim.
constexpr uint32_t FanVertexCount(uint32_t segments) { return segments + 3; }

// A new buffer of FanVertexCount(segments) vertices: vertex 0 the centre; for i = 0 to segments
// the rim point at angle a = 2 pi i / segments + 0.01 as vertex segments + 2 - i, placed by rim(a),
// with texture coordinates ((sin a + 1) / 2, (cos a + 1) / 2); vertex 1 repeats vertex
// segments + 2. The fan runs backwards in angle and closes on itself. Null when the buffer cannot
// be made or filled.
IVertexBuffer* CreateFan(uint32_t segments, const Vector3& centre, Color centreColour, Color rimColour,
                         const std::function<Vector3(float angle)>& rim);

// The current pipeline's material with the texture file (as given) on stage 0. A texture that
// does not load throws from the renderer.
IMaterial* CreateFanMaterial(const char* texture);

// Each buffer that exists as a fan of vertexCount - 2 triangles, with the material (null: the
// default one) and an identity world matrix.
void DrawFans(IMaterial* material, std::initializer_list<IVertexBuffer*> buffers, uint32_t vertexCount);

}  // namespace scenery
