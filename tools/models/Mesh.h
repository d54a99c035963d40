// A model being built: objects of vertices and triangles sharing one table of textures, in the
// engine's left-handed frame (y up). Triangles are wound so that the renderer's default culling
// keeps the side their vertex normals face.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace models {

struct Vec {
  float x = 0, y = 0, z = 0;
  Vec() = default;
  Vec(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(float k) const { return {x * k, y * k, z * k}; }
  float Dot(const Vec& o) const { return x * o.x + y * o.y + z * o.z; }
  Vec Cross(const Vec& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float Length() const { return std::sqrt(Dot(*this)); }
  Vec Unit() const {
    const float l = Length();
    return l > 0 ? *this * (1 / l) : *this;
  }
};

struct Vertex {
  Vec position, normal;
  float r = 1, g = 1, b = 1;
  float u = 0, v = 0;
};

struct Triangle {
  uint16_t a, b, c, material;
};

struct Object {
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<Triangle> triangles;

  uint16_t Add(const Vertex& v);
  // Wound so that the face's front is the side the vertex normals point to; degenerate ones
  // are dropped.
  void Tri(uint16_t a, uint16_t b, uint16_t c, uint16_t material);
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t material);
};

struct Model {
  std::vector<Object> objects;
  std::vector<std::string> textures;  // "MATERIAL_NOTEXTUREFILE" for a slot without a texture

  Object& NewObject(const std::string& name);
  // Every position times k; normals and texture coordinates stay.
  void Scale(float k);
  // Centre of the bounds and the largest distance from it.
  void Sphere(Vec* centre, float* radius) const;
};

}  // namespace models
