/*
 * Appends simple solids to an Object that the caller owns: each function adds vertices, keeps the
 * indices that Add returns, and joins them with Quad or Tri. Vertices are shared only where the
 * surface is meant to look smooth; flat faces get their own copies, since a vertex carries a
 * single normal. Nothing already in the object is touched, so calls can be combined to build up
 * one shape.
 */
#include "models/Shapes.h"

#include <cmath>

namespace models {

namespace {
constexpr float kTwoPi = 6.2831853f;
}

// Makes one ring of vertices for each profile point and joins it to the ring before. A profile of
// 11 points without hard ones, turned in 40 steps, gives 11 * 41 = 451 vertices and 10 * 40 = 400
// quads. Segments must be above zero, as the angle is divided by it.
void Lathe(Object* object, const std::vector<ProfilePoint>& profile, int segments, uint16_t material,
           LatheMapping mapping, float size, Colour colour, float cx, float cz) {
  float travelled = 0;  // distance along the profile, for the mapping around the axis
  std::vector<uint16_t> previous;
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    if (i > 0) {
      const float dr = p.r - profile[i - 1].r, dy = p.y - profile[i - 1].y;
      travelled += std::sqrt(dr * dr + dy * dy);
    }
    // Lets profiles give normals of any length except zero.
    const float nl = std::sqrt(p.nr * p.nr + p.ny * p.ny);
    std::vector<uint16_t> ring;
    // One vertex more than there are segments: the last lies where the first does, but carries its
    // own u, so a texture wrapped round the axis ends at size instead of running back to 0.
    for (int k = 0; k <= segments; ++k) {
      const float a = kTwoPi * float(k) / float(segments);
      const float s = std::sin(a), c = std::cos(a);
      Vertex v;
      v.position = {cx + p.r * c, p.y, cz + p.r * s};
      v.normal = Vec(p.nr * c / nl, p.ny / nl, p.nr * s / nl);
      v.r = colour.r;
      v.g = colour.g;
      v.b = colour.b;
      if (mapping == LatheMapping::kTopDown) {
        // Uses the offset from the axis, not the world position, so the picture stays centred on
        // the shape wherever cx and cz put it.
        v.u = 0.5f + p.r * c / size;
        v.v = 0.5f - p.r * s / size;
      } else {
        v.u = float(k) / float(segments) * size;
        v.v = travelled * 0.5f;
      }
      ring.push_back(object->Add(v));
    }
    if (!previous.empty() && !p.hard) {
      for (int k = 0; k < segments; ++k)
        object->Quad(previous[size_t(k)], previous[size_t(k) + 1], ring[size_t(k) + 1], ring[size_t(k)], material);
    }
    // Done for hard points too, so that the next ring joins this one.
    previous = ring;
  }
}

// Expects lo to be below hi on each axis, since the faces take their plane from one or the other
// according to the normal's sign.
void Box(Object* object, Vec lo, Vec hi, uint16_t material, float uvScale, Colour colour) {
  struct Side {
    Vec normal;
    int uAxis, vAxis;
  };
  // Each face's normal, then the axes (0 = x, 1 = y, 2 = z) that carry u and v.
  const Side sides[6] = {{{1, 0, 0}, 2, 1}, {{-1, 0, 0}, 2, 1}, {{0, 1, 0}, 0, 2},
                         {{0, -1, 0}, 0, 2}, {{0, 0, 1}, 0, 1}, {{0, 0, -1}, 0, 1}};
  auto axis = [](const Vec& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); };
  for (const Side& side : sides) {
    uint16_t corner[4];
    for (int i = 0; i < 4; ++i) {
      // Corners of the face in order around it.
      const int du = (i == 1 || i == 2) ? 1 : 0, dv = (i >= 2) ? 1 : 0;
      Vec p;
      float* coords[3] = {&p.x, &p.y, &p.z};
      // The normal's axis is fixed to the box's limit and the other two follow du and dv. For the
      // +x face, x is hi.x while z and y step through the corners.
      for (int a = 0; a < 3; ++a) {
        const float n = axis(side.normal, a);
        if (n != 0)
          *coords[a] = n > 0 ? axis(hi, a) : axis(lo, a);
        else if (a == side.uAxis)
          *coords[a] = du ? axis(hi, a) : axis(lo, a);
        else
          *coords[a] = dv ? axis(hi, a) : axis(lo, a);
      }
      Vertex v;
      v.position = p;
      v.normal = side.normal;
      v.r = colour.r;
      v.g = colour.g;
      v.b = colour.b;
      // Taken from the position rather than from the face's corners, so the texture runs on
      // unbroken across adjoining boxes.
      v.u = axis(p, side.uAxis) * uvScale;
      v.v = -axis(p, side.vAxis) * uvScale;
      corner[i] = object->Add(v);
    }
    object->Quad(corner[0], corner[1], corner[2], corner[3], material);
  }
}

void Decal(Object* object, float half, float y, uint16_t material) {
  uint16_t corner[4];
  const float xs[4] = {-half, half, half, -half}, zs[4] = {-half, -half, half, half};
  for (int i = 0; i < 4; ++i) {
    Vertex v;
    v.position = {xs[i], y, zs[i]};
    v.normal = {0, 1, 0};
    v.u = xs[i] > 0 ? 1.0f : 0.0f;
    // The +z edge gets v = 0, the same orientation as the top-down mapping in Lathe.
    v.v = zs[i] > 0 ? 0.0f : 1.0f;
    corner[i] = object->Add(v);
  }
  object->Quad(corner[0], corner[1], corner[2], corner[3], material);
}

// Four separate triangles with no face under the base. All vertices share one u and v, so a face
// takes a single point of the texture, tinted by the colour.
void Spike(Object* object, Vec base, float half, Vec tip, uint16_t material, float u, float v, Colour colour) {
  const Vec corners[4] = {base + Vec(-half, 0, -half), base + Vec(half, 0, -half), base + Vec(half, 0, half),
                          base + Vec(-half, 0, half)};
  for (int i = 0; i < 4; ++i) {
    const Vec a = corners[i], b = corners[(i + 1) % 4];
    Vec n = (b - a).Cross(tip - a).Unit();
    // The cross product's sign depends on the corner order. The middle of the base edge, seen from
    // the base centre, shows which way is out.
    if (n.Dot(((a + b) * 0.5f) - base) < 0) n = n * -1;  // outwards
    uint16_t idx[3];
    const Vec ps[3] = {a, b, tip};
    for (int k = 0; k < 3; ++k) {
      Vertex vertex;
      vertex.position = ps[k];
      vertex.normal = n;
      vertex.r = colour.r;
      vertex.g = colour.g;
      vertex.b = colour.b;
      vertex.u = u;
      vertex.v = v;
      idx[k] = object->Add(vertex);
    }
    object->Tri(idx[0], idx[1], idx[2], material);
  }
}

}  // namespace models
