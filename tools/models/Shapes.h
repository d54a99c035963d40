// Shapes the scene's models are made of.
#pragma once

#include <vector>

#include "models/Mesh.h"

namespace models {

// A point of a lathe profile: radius and height, with the profile's normal there (outwards,
// up). A point marked `hard` starts a new strip, so the profile creases there.
struct ProfilePoint {
  float r, y, nr, ny;
  bool hard = false;
};

enum class LatheMapping {
  kTopDown,   // u, v from x, z across `size`: a picture seen from above
  kAround,    // u around the axis (`size` repeats), v along the height
};

struct Colour {
  float r = 1, g = 1, b = 1;
};

// Turns the profile about the y axis in `segments` steps, centred on (cx, cz).
void Lathe(Object* object, const std::vector<ProfilePoint>& profile, int segments, uint16_t material,
           LatheMapping mapping, float size, Colour colour = {}, float cx = 0, float cz = 0);

// An axis-aligned box; its faces map the texture in world units times `uvScale`.
void Box(Object* object, Vec lo, Vec hi, uint16_t material, float uvScale, Colour colour = {});

// A flat square of half size `half` at height y, facing up, mapped over the whole texture.
void Decal(Object* object, float half, float y, uint16_t material);

// A four-sided spike from a square base of half size `half` at `base` to `tip`.
void Spike(Object* object, Vec base, float half, Vec tip, uint16_t material, float u, float v, Colour colour);

}  // namespace models
