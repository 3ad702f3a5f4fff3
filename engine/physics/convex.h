#pragma once
// Convex polygon helpers for body shapes. Box2D takes only convex polygons
// of at most a few vertices, so every polygon a body is given goes through
// these: its convex hull, a simplification that keeps it convex, and a split
// into convex pieces small enough for one fixture each.
#include <cstddef>
#include <vector>

#include "engine/display/geometry.h"

namespace engine {

// The convex hull, counter-clockwise in a y-up frame (clockwise on a y-down
// screen), without collinear or repeated points. Fewer than three distinct
// non-collinear points give what is left (possibly empty).
std::vector<Point> convexHull(std::vector<Point> points);

// Drops hull vertices that lie within tolerance of the line through their
// neighbours, as long as three remain. The result is still convex because
// it keeps a subset of the vertices in order.
std::vector<Point> simplifyConvex(std::vector<Point> ring, double tolerance);

// Splits a convex ring into a fan of convex pieces of at most maxVertices
// each (at least 3); a ring that fits is returned whole.
std::vector<std::vector<Point>> splitConvex(const std::vector<Point>& ring, std::size_t maxVertices);

// Signed area (positive for counter-clockwise in a y-up frame).
double polygonArea(const std::vector<Point>& ring);

}  // namespace engine
