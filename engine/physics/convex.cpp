#include "engine/physics/convex.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Distance from p to the line through a and b (to a when a == b).
double distanceToLine(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len = std::hypot(dx, dy);
  if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::abs(cross(a, b, p)) / len;
}

}  // namespace

std::vector<Point> convexHull(std::vector<Point> pts) {
  std::sort(pts.begin(), pts.end(), [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  // Andrew's monotone chain; "<= 0" drops collinear points.
  std::vector<Point> hull(2 * pts.size());
  std::size_t k = 0;
  for (const Point& p : pts) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  for (std::size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  if (hull.size() < 3) return {};
  return hull;
}

std::vector<Point> simplifyConvex(std::vector<Point> ring, double tolerance) {
  if (tolerance <= 0) return ring;
  // Repeatedly drop the vertex that deviates least, while it deviates less
  // than the tolerance: on a hull this keeps the shape's extremes.
  while (ring.size() > 3) {
    std::size_t best = 0;
    double bestDist = tolerance;
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const Point& prev = ring[(i + ring.size() - 1) % ring.size()];
      const Point& next = ring[(i + 1) % ring.size()];
      double d = distanceToLine(ring[i], prev, next);
      if (d < bestDist) {
        bestDist = d;
        best = i;
      }
    }
    if (bestDist >= tolerance) break;
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return ring;
}

std::vector<std::vector<Point>> splitConvex(const std::vector<Point>& ring, std::size_t maxVertices) {
  maxVertices = std::max<std::size_t>(maxVertices, 3);
  if (ring.size() < 3) return {};
  if (ring.size() <= maxVertices) return {ring};
  // Fan around vertex 0: each piece takes the next maxVertices-1 vertices,
  // the last one of a piece starting the next.
  std::vector<std::vector<Point>> pieces;
  for (std::size_t start = 1; start + 1 < ring.size(); start += maxVertices - 2) {
    std::vector<Point> piece{ring[0]};
    std::size_t end = std::min(ring.size() - 1, start + maxVertices - 2);
    for (std::size_t i = start; i <= end; ++i) piece.push_back(ring[i]);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

double polygonArea(const std::vector<Point>& ring) {
  double a = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point& p = ring[i];
    const Point& q = ring[(i + 1) % ring.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

}  // namespace engine
