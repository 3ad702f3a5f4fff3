#include "engine/physics/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/physics/convex.h"
#include "engine/physics/physicsworld.h"
#include "support/testbox.h"

namespace engine {
namespace {

const std::string kDisc = std::string(ZENDRA_FIXTURES_DIR) + "/physics/disc.png";
constexpr double kRadius = 28;  // texels, see make_disc.py

TEST(Outline, OfADiscIsAPolygonCloseToTheDisc) {
  for (double coarseness : {0.5, 1.0, 2.0}) {
    Outline o = traceOutline(kDisc, coarseness);
    ASSERT_FALSE(o.empty()) << coarseness;
    EXPECT_EQ(o.imageWidth, 64);
    EXPECT_EQ(o.imageHeight, 64);
    for (const Point& p : o.points) {
      // Vertices lie on the pixel corners just outside the disc's rim.
      double r = std::hypot(p.x, p.y);
      EXPECT_NEAR(r, kRadius, 1.5) << coarseness << " at " << p.x << "," << p.y;
    }
    double area = std::abs(polygonArea(o.points));
    EXPECT_NEAR(area, M_PI * kRadius * kRadius, 0.04 * M_PI * kRadius * kRadius) << coarseness;
  }
  // A coarser outline keeps fewer vertices.
  EXPECT_LT(traceOutline(kDisc, 3).points.size(), traceOutline(kDisc, 0.5).points.size());
}

TEST(Outline, TracesOnlyPixelsAboveTheThreshold) {
  // A 6 x 4 picture whose opaque part is the 2 x 2 square at (3, 1).
  std::vector<unsigned char> alpha(24, 0);
  for (int y : {1, 2})
    for (int x : {3, 4}) alpha[y * 6 + x] = 255;
  alpha[0] = 100;  // faint: below the threshold
  Outline o = traceOutline(alpha, 6, 4, 0, 127);
  ASSERT_EQ(o.points.size(), 4u);
  Bounds b;
  for (const Point& p : o.points) b.add(p);
  EXPECT_DOUBLE_EQ(b.xMin, 0);  // 3 - 6 / 2
  EXPECT_DOUBLE_EQ(b.xMax, 2);
  EXPECT_DOUBLE_EQ(b.yMin, -1);
  EXPECT_DOUBLE_EQ(b.yMax, 1);
}

TEST(Outline, BadImagesGiveAnEmptyOutlineAndAnError) {
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", std::string(ZENDRA_FIXTURES_DIR) + "/physics/none.png"},
      {"not an image", std::string(ZENDRA_FIXTURES_DIR) + "/physics/broken.png"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_TRUE(traceOutline(c.path).empty()) << c.name;
    EXPECT_TRUE(log.contains("[Physics] - Error")) << c.name;
  }
  EXPECT_TRUE(traceOutline(std::vector<unsigned char>(16, 0), 4, 4, 1, 127).empty());
  EXPECT_TRUE(traceOutline(std::vector<unsigned char>(3, 255), 4, 4, 1, 127).empty());  // short data
}

TEST(Outline, ABodyOfTheOutlineFitsTheObjectsSize) {
  Runtime runtime;
  auto stage = makeStage();
  PhysicsWorld physics(runtime);
  physics.start();
  // Shown at twice the file's size: a disc of 56 units, 56/30 m, radius.
  auto piece = make<testing::TestBox>(stage.get(), 128, 128);
  auto body = physics.addBody(piece, BodyType::Dynamic, {BodyShape::outline(traceOutline(kDisc, 1))});
  double r = 2 * kRadius / PhysicsWorld::kDefaultScale;
  EXPECT_NEAR(body->mass(), M_PI * r * r, 0.05 * M_PI * r * r);

  // An outline that could not be traced falls back to the object's box.
  LogCapture log;
  auto plain = make<testing::TestBox>(stage.get(), 30, 60);
  auto fallback = physics.addBody(plain, BodyType::Dynamic, {BodyShape::outline(Outline{})});
  EXPECT_NEAR(fallback->mass(), 2.0, 1e-3);
  EXPECT_TRUE(log.contains("empty outline"));
}

TEST(Convex, HullSimplifyAndSplit) {
  std::vector<Point> pts{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0}, {0, 0}};
  auto hull = convexHull(pts);
  EXPECT_EQ(hull.size(), 4u);  // the inner, collinear and repeated points go
  EXPECT_DOUBLE_EQ(std::abs(polygonArea(hull)), 4);

  std::vector<Point> ring;
  for (int i = 0; i < 20; ++i) ring.push_back({std::cos(i * M_PI / 10), std::sin(i * M_PI / 10)});
  auto pieces = splitConvex(ring, 8);
  double total = 0;
  for (const auto& piece : pieces) {
    EXPECT_LE(piece.size(), 8u);
    EXPECT_GE(piece.size(), 3u);
    total += polygonArea(piece);
  }
  EXPECT_NEAR(total, polygonArea(ring), 1e-12);
  EXPECT_EQ(simplifyConvex(ring, 0.5).size(), 5u);  // a pentagon's corners stand out 0.69
  EXPECT_EQ(simplifyConvex(ring, 5).size(), 3u);    // never fewer than a triangle
  EXPECT_EQ(simplifyConvex(ring, 0.01).size(), 20u);
}

}  // namespace
}  // namespace engine
