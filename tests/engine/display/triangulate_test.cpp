/*
 * Checks that a polygon is cut into triangles that cover it, and that points are told to be inside
 * or outside it. Each shape is triangulated in both windings, and the signed areas of the
 * triangles are compared with the area of the outline. Degenerate and self-crossing outlines are
 * checked for the number and range of the indices.
 */
#include "engine/display/triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half the cross product of two edges, with k the position of the triangle's first index in t. The
// sign tells the winding: (0,0), (10,0), (10,10) gives 50, and the same corners the other way
// round give -50.
double triangleArea(const std::vector<Point>& p, const std::vector<int>& t, std::size_t k) {
  Point a = p[t[k]], b = p[t[k + 1]], c = p[t[k + 2]];
  return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

// The shoelace formula: j trails i and starts at the last point, which closes the outline. Taking
// the absolute value makes the winding irrelevant.
double polygonArea(const std::vector<Point>& p) {
  double s = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
  return std::abs(s) / 2;
}

struct Case {
  const char* name;
  std::vector<Point> points;
};

// PointInPolygon picks the "u" by its index 2, so new shapes belong at the end.
const Case kShapes[] = {
    {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
    {"arrow", {{0, 0}, {40, 20}, {0, 40}, {10, 20}}},
    {"u", {{0, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}, {30, 30}, {0, 30}}},
    {"star", {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}}},
    {"collinear points", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}},
    {"comb", {{0, 0}, {2, 8}, {4, 0}, {6, 8}, {8, 0}, {10, 8}, {10, 10}, {0, 10}}},
};

TEST(Triangulate, TrianglesCoverExactlyThePolygonInBothWindings) {
  for (const Case& c : kShapes) {
    for (bool reversed : {false, true}) {
      std::vector<Point> pts = c.points;
      if (reversed) std::reverse(pts.begin(), pts.end());
      std::vector<int> tris = triangulate(pts);
      ASSERT_EQ(tris.size() % 3, 0u) << c.name;
      // A simple polygon of n points splits into n - 2 triangles, so the ten-pointed star outline
      // gives 8. The collinear point counts too, which is why an area of zero is allowed below.
      EXPECT_EQ(tris.size() / 3, pts.size() - 2) << c.name;
      double sum = 0;
      for (std::size_t k = 0; k < tris.size(); k += 3) {
        double a = triangleArea(pts, tris, k);
        // All turn the same way: none folds back over another.
        EXPECT_GE(a, -1e-9) << c.name << (reversed ? " reversed" : "");
        sum += std::abs(a);
      }
      EXPECT_NEAR(sum, polygonArea(pts), 1e-9) << c.name << (reversed ? " reversed" : "");
    }
  }
}

TEST(Triangulate, TooFewPointsGiveNothing) {
  EXPECT_TRUE(triangulate({}).empty());
  EXPECT_TRUE(triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(Triangulate, SelfCrossingOutlineEndsWithTrianglesForEveryPoint) {
  // A bow tie has no proper triangulation; it must still end, within range.
  std::vector<Point> bow{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  std::vector<int> tris = triangulate(bow);
  // Four points still give two triangles, that is six indices.
  EXPECT_EQ(tris.size(), 6u);
  for (int i : tris) EXPECT_TRUE(i >= 0 && i < 4);
}

TEST(PointInPolygon, InsideOutsideAndNotch) {
  // The notch of the "u" runs from x 10 to 20 and from y 0 down to 20, so (15, 5) is outside and
  // (15, 25) is in the bar below it.
  const auto& u = kShapes[2].points;
  EXPECT_TRUE(pointInPolygon(u, {5, 5}));
  EXPECT_TRUE(pointInPolygon(u, {15, 25}));
  EXPECT_FALSE(pointInPolygon(u, {15, 5}));
  EXPECT_FALSE(pointInPolygon(u, {-1, 5}));
  EXPECT_FALSE(pointInPolygon({}, {0, 0}));
}

}  // namespace
}  // namespace engine
