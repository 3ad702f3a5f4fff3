#pragma once
// Filling and hit-testing simple polygons, concave ones included.
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

// Triangles (index triples into points) covering a simple polygon, found by
// ear clipping; the winding may be either way. A polygon that crosses
// itself gets as many triangles as can be clipped and a fan for the rest.
std::vector<int> triangulate(const std::vector<Point>& points);

// Even-odd rule: whether p lies inside the polygon.
bool pointInPolygon(const std::vector<Point>& polygon, Point p);

}  // namespace engine
