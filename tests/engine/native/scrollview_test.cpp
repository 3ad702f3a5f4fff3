/*
 * Sends touches to a scroll view frame by frame and checks who owns the touch and where the
 * content stands. A touch first belongs to the content under it; once it moves far enough along a
 * scrolling axis, the view takes the focus and the content hears "cancelled". From there the drag
 * moves the scroll position, kept between 0 and maxScroll, and a quick lift turns into a glide
 * that the runtime's frames carry on. Most tests use a list of 1000 units in a box of 300, which
 * leaves a range of 700.
 */
#include "engine/native/scrollview.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"
#include "engine/native/widgetrig.h"

namespace engine {
namespace {

class ScrollViewTest : public ::testing::Test {
 protected:
  testing::WidgetRig rig;
  std::vector<std::string> journal;

  // A vertical list 300 x 300 at the stage's origin over 1000 units of content.
  std::shared_ptr<ScrollView> list(ScrollViewOptions o = {}) {
    o.horizontalScrollDisabled = true;
    o.scrollHeight = 1000;
    return ScrollView::create(rig.runtime, rig.input, o, rig.stage.get());
  }
  // An entry of the content that writes down its touches; with holds it
  // takes the touch's focus when it begins.
  std::shared_ptr<Rect> entry(ScrollView& view, bool holds) {
    auto r = make<Rect>(&view.content(), 150, 150, 200, 200);
    // The capture replaces r with a raw pointer. Holding the shared pointer would make the object
    // own itself through its own handler and never be freed.
    r->touch().add([this, r = r.get(), holds](const TouchEvent& ev) {
      journal.push_back(touchPhaseName(ev.phase));
      // With the focus set, later phases of this touch go to r; the view has to win them back.
      if (holds && ev.phase == TouchPhase::Began) rig.input.setFocus(r, ev.id);
      return true;
    });
    return r;
  }
  std::string joined() const { return testing::joinLines(journal); }
};

TEST_F(ScrollViewTest, TheViewTakesTheTouchBackFromItsContentPastTheDistance) {
  // The outcome must be the same whether or not the content has claimed the touch.
  for (bool holds : {true, false}) {
    SCOPED_TRACE(holds ? "content holding the focus" : "content without focus");
    journal.clear();
    auto view = list();
    entry(*view, holds);
    rig.input.touchNow(TouchPhase::Began, 150, 200);
    rig.input.touchNow(TouchPhase::Moved, 150, 196);
    rig.input.touchNow(TouchPhase::Moved, 150, 191);  // 9 units: still the content's
    EXPECT_EQ(view->scrollPosition().y, 0);
    EXPECT_EQ(joined(), "began moved moved");

    rig.input.touchNow(TouchPhase::Moved, 150, 188);  // 12 units: the view's now
    EXPECT_EQ(joined(), "began moved moved moved cancelled");
    EXPECT_EQ(rig.input.focus(0), view.get());
    EXPECT_TRUE(view->isDragging());
    // Counted from where the view took over, so the content does not jump.
    EXPECT_EQ(view->scrollPosition().y, 0);
    // From 188, where the view took over, to 138 makes 50. Counted from the start at 200 it would
    // be 62.
    rig.input.touchNow(TouchPhase::Moved, 150, 138);
    EXPECT_DOUBLE_EQ(view->scrollPosition().y, 50);
    rig.input.touchNow(TouchPhase::Ended, 150, 138);
    EXPECT_EQ(joined(), "began moved moved moved cancelled");  // the content heard no more
    view->removeSelf();
  }
}

TEST_F(ScrollViewTest, OnlyMotionAlongAScrollingAxisCountsTowardsTheDistance) {
  auto view = list();
  entry(*view, true);
  rig.input.touchNow(TouchPhase::Began, 150, 200);
  rig.input.touchNow(TouchPhase::Moved, 200, 205);  // 50 across, 5 down
  // Now 30 across but just 5 up from the start, so the vertical distance is still not reached.
  rig.input.touchNow(TouchPhase::Moved, 120, 195);
  rig.input.touchNow(TouchPhase::Ended, 120, 195);
  EXPECT_EQ(joined(), "began moved moved ended");
  EXPECT_EQ(view->scrollPosition().y, 0);
}

TEST_F(ScrollViewTest, ATouchGivenToSomethingOutsideTheViewIsLeftAlone) {
  auto view = list();
  // It lies in the top layer, outside the view, so the view has no claim on a touch it holds.
  auto lifted = make<Rect>(&rig.stage->topLayer(), 800, 800, 50, 50);
  std::vector<std::string> liftedHeard;
  lifted->touch().add([&](const TouchEvent& ev) { return liftedHeard.push_back(touchPhaseName(ev.phase)), true; });
  auto r = make<Rect>(&view->content(), 150, 150, 200, 200);
  r->touch().add([&](const TouchEvent& ev) {
    // A sideways pull lifts the entry out of the list: the touch goes with it.
    if (ev.phase == TouchPhase::Began) rig.input.setFocus(r.get(), ev.id);
    // The entry hears the first move and passes the touch on, so lifted hears the second move and
    // the end. That second move is 100 units up from the start, and the list still must not
    // scroll.
    if (ev.phase == TouchPhase::Moved) rig.input.setFocus(lifted.get(), ev.id);
    return true;
  });
  rig.input.touchNow(TouchPhase::Began, 150, 200);
  rig.input.touchNow(TouchPhase::Moved, 150, 202);
  rig.input.touchNow(TouchPhase::Moved, 150, 100);
  rig.input.touchNow(TouchPhase::Ended, 150, 100);
  EXPECT_EQ(view->scrollPosition().y, 0);
  EXPECT_EQ(liftedHeard, (std::vector<std::string>{"moved", "ended"}));
}

TEST_F(ScrollViewTest, ContentCanHandTheTouchOverItself) {
  auto view = list();
  auto r = make<Rect>(&view->content(), 150, 150, 200, 200);
  r->touch().add([&](const TouchEvent& ev) {
    journal.push_back(touchPhaseName(ev.phase));
    if (ev.phase == TouchPhase::Began) rig.input.setFocus(r.get(), ev.id);
    // The content acts at 7 units, before the view would at its own larger distance.
    if (ev.phase == TouchPhase::Moved && std::abs(ev.y - ev.yStart) >= 7) view->takeFocus(ev);
    return true;
  });
  rig.input.touchNow(TouchPhase::Began, 150, 200);
  rig.input.touchNow(TouchPhase::Moved, 150, 192);  // 8 up: handed over, before the view's own distance
  // From 192, where the touch was handed over, to 162 gives 30.
  rig.input.touchNow(TouchPhase::Moved, 150, 162);
  EXPECT_EQ(joined(), "began moved");  // handed over, not cancelled
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 30);
}

TEST_F(ScrollViewTest, ADragOnTheBackgroundScrollsAndStopsAtTheEnds) {
  auto view = list();
  rig.input.touchNow(TouchPhase::Began, 150, 290);
  rig.input.touchNow(TouchPhase::Moved, 150, 285);
  EXPECT_FALSE(view->isDragging());  // a tap's wobble scrolls nothing
  rig.input.touchNow(TouchPhase::Moved, 150, 270);  // past the distance: counted from here
  // From 270 to 70 scrolls by 200.
  rig.input.touchNow(TouchPhase::Moved, 150, 70);
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 200);
  // That would be 2270 units, so the position stops at 1000 - 300 = 700.
  rig.input.touchNow(TouchPhase::Moved, 150, -2000);
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, view->maxScroll().y);
  EXPECT_DOUBLE_EQ(view->maxScroll().y, 700);
  rig.input.touchNow(TouchPhase::Moved, 150, 5000);
  EXPECT_EQ(view->scrollPosition().y, 0);
  EXPECT_EQ(view->scrollPosition().x, 0);  // the other axis never moves
}

