/*
 * Builds the triangle lists for fills and strokes. appendStroke drops repeated points, gives each
 * remaining point a left and a right neighbour offset along the joined edge normals, and ties
 * successive pairs together with two triangles. Its band goes in through Mesh::append, which
 * shifts the indices so that several pieces can share one mesh.
 */
#include "engine/display/mesh.h"

#include <cmath>

namespace engine {
namespace {

Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

Point unitNormal(Point from, Point to) {
  Point d = sub(to, from);
  double len = std::hypot(d.x, d.y);
  if (len == 0) return {0, 0};
  return {-d.y / len, d.x / len};
}

// Consecutive equal points give no direction; they are dropped first.
std::vector<Point> withoutRepeats(const std::vector<Point>& path, bool closed) {
  std::vector<Point> out;
  for (const Point& p : path) {
    if (out.empty() || out.back() != p) out.push_back(p);
  }
  if (closed && out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

// The offset of a join: the mean of the two normals, lengthened so that
// both edges keep their width, up to a limit.
Point joinOffset(Point n0, Point n1, double half) {
  Point m{n0.x + n1.x, n0.y + n1.y};
  double len = std::hypot(m.x, m.y);
  // Where the path doubles straight back the two normals cancel and their mean has no direction,
  // so the next edge's normal is used.
  if (len < 1e-9) return {n1.x * half, n1.y * half};
  m = {m.x / len, m.y / len};
  double cosHalf = m.x * n1.x + m.y * n1.y;
  const double kMiterLimit = 4.0;
  // Dividing by the cosine of half the turn keeps the edge width: with half = 5 a right-angle turn
  // reaches 5 / 0.707 = 7.07. The lower bound of 1/4 stops the reach at 4 * half, here 20.
  double reach = half / std::max(cosHalf, 1.0 / kMiterLimit);
  return {m.x * reach, m.y * reach};
}

}  // namespace

void Mesh::transform(const Matrix& m) {
  for (Vertex& v : vertices) v.pos = m.apply(v.pos);
}

void Mesh::append(const std::vector<Point>& points, const std::vector<int>& triangles, Color color) {
  // Taken before the points go in, so it is the index of the first new vertex.
  int base = static_cast<int>(vertices.size());
  for (const Point& p : points) vertices.push_back({p, color, {0, 0}});
  for (int i : triangles) indices.push_back(base + i);
}

std::vector<int> fanIndices(std::size_t pointCount) {
  std::vector<int> out;
  // Four points give 0,1,2 and 0,2,3; fewer than three give nothing. Writing i + 1 on the left
  // avoids an unsigned underflow at zero points.
  for (std::size_t i = 1; i + 1 < pointCount; ++i) {
    out.insert(out.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  }
  return out;
}

void appendStroke(Mesh& mesh, const std::vector<Point>& rawPath, bool closed, double width, Color color) {
  if (width <= 0) return;
  std::vector<Point> path = withoutRepeats(rawPath, closed);
  const std::size_t n = path.size();
  if (n < 2) return;
  const double half = width / 2;
  std::vector<Point> band;  // left and right side of every point, in turn
  band.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    bool hasPrev = closed || i > 0;
    bool hasNext = closed || i + 1 < n;
    Point prev = path[(i + n - 1) % n], here = path[i], next = path[(i + 1) % n];
    // The ends of an open path have one edge only and use its normal for both sides of the join,
    // which cuts the stroke off square there.
    Point n0 = hasPrev ? unitNormal(prev, here) : unitNormal(here, next);
    Point n1 = hasNext ? unitNormal(here, next) : n0;
    Point off = joinOffset(n0, n1, half);
    band.push_back({here.x + off.x, here.y + off.y});
    band.push_back({here.x - off.x, here.y - off.y});
  }
  std::vector<int> tris;
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    // The remainder matters only for a closed path, whose last segment returns to the first pair:
    // with 4 points, s = 3 joins a = 6 to b = 0.
    int a = static_cast<int>(2 * s), b = static_cast<int>(2 * ((s + 1) % n));
    tris.insert(tris.end(), {a, a + 1, b, a + 1, b + 1, b});
  }
  mesh.append(band, tris, color);
}

}  // namespace engine
