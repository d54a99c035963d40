/*
 * Collects vertices and triangles into objects and measures or scales the whole model. Vertices
 * are added first, with their normals set, because the indices returned by Add are what triangles
 * refer to and the normals decide their winding.
 */
#include "models/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace models {

uint16_t Object::Add(const Vertex& v) {
  // Indices are 16 bits wide; this limit makes 65534 the highest one handed out.
  if (vertices.size() >= 65535) throw std::runtime_error("too many vertices in " + name);
  vertices.push_back(v);
  return uint16_t(vertices.size() - 1);
}

void Object::Tri(uint16_t a, uint16_t b, uint16_t c, uint16_t material) {
  const Vec pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  const Vec face = (pb - pa).Cross(pc - pa);
  // The length is twice the triangle's area, so this drops slivers whose direction would be
  // unreliable.
  if (face.Length() < 1e-9f) return;
  // With Direct3D's default culling of counter-clockwise faces, a face is kept when this
  // cross product points towards the viewer.
  const Vec normals = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  // Swapping two corners reverses the cross product: a face along +z whose normals point to -z is
  // turned round.
  if (face.Dot(normals) < 0) std::swap(b, c);
  triangles.push_back({a, b, c, material});
}

// Corners must go round the outline in order, as the quad is split along a to c.
void Object::Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t material) {
  Tri(a, b, c, material);
  Tri(a, c, d, material);
}

// The reference holds only until the next NewObject, which may move the objects.
Object& Model::NewObject(const std::string& name) {
  objects.emplace_back();
  objects.back().name = name;
  return objects.back();
}

void Model::Scale(float k) {
  for (Object& o : objects)
    for (Vertex& v : o.vertices) v.position = v.position * k;
}

void Model::Sphere(Vec* centre, float* radius) const {
  Vec lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  for (const Object& o : objects)
    for (const Vertex& v : o.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
  *centre = (lo + hi) * 0.5f;
  *radius = 0;
  // The radius needs the finished centre, hence a second pass. With no vertices the bounds cancel
  // out to a centre and radius of 0.
  for (const Object& o : objects)
    for (const Vertex& v : o.vertices) *radius = std::max(*radius, (v.position - *centre).Length());
}

}  // namespace models
