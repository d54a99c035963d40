// Shapes as signed distance functions in design units (negative inside), so that coverage
// antialiasing, outlines, glows and bevels all come from one description of a shape.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "gui/Raster.h"

namespace gui {

using Sdf = std::function<float(Vec2)>;

namespace shape {

Sdf Circle(Vec2 centre, float radius);
// Close to the true distance near the outline, which is all coverage and bevels need.
Sdf Ellipse(Vec2 centre, Vec2 radii);
// A rectangle from min to max with corners rounded by radius.
Sdf RoundBox(Vec2 min, Vec2 max, float radius);
// A line from a to b with round caps, radius wide on each side.
Sdf Capsule(Vec2 a, Vec2 b, float radius);
// A closed polygon (any winding, may be concave).
Sdf Polygon(std::vector<Vec2> points);
// A stroke along the circle of the given radius from angle a0 to a1 (radians, clockwise on
// screen from +x), half as wide as thickness on each side, with round caps.
Sdf Arc(Vec2 centre, float radius, float a0, float a1, float thickness);

Sdf Union(std::initializer_list<Sdf> parts);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);  // a with b cut away
// Grown outwards by r (shrunk for negative r), corners rounding as they grow.
Sdf Grown(Sdf a, float r);
// The band of the given width centred on the outline.
Sdf Outline(Sdf a, float width);
// Turned by radians about centre and scaled by k about it.
Sdf Turned(Sdf a, Vec2 centre, float radians, float k = 1);
// Made symmetric about the vertical line x = axis: the right half mirrors the left.
Sdf MirroredX(Sdf a, float axis);

}  // namespace shape

}  // namespace gui
