// Lighting of raised and sunken shapes: the height rises over a rounded bevel from the shape's
// outline inwards, and one light from the upper left falls on it, the same for every image.
#pragma once

#include "gui/Canvas.h"

namespace gui {

struct Lighting {
  float diffuse = 0;   // against a flat face: above 0 turned to the light, below 0 away from it
  float specular = 0;  // 0..1, a highlight where the surface mirrors the light
};

// The light on a shape at p whose edge is rounded over width units; a negative width sinks it.
// shininess sharpens the highlight.
Lighting Bevel(const Sdf& shape, Vec2 p, float width, float shininess = 24);

// The base colour under that light: brighter towards the light, darker away, plus the highlight
// scaled by gloss.
Rgba Shade(Rgba base, Lighting light, float gloss);

// A paint lit by the bevel of shape.
Paint Beveled(Paint base, Sdf shape, float width, float gloss, float shininess = 24);

}  // namespace gui
