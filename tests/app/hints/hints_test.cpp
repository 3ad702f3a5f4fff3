// The gesture hints on the virtual clock: the drag hint's cycle, the
// circular drag's pose, the accelerometer loops, the slice trail and the
// tapping hand.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/libs/instructions/accelerometer.h"
#include "app/core/libs/instructions/circulardrag.h"
#include "app/core/libs/instructions/cut.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/instructions/tap.h"
#include "app/core/libs/spineobject.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra::instructions {
namespace {

// Steps gesture hints through their loops on a virtual clock and checks position, rotation and
// opacity at chosen moments. begin() notes the time and starts a hint, and at() advances to a time
// counted from that note, so the times given to at() must not go down until begin() is called
// again. Some checks wait one frame more, to look just past the end of a step. Where a hint is
// destroyed, the count of running transitions shows whether its loop ended too, since a loop still
// alive would keep adding them.
constexpr double kFrame = engine::Runtime::kFrameMs;

class HintTest : public ::testing::Test {
 protected:
  engine::Group* stage() { return &env.engine().stage(); }
  // Runs the clock to the frame at t ms after the start of the test's hint.
  void at(double t) { env.advance(start + t - env.engine().runtime().now()); }
  // The start time is taken before the animation begins, so at(0) reads the hint as startAnimation
  // left it.
  void begin(GestureHint& hint) {
    start = env.engine().runtime().now();
    hint.startAnimation();
  }
  zendra::testing::AppEnvironment env;
  double start = 0;
};

TEST_F(HintTest, DragCycleFadesInWaitsTravelsAndComesBack) {
  Drag hint({{100, 200}, {400, 200}, 500, false, stage()});
  auto& finger = *hint.pDisplayGroup;
  EXPECT_FALSE(finger.isVisible);
  EXPECT_EQ(finger.alpha, 0);
  EXPECT_EQ(finger.anchorX, 0);
  EXPECT_EQ(finger.width(), 109);
  EXPECT_EQ(finger.height(), 96);
  begin(hint);
  EXPECT_TRUE(finger.isVisible);
  struct Moment {
    double t, x, alpha;
  };
  // One cycle is 300 ms of waiting, 800 of travel, 300 of waiting and 800 back, 2200 ms in all;
  // later tests count their times from these steps.
  const Moment moments[] = {
      {0, 100, 0},
      {300, 100, 1},   // faded in while it waited; the travel begins
      {1100, 400, 1},  // arrived after 800 ms
      {1400, 400, 0},  // faded out while it waited again
      {2200, 100, 0},  // back at the start after 800 ms
  };
  for (const Moment& m : moments) {
    at(m.t);
    EXPECT_NEAR(finger.x, m.x, 1e-9) << m.t;
    EXPECT_NEAR(finger.alpha, m.alpha, 1e-9) << m.t;
    EXPECT_EQ(finger.y, 200) << m.t;
  }
  // The next cycle fades in again at the start, then travels.
  at(2200 + 150);
  EXPECT_GT(finger.alpha, 0.2);
  EXPECT_EQ(finger.x, 100);
  // 700 - 300 = 400 ms into the second travel, half of its 800 ms, so the finger must be between
  // the two ends.
  at(2200 + 700);
  EXPECT_GT(finger.x, 100);
  EXPECT_LT(finger.x, 400);
}

TEST_F(HintTest, DragWithBackVisibleStaysVisibleOnItsWayBack) {
  Drag hint({{100, 200}, {400, 200}, 500, true, stage()});
  begin(hint);
  // Covers the second wait and the way back, where a drag without this flag has faded to 0 by 1400
  // ms.
  for (double t = 1200; t < 2200; t += 100) {
    at(t);
    EXPECT_EQ(hint.pDisplayGroup->alpha, 1) << t;
  }
}

TEST_F(HintTest, DragStartsAtTheCentreWithoutAStartAndReadsMovedPoints) {
  Drag hint({{}, {400, 200}, 500, false, stage()});
  EXPECT_EQ(hint.pFrom.x, 666);
  EXPECT_EQ(hint.pFrom.y, 480);
  // Each missing coordinate is filled on its own: the given x of 50 stays and only y takes the
  // centre's 480.
  Drag half({{50, {}}, {400, 200}});
  EXPECT_EQ(half.pFrom.x, 50);
  EXPECT_EQ(half.pFrom.y, 480);

  begin(hint);
  at(1000);
  // Moved during the first travel. The way back that ends at 2200 ms must aim at the new start,
  // and the next travel, over at 2200 + 1100 = 3300 ms, at the new end.
  hint.pFrom = {10, 20};
  hint.pTo = {30, 40};
  at(2200 + kFrame);
  EXPECT_EQ(hint.pDisplayGroup->x, 10) << "the way back reads the moved start";
  at(3300 + kFrame);
  EXPECT_NEAR(hint.pDisplayGroup->x, 30, 1e-9);
  EXPECT_NEAR(hint.pDisplayGroup->y, 40, 1e-9);
}

TEST_F(HintTest, DragHideFadesOutEndsTheLoopAndHides) {
  Drag hint({{100, 200}, {400, 200}, 500, false, stage()});
  begin(hint);
  at(700);
  hint.hide();
  // Read right after hide, in the middle of the travel. The same x at 5000 ms shows that the
  // finger stopped at once and only its opacity went on changing.
  const double x = hint.pDisplayGroup->x;
  at(700 + 250);
  EXPECT_TRUE(hint.pDisplayGroup->isVisible);
  at(700 + 500 + kFrame);
  EXPECT_FALSE(hint.pDisplayGroup->isVisible);
  EXPECT_EQ(hint.pDisplayGroup->alpha, 0);
  at(5000);
  EXPECT_EQ(hint.pDisplayGroup->x, x) << "no further travel";
  // A fresh loop after hide.
  begin(hint);
  EXPECT_EQ(hint.pDisplayGroup->x, 100);
  EXPECT_TRUE(hint.pDisplayGroup->isVisible);
}

TEST_F(HintTest, DestroyedOrDroppedHintsStopTheirLoops) {
  auto hint = std::make_unique<Drag>(DragParams{{100, 200}, {400, 200}, 500, false, stage()});
  auto finger = hint->pDisplayGroup;
  begin(*hint);
  at(500);
  // The finger is held separately because destroy clears the hint's own pointer. A second destroy,
  // a start after it and the destructor must then all do nothing that leaves a transition running.
  hint->destroy();
  EXPECT_TRUE(finger->isRemoved());
  EXPECT_EQ(hint->pDisplayGroup, nullptr);
  hint->destroy();
  hint->startAnimation();
  hint.reset();
  auto dropped = std::make_unique<CircularDrag>(CircularDragParams{{300, 300}, 100, -90, 90, 500, stage()});
  dropped->startAnimation();
  at(1000);
  // No destroy call here: the destructor alone has to end the loop, in the middle of its travel.
  dropped.reset();
  at(5000);
  EXPECT_EQ(env.engine().transitions().count(), 0u);
}

TEST_F(HintTest, CircularDragTurnsAQuarterClockwiseKeepingTheFingerUpright) {
  // The third value is the starting angle and the fourth the amount of turn. With y pointing down,
  // -90 degrees at radius 100 is (300, 200), and a turn of 90 brings the tip to 0 degrees, (400,
  // 300).
  CircularDrag hint({{300, 300}, 100, -90, 90, 500, stage()});
  auto& finger = *hint.pFinger;
  auto tip = [&] { return finger.localToContent({0, 0}); };
  EXPECT_NEAR(tip().x, 300, 1e-9);
  EXPECT_NEAR(tip().y, 200, 1e-9) << "straight above the centre";
  begin(hint);
  at(1100 + kFrame);
  EXPECT_NEAR(tip().x, 400, 1e-9) << "a quarter circle to the right";
  EXPECT_NEAR(tip().y, 300, 1e-9);
  // The finger is turned inside a group that turns too, so its own rotation must be the opposite
  // of the group's, at the end of the turn and on the way.
  EXPECT_NEAR(hint.pDisplayGroup->rotation + finger.rotation, 0, 1e-9) << "the finger keeps its orientation";
  at(700);
  EXPECT_NEAR(hint.pDisplayGroup->rotation + finger.rotation, 0, 1e-6);
  // Two full cycles, so that an error added up from one turn to the next would show.
  for (int cycle = 1; cycle <= 2; ++cycle) {
    at(2200 * cycle + kFrame);
    EXPECT_NEAR(tip().x, 300, 1e-9) << cycle;
    EXPECT_NEAR(tip().y, 200, 1e-9) << cycle;
    EXPECT_NEAR(finger.rotation, 0, 1e-9) << cycle;
  }
}

TEST_F(HintTest, CircularDragRestartedAfterAHalfWayHideStartsFromTheMadePose) {
  CircularDrag hint({{300, 300}, 100, -90, 90, 500, stage()});
  begin(hint);
  // 800 ms is 500 ms into the turn, so the hide leaves both rotations at values in between. A
  // restart that turned on from there would not end at exactly 90 and -90.
  at(800);
  hint.hide();
  at(1500);
  begin(hint);
  at(1100 + kFrame);
  EXPECT_NEAR(hint.pDisplayGroup->rotation, 90, 1e-9);
  EXPECT_NEAR(hint.pFinger->rotation, -90, 1e-9);
}

TEST_F(HintTest, AccelerometerRotationKeepsSwingingAfterHide) {
  Accelerometer hint({{200, 100}, "ROTATION", stage()});
  auto& icon = *hint.pIcon;
  EXPECT_EQ(icon.alpha, 0.8);
  EXPECT_FALSE(icon.isVisible);
  EXPECT_EQ(icon.width(), 226);
  begin(hint);
  at(500);
  EXPECT_NEAR(icon.rotation, 30, 1e-9);
  at(1500);
  EXPECT_NEAR(icon.rotation, -30, 1e-9);
  // This hide only fades the icon: its alpha reaches 0 while it stays visible and keeps swinging
  // between 30 and -30, one side every 1000 ms.
  hint.hide();
  at(2500);
  EXPECT_NEAR(icon.rotation, 30, 1e-9);
  EXPECT_EQ(icon.alpha, 0);
  at(3500);
  EXPECT_NEAR(icon.rotation, -30, 1e-9);
  EXPECT_TRUE(icon.isVisible);
}

TEST_F(HintTest, AccelerometerWarpRunsItsEightStepsAndLoops) {
  Accelerometer hint({{}, "", stage()});
  auto& icon = *hint.pIcon;
  EXPECT_EQ(icon.x, 666);
  begin(hint);
  struct Step {
    double t;
    int corner;
    engine::Point offset;
  };
  // Eight steps of 500 ms make a loop of 4000 ms, so 4500 ms repeats the offsets of 500 ms. The
  // rows must stay in order of time; two rows with the same time check two corners without moving
  // the clock.
  const Step steps[] = {
      {500, 1, {30, 30}},   {500, 4, {-30, 30}},  {1000, 1, {0, 0}},     {1500, 1, {-30, 0}},
      {1500, 4, {30, 0}},   {2500, 2, {30, -30}}, {2500, 4, {0, 0}},     {3500, 3, {-30, -30}},
      {3500, 4, {-30, 30}}, {4000, 3, {0, 0}},    {4500, 1, {30, 30}},  // the loop again
  };
  for (const Step& s : steps) {
    at(s.t);
    engine::Point offset = icon.cornerOffset(s.corner);
    EXPECT_NEAR(offset.x, s.offset.x, 1e-9) << s.t << " corner " << s.corner;
    EXPECT_NEAR(offset.y, s.offset.y, 1e-9) << s.t << " corner " << s.corner;
  }
  hint.destroy();
  at(6000);
  EXPECT_EQ(env.engine().transitions().count(), 0u);
}

TEST_F(HintTest, CutDrawsAtMostFiveFadingLinesAFrame) {
  Cut hint({{100, 100}, {700, 100}, 500, stage()});
  auto group = std::dynamic_pointer_cast<engine::Group>(hint.pDisplayGroup);
  begin(hint);
  std::size_t most = 0;
  for (int frame = 0; frame < 30; ++frame) {
    const std::size_t before = group->numChildren();
    env.engine().runtime().step();
    // Lines also fade away during a frame, so the count can fall. The min keeps the unsigned
    // subtraction from wrapping: from 20 children to 17 gives 17 - 17 = 0.
    most = std::max(most, group->numChildren() - std::min(before, group->numChildren()));
    EXPECT_LE(hint.pTrail.size(), Cut::kTrailPoints + 1);
  }
  EXPECT_GT(most, 0u);
  std::size_t lines = 0;
  for (const auto& child : group->children()) {
    if (auto line = std::dynamic_pointer_cast<engine::Line>(child)) {
      ++lines;
      EXPECT_LE(line->strokeWidth, Cut::kLineWidth);
    }
  }
  // Each frame adds at most 5, and each lives 250 ms (8 frames).
  EXPECT_LE(lines, 5u * 9u);
  EXPECT_EQ(group->children().back(), hint.pFinger) << "the finger stays on top";
  hint.destroy();
  EXPECT_TRUE(group->isRemoved());
  env.advance(1000);
  EXPECT_EQ(env.engine().transitions().count(), 0u);
}

TEST_F(HintTest, CutFrameLinesStopWithTheTrail) {
  Cut hint({{100, 100}, {700, 100}, 500, stage()});
  auto group = std::dynamic_pointer_cast<engine::Group>(hint.pDisplayGroup);
  env.advance(500);
  EXPECT_EQ(group->numChildren(), 1u) << "no trail before the start";
  begin(hint);
  // A line lives 250 ms, so for the finger to be the only child at 1400 ms, drawing must have
  // stopped by about 1150 ms, soon after the arrival at 1100.
  at(1100 + 300);  // the way back: trail off, earlier lines faded away
  EXPECT_FALSE(hint.pTrailOn);
  EXPECT_EQ(group->numChildren(), 1u);
}

TEST_F(HintTest, TapShowsAndHidesTheLoopingHand) {
  Tap hint({{300, 400}, 500, stage()});
  auto hand = std::dynamic_pointer_cast<SpineObject>(hint.pDisplayGroup);
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->x, 300);
  EXPECT_EQ(hand->y, 400);
  EXPECT_FALSE(hand->isVisible);
  EXPECT_EQ(hand->alpha, 0);
  EXPECT_EQ(hand->getCurrentAnimation(0), "animation");
  // Unlike the drag, the hand appears and disappears at once, so the clock is not moved between
  // the calls and the checks.
  hint.startAnimation();
  EXPECT_TRUE(hand->isVisible);
  EXPECT_EQ(hand->alpha, 1);
  hint.hide();
  EXPECT_FALSE(hand->isVisible);
  // The animation stays set while the hand is hidden, as it was before the first start; showing
  // and hiding do not touch it.
  EXPECT_EQ(hand->getCurrentAnimation(0), "animation");
  hint.destroy();
  EXPECT_TRUE(hand->isRemoved());
}

}  // namespace
}  // namespace zendra::instructions