TEST_F(ScrollViewTest, AFlickGlidesWithDecayingSpeedAndStopsWithinBounds) {
  auto view = list();
  // 180 units in 6 steps.
  rig.drag(150, 290, 150, 110, 6);  // 30 units a frame upwards
  rig.input.touchNow(TouchPhase::Ended, 150, 110);
  ASSERT_TRUE(view->isGliding());
  const double atRelease = view->scrollPosition().y;
  double speed = view->velocity().y;
  // Velocity is in units per millisecond and positive when the content scrolls towards its end.
  EXPECT_NEAR(speed, 30 / Runtime::kFrameMs, 1e-9);
  double last = atRelease;
  for (int frame = 0; frame < 10; ++frame) {
    rig.runtime.step();
    EXPECT_GT(view->scrollPosition().y, last);
    EXPECT_LT(view->velocity().y, speed);
    last = view->scrollPosition().y;
    speed = view->velocity().y;
  }
  rig.runtime.advance(10000);
  EXPECT_FALSE(view->isGliding());
  const double rest = view->scrollPosition().y;
  EXPECT_GT(rest, atRelease);
  EXPECT_LE(rest, view->maxScroll().y);
  // Once the glide is over, further frames must not move the content.
  rig.runtime.advance(1000);
  EXPECT_EQ(view->scrollPosition().y, rest);
}

