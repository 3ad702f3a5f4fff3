#include "app/core/libs/pinchzoomrotate.h"

#include <gtest/gtest.h>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace zendra::pinchzoomrotate {
namespace {

TEST(PinchZoomRotate, EachStepKeepsWhatLayUnderAFingerUnderIt) {
  struct Case {
    const char* what;
    std::vector<TouchPoint> before, now;
    double scale, degrees;
  };
  const Case cases[] = {
      {"one finger moves", {{0, 10, 10}}, {{0, 40, -20}}, 1, 0},
      {"spread apart", {{0, -50, 0}, {1, 50, 0}}, {{0, -150, 0}, {1, 150, 0}}, 3, 0},
      {"quarter turn", {{0, 0, 0}, {1, 100, 0}}, {{0, 0, 0}, {1, 0, 100}}, 1, 90},
      {"pinch and turn back", {{0, 0, 0}, {1, 0, 200}}, {{0, 10, 10}, {1, 110, 10}}, 0.5, -90},
      // A finger present only now is not part of the step.
      {"new finger", {{0, 0, 0}}, {{0, 5, 0}, {1, 100, 100}}, 1, 0},
      {"fingers on one point", {{0, 3, 3}, {1, 3, 3}}, {{0, 3, 3}, {1, 50, 3}}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Similarity step = followFingers(c.before, c.now);
    EXPECT_NEAR(step.scale, c.scale, 1e-9);
    EXPECT_NEAR(step.degrees, c.degrees, 1e-9);
    // Every finger of both lists lands where it is now (but the one that is
    // new, and fingers on one point, which cannot tell a turn).
    if (c.scale != 1 || c.degrees != 0) {
      for (std::size_t i = 0; i < c.before.size(); ++i) {
        const engine::Point p = step.apply({c.before[i].x, c.before[i].y});
        EXPECT_NEAR(p.x, c.now[i].x, 1e-9);
        EXPECT_NEAR(p.y, c.now[i].y, 1e-9);
      }
    }
  }
}

TEST(PinchZoomRotate, TheObjectFollowsTheFingersInItsParentsFrame) {
  auto parent = std::make_shared<engine::Group>();
  parent->x = 100;
  parent->y = 50;
  auto photo = engine::make<engine::Rect>(parent.get(), 0, 0, 200, 100);
  photo->x = 300;
  photo->y = 200;
  // The photo's own point under the first finger.
  const engine::Point held = photo->contentToLocal({380, 250});
  PinchZoomRotate pinch;
  pinch.handle(*photo, {{0, 380, 250}, {1, 420, 250}});
  pinch.handle(*photo, {{0, 380, 250}, {1, 380, 330}});
  pinch.handle(*photo, {{0, 390, 260}, {1, 390, 340}});
  EXPECT_NEAR(photo->xScale, 2, 1e-9);
  EXPECT_NEAR(photo->rotation, 90, 1e-9);
  const engine::Point now = photo->localToContent(held);
  EXPECT_NEAR(now.x, 390, 1e-9);
  EXPECT_NEAR(now.y, 260, 1e-9);
  // An empty list ends the gesture: the next fingers start afresh.
  pinch.handle(*photo, {});
  EXPECT_FALSE(pinch.active());
  pinch.handle(*photo, {{0, 0, 0}});
  EXPECT_NEAR(photo->localToContent(held).x, 390, 1e-9);
}

}  // namespace
}  // namespace zendra::pinchzoomrotate
