/*
 * Checks what the shapes report as bounds and type name, which points hit them, which properties
 * they accept by name, and what they hand over to be drawn. Hit points are given in content
 * coordinates, so position, scale, rotation and parents all count. The drawing tests add up
 * triangle areas or collect vertices instead of expecting particular triangles, which leaves a
 * shape free to divide its surface as it likes.
 */
#include "engine/display/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/display/group.h"
#include "support/recordingcontext.h"

namespace engine {
namespace {

using testing::RecordingContext;

// Compares with a small tolerance, as anchoring and scaling can leave rounding errors.
void expectBounds(const Bounds& b, double xMin, double yMin, double xMax, double yMax) {
  EXPECT_NEAR(b.xMin, xMin, 1e-9);
  EXPECT_NEAR(b.yMin, yMin, 1e-9);
  EXPECT_NEAR(b.xMax, xMax, 1e-9);
  EXPECT_NEAR(b.yMax, yMax, 1e-9);
}

struct BoundsCase {
  const char* what;
  // A function and not a finished object, so that the shape is built when its test runs and no
  // state passes between tests.
  std::function<DisplayObjectPtr()> make;
  const char* type;
  Bounds content;
};

class ShapeBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ShapeBounds, ContentBoundsAndTypeName) {
  const BoundsCase& c = GetParam();
  auto obj = c.make();
  EXPECT_EQ(obj->typeName(), c.type);
  expectBounds(obj->contentBounds(), c.content.xMin, c.content.yMin, c.content.xMax, c.content.yMax);
}

// Without an anchor set, shapes are centred on their position. The polygon's vertices give only
// its form: their 40 x 20 box, which starts at (50, 50), ends up centred on (100, 100). Lines
// differ, being placed by their first point.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeBounds,
    ::testing::Values(
        BoundsCase{"rect centred on its position", [] { return std::make_shared<Rect>(100, 50, 40, 20); },
                   "rect", {80, 40, 120, 60}},
        BoundsCase{"rect anchored top-left",
                   [] {
                     auto r = std::make_shared<Rect>(100, 50, 40, 20);
                     r->anchorX = r->anchorY = 0;
                     return r;
                   },
                   "rect", {100, 50, 140, 70}},
        BoundsCase{"rect mirrored and scaled",
                   [] {
                     auto r = std::make_shared<Rect>(0, 0, 40, 20);
                     r->anchorX = 0;
                     // From its left edge, 0 to 40 becomes 0 to -80, and the bounds must still
                     // give the smaller x as xMin.
                     r->xScale = -2;
                     return r;
                   },
                   "rect", {-80, -10, 0, 10}},
        BoundsCase{"rounded rect", [] { return std::make_shared<RoundedRect>(10, 10, 20, 10, 4); },
                   "roundedRect", {0, 5, 20, 15}},
        BoundsCase{"circle", [] { return std::make_shared<Circle>(50, 60, 10); }, "circle", {40, 50, 60, 70}},
        BoundsCase{"circle anchored bottom-right",
                   [] {
                     auto c = std::make_shared<Circle>(50, 60, 10);
                     // An anchor of 1 puts the position at the lower right corner, so the 20 x 20
                     // box ends at (50, 60).
                     c->anchorX = c->anchorY = 1;
                     return c;
                   },
                   "circle", {30, 40, 50, 60}},
        BoundsCase{"polygon centred on its vertices' box",
                   [] { return std::make_shared<Polygon>(100, 100, std::vector<double>{50, 50, 90, 50, 90, 70}); },
                   "polygon", {80, 90, 120, 110}},
        BoundsCase{"line placed by its first point",
                   [] {
                     auto l = std::make_shared<Line>(10, 20, 30, 60);
                     l->append(0, 40);
                     return l;
                   },
                   "line", {0, 20, 30, 60}},
        BoundsCase{"line moved keeps its shape",
                   [] {
                     auto l = std::make_shared<Line>(10, 20, 30, 60);
                     l->x = 110;
                     // The point is still read in the constructor's coordinates: x = 0 lies 10
                     // left of the first point's 10, so after the move to 110 it lands on 100.
                     l->append(0, 40);
                     return l;
                   },
                   "line", {100, 20, 130, 60}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) {
        // Test names may hold only letters, digits and underscores, so "top-left" becomes
        // "top_left"; rows must still differ after that. The cast is needed because isalnum is
        // undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

struct HitCase {
  Point at;
  bool hit;
};

TEST(ShapeHitTest, CircleHitsByRadiusNotByBox) {
  auto c = std::make_shared<Circle>(100, 100, 10);
  // (107, 107) is 9.9 from the centre and hits; (109, 109) is 12.7 away and misses.
  for (auto [at, hit] : {HitCase{{100, 100}, true}, HitCase{{109, 100}, true}, HitCase{{107, 107}, true},
                         HitCase{{109, 109}, false},  // in the box, outside the circle
                         HitCase{{111, 100}, false}}) {
    EXPECT_EQ(c->hitTest(at), hit) << at.x << "," << at.y;
  }
}

TEST(ShapeHitTest, ScaledCircleInAGroupHitsAsAnEllipse) {
  Group g;
  g.x = 100;
  auto c = make<Circle>(&g, 0, 0, 10);
  c->xScale = 3;
  // The stretched radius is 30 along x, which takes in 28, but still 10 along y, which leaves out
  // 12.
  EXPECT_TRUE(c->hitTest({128, 0}));
  EXPECT_FALSE(c->hitTest({100, 12}));
}

TEST(ShapeHitTest, ConcavePolygonMissesItsNotch) {
  // A "U": the notch between the arms lies within the box.
  auto u = std::make_shared<Polygon>(0, 0, std::vector<double>{0, 0, 10, 0, 10, 20, 20, 20, 20, 0, 30, 0, 30, 30, 0, 30});
  u->anchorX = u->anchorY = 0;
  // The notch spans 10 to 20 by 0 to 20, so (15, 5) falls through it while (15, 25) meets the
  // base.
  for (auto [at, hit] : {HitCase{{5, 5}, true}, HitCase{{25, 5}, true}, HitCase{{15, 25}, true},
                         HitCase{{15, 5}, false}, HitCase{{31, 5}, false}}) {
    EXPECT_EQ(u->hitTest(at), hit) << at.x << "," << at.y;
  }
}

TEST(ShapeHitTest, RectRotatedHitsItsTurnedShape) {
  auto r = std::make_shared<Rect>(0, 0, 20, 2);
  r->rotation = 90;
  // After the quarter turn the bar reaches 10 up and down but only 1 to each side.
  EXPECT_TRUE(r->hitTest({0, 9}));
  EXPECT_FALSE(r->hitTest({9, 0}));
}

TEST(ShapeHitTest, ThinLineCanBeHitAlongItsWidth) {
  auto l = std::make_shared<Line>(0, 10, 100, 10);
  l->strokeWidth = 6;
  // Half the stroke width, 3, counts on each side of y = 10, although the line itself has no
  // height.
  EXPECT_TRUE(l->hitTest({50, 12}));
  EXPECT_FALSE(l->hitTest({50, 14}));
}

TEST(ShapeProperties, RadiusAndCornerRadiusByName) {
  Circle c(0, 0, 5);
  EXPECT_TRUE(c.setProperty("radius", 8));
  EXPECT_DOUBLE_EQ(c.width(), 16);
  c.setProperty("width", 30);  // resizing a circle sets its radius
  double r = 0;
  ASSERT_TRUE(c.getProperty("radius", r));
  EXPECT_DOUBLE_EQ(r, 15);

  RoundedRect rr(0, 0, 40, 20, 4);
  EXPECT_TRUE(rr.setProperty("cornerRadius", 6));
  EXPECT_DOUBLE_EQ(rr.cornerRadius(), 6);
  EXPECT_TRUE(rr.setProperty("x", 3));  // the common ones still work
  // A rounded rect has a cornerRadius but no radius, and an unknown name is refused with false.
  EXPECT_FALSE(rr.setProperty("radius", 1));
}

TEST(ShapeDrawing, FillCoversTheShapeAtItsPlace) {
  struct AreaCase {
    std::function<std::shared_ptr<Shape>()> make;
    double area;
    // Curves are drawn with straight edges and so differ a little from the exact area; straight
    // shapes need room only for rounding.
    double tolerance;
  };
  // Rounding one corner of radius 5 takes away 25 - 25π/4, so four take (4 - π) * 25, about 21.5
  // of the 800.
  const AreaCase cases[] = {
      {[] { return std::make_shared<Rect>(50, 50, 40, 20); }, 800, 1e-6},
      {[] { return std::make_shared<Circle>(0, 0, 20); }, M_PI * 400, 20},
      {[] { return std::make_shared<RoundedRect>(0, 0, 40, 20, 5); }, 800 - (4 - M_PI) * 25, 2},
      // The U of the hit test: 900 minus the 10 x 20 notch.
      {[] { return std::make_shared<Polygon>(0, 0, std::vector<double>{0, 0, 10, 0, 10, 20, 20, 20, 20, 0, 30, 0, 30, 30, 0, 30}); },
       700, 1e-6},
  };
  for (const auto& c : cases) {
    auto s = c.make();
    RecordingContext ctx;
    s->render(ctx, Matrix::scale(2, 1), 1);
    ASSERT_EQ(ctx.calls.size(), 1u) << s->typeName();
    // The matrix doubles x alone, which doubles the area and with it the allowed error.
    EXPECT_NEAR(ctx.area(), 2 * c.area, 2 * c.tolerance) << s->typeName();
    EXPECT_EQ(ctx.calls[0].texture, nullptr);
  }
}

TEST(ShapeDrawing, ColourCarriesTheAlphaOfTheTreeAndTheBlendMode) {
  Group g;
  g.alpha = 0.5;
  auto r = make<Rect>(&g, 0, 0, 10, 10);
  r->fill = {1, 0, 0, 0.8};
  r->alpha = 0.5;
  r->blendMode = BlendMode::Add;
  RecordingContext ctx;
  g.render(ctx, {}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  // The group's 0.5, the rect's own 0.5 and the fill's 0.8 multiply to 0.2.
  EXPECT_NEAR(ctx.calls[0].vertices[0].color.a, 0.2, 1e-9);
  EXPECT_EQ(ctx.calls[0].blend, BlendMode::Add);
}

TEST(ShapeDrawing, StrokeIsABandCentredOnTheOutline) {
  Rect r(0, 0, 20, 10);
  r.fill.a = 0;  // stroke only
  r.strokeWidth = 2;
  RecordingContext ctx;
  r.render(ctx, {}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  // Outer 22 x 12 minus inner 18 x 8.
  EXPECT_NEAR(ctx.area(), 22 * 12 - 18 * 8, 1e-6);
  // The area alone would not show where the band lies. Half the stroke falls outside the outline,
  // which moves the edges from 10 and 5 to 11 and 6.
  Bounds b;
  for (const Vertex& v : ctx.calls[0].vertices) b.add(v.pos);
  expectBounds(b, -11, -6, 11, 6);
}

TEST(ShapeDrawing, PolylineBandKeepsItsWidthAtACorner) {
  Line l(0, 0, 10, 0);
  l.append(10, 10);
  // What the mitre adds outside the bend it takes away inside, so the area is simply width times
  // length, 2 * 20 = 40.
  l.strokeWidth = 2;
  RecordingContext ctx;
  l.render(ctx, {}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  // The mitred L is two 2-wide arms of 10 along the path, with neither an
  // overlap nor a gap at the corner.
  EXPECT_NEAR(ctx.area(), 2 * (10 + 10), 1e-6);
}

TEST(ShapeDrawing, InvisibleOrEmptyShapesDrawNothing) {
  // All four shapes share one context, so a draw by even one of them fails the check at the end.
  RecordingContext ctx;
  Rect hidden(0, 0, 10, 10);
  hidden.isVisible = false;
  hidden.render(ctx, {}, 1);
  Rect clear(0, 0, 10, 10);
  clear.alpha = 0;
  clear.render(ctx, {}, 1);
  Polygon few(0, 0, std::vector<double>{0, 0, 5});  // one point and a stray number
  few.render(ctx, {}, 1);
  Line dot(3, 3, 3, 3);  // no length, no direction
  dot.render(ctx, {}, 1);
  EXPECT_TRUE(ctx.calls.empty());
}

}  // namespace
}  // namespace engine