TEST_F(ScrollViewTest, AGlideIntoTheEndStopsExactlyThere) {
  auto view = list();
  // Just 50 units remain before the end at 700, while the flick makes 60 a step.
  view->scrollTo(0, 650);
  rig.drag(150, 290, 150, 110, 3);  // a fast flick towards the end
  rig.input.touchNow(TouchPhase::Ended, 150, 110);
  rig.runtime.advance(3000);
  EXPECT_DOUBLE_EQ(view->scrollPosition().y, 700);
  EXPECT_FALSE(view->isGliding());
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingLeavesNoGlide) {
  auto view = list();
  rig.drag(150, 290, 150, 110, 6);
  // 300 ms without a move let the speed fade, so the lift starts no glide.
  rig.runtime.advance(300);
  rig.input.touchNow(TouchPhase::Ended, 150, 110);
  EXPECT_FALSE(view->isGliding());
}

TEST_F(ScrollViewTest, ScrollToClampsAndAnimatesToTheExactTarget) {
  auto view = list();
  view->scrollTo(0, 5000);
  EXPECT_EQ(view->scrollPosition().y, 700);
  view->scrollTo(0, -10);
  EXPECT_EQ(view->scrollPosition().y, 0);

  view->scrollTo(0, 400, 300);
  // Half of the 300 ms. The test asks for a point somewhere between, so it holds for any easing
  // that stays within the two ends.
  rig.runtime.advance(150);
  const double halfway = view->scrollPosition().y;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 400);
  // At 350 ms the animation is over, and the position must equal the target exactly, without
  // rounding left over.
  rig.runtime.advance(200);
  EXPECT_EQ(view->scrollPosition().y, 400);
  // The content moved with it.
  EXPECT_EQ(view->content().y, -400);
}

TEST_F(ScrollViewTest, ContentScrolledOutOfTheBoxCannotBeTouched) {
  auto view = list();
  auto r = entry(*view, false);  // 50..250 down the content
  // The entry now lies at -350 to -150, above the box, so a touch at 100 meets the content at 500,
  // where nothing is.
  view->scrollTo(0, 400);
  rig.input.touchNow(TouchPhase::Began, 150, 100);
  rig.input.touchNow(TouchPhase::Ended, 150, 100);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ScrollViewTest, PaddingsAndTheContentsOwnSizeMakeTheRange) {
  ScrollViewOptions o;
  o.horizontalScrollDisabled = true;
  o.bottomPadding = 15;
  auto view = ScrollView::create(rig.runtime, rig.input, o, rig.stage.get());
  EXPECT_EQ(view->maxScroll().y, 0);  // empty content: nothing to scroll
  auto guide = make<Rect>(&view->content(), 0, 0, 612, 795);
  // Objects are placed by their centre unless told otherwise. With the anchors at 0 the guide
  // reaches from 0 to 795, which gives a range of 795 + 15 - 300 = 510.
  guide->anchorX = guide->anchorY = 0;
  EXPECT_DOUBLE_EQ(view->maxScroll().y, 795 + 15 - 300);
  // The guide is wider than the box, but the horizontal axis is disabled.
  EXPECT_EQ(view->maxScroll().x, 0);
}

TEST_F(ScrollViewTest, EventsTellTheDragsPhases) {
  auto view = list();
  std::vector<std::string> phases;
  view->scrollEvents().add([&](const ScrollEvent& ev) {
    // Repeats of a phase are folded into one, so the number of moves does not matter.
    if (phases.empty() || phases.back() != ev.phase) phases.push_back(ev.phase);
    return true;
  });
  rig.drag(150, 290, 150, 200, 3);
  // The rest keeps the lift from starting a glide, so that "ended" closes the list.
  rig.runtime.advance(300);
  rig.input.touchNow(TouchPhase::Ended, 150, 200);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));
}

}  // namespace
}  // namespace engine
