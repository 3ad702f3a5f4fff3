/*
 * Splits a polygon into triangles by cutting off one convex corner at a time, and tests points by
 * counting edge crossings. triangulate first brings the vertex indices into counter-clockwise
 * order, which the sign tests in isEar and insideTriangle rely on.
 */
#include "engine/display/triangulate.h"

#include <cstddef>

namespace engine {
namespace {

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Positive for counter-clockwise points with y pointing up: (0,0), (1,0), (1,1), (0,1) gives 1.
double signedArea(const std::vector<Point>& pts) {
  double area = 0;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
  }
  return area / 2;
}

bool insideTriangle(Point p, Point a, Point b, Point c) {
  // Counter-clockwise triangle; points on an edge count as inside so that a
  // vertex touching the ear blocks it.
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

bool isEar(const std::vector<Point>& pts, const std::vector<int>& ring, std::size_t k) {
  std::size_t m = ring.size();
  int ia = ring[(k + m - 1) % m], ib = ring[k], ic = ring[(k + 1) % m];
  Point a = pts[ia], b = pts[ib], c = pts[ic];
  if (cross(a, b, c) <= 0) return false;  // reflex or flat corner
  for (int other : ring) {
    if (other == ia || other == ib || other == ic) continue;
    const Point& p = pts[other];
    // Another index at the same place as a corner must not block the ear, as the edge-inclusive
    // test below would make it do.
    if (p == a || p == b || p == c) continue;
    if (insideTriangle(p, a, b, c)) return false;
  }
  return true;
}

}  // namespace

std::vector<int> triangulate(const std::vector<Point>& pts) {
  std::vector<int> out;
  if (pts.size() < 3) return out;
  std::vector<int> ring;
  ring.reserve(pts.size());
  bool ccw = signedArea(pts) > 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    ring.push_back(static_cast<int>(ccw ? i : pts.size() - 1 - i));
  }
  // Each cut adds one triangle and removes one vertex, so a square takes one cut and leaves three
  // vertices for the fan below.
  while (ring.size() > 3) {
    bool clipped = false;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      if (!isEar(pts, ring, k)) continue;
      std::size_t m = ring.size();
      out.insert(out.end(), {ring[(k + m - 1) % m], ring[k], ring[(k + 1) % m]});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: no ear is left
  }
  for (std::size_t i = 1; i + 1 < ring.size(); ++i) out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
  return out;
}

bool pointInPolygon(const std::vector<Point>& poly, Point p) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Point &a = poly[i], &b = poly[j];
    // An end level with p counts as not above it, so an outline passing through a vertex at that
    // height is crossed once, not twice. Level edges fail the first test, which keeps the divisor
    // from being zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace engine
