/*
 * Checks how touches, taps, keys and tilt readings travel from the input system to their
 * listeners. touchNow delivers a touch at once: to the object that holds the touch's focus, or
 * else to the objects under the point from front to back until a listener handles it. The inject
 * calls queue input instead, and the runtime hands it out in the input step of a frame. A shared
 * Journal notes each event as "name:phase" in the order it was heard, and the tests compare that
 * record with an expected line. Time is the runtime's own clock, so tests must advance it for
 * holds and repeated taps to count.
 */
#include "engine/input/inputsystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "support/testbox.h"

namespace engine {
namespace {

using testing::Journal;
using testing::TestBox;

class InputTest : public ::testing::Test {
 protected:
  Runtime runtime;
  StagePtr stage = makeStage();
  // Built from the runtime and the stage, so it has to be declared after them.
  InputSystem input{runtime, *stage};
  Journal journal;

  // A box with its top-left corner at (x, y), listened to by the journal.
  std::shared_ptr<TestBox> box(const std::string& name, double x, double y, double w = 100, double h = 100,
                               Group* parent = nullptr, bool handles = true) {
    auto b = make<TestBox>(parent ? parent : stage.get(), w, h);
    // With the anchor at 0, x and y are the top-left corner, so the default box at (0, 0) covers 0
    // to 100 both ways.
    b->anchorX = b->anchorY = 0;
    b->x = x;
    b->y = y;
    b->name = name;
    journal.listen(*b, handles);
    return b;
  }

  // A touch down and up at one point, held for holdMs.
  void tapAt(double x, double y, double holdMs = 100, TouchId id = 0) {
    input.touchNow(TouchPhase::Began, x, y, id);
    // The hold takes time on the runtime's clock, which decides whether the touch still counts as
    // a tap.
    runtime.advance(holdMs);
    input.touchNow(TouchPhase::Ended, x, y, id);
  }
};

TEST_F(InputTest, PropagationGoesFrontToBackAndStopsAtTheListenerThatHandledIt) {
  box("back", 0, 0);
  box("middle", 0, 0);
  // Objects made later lie in front, so this one hears the touch first and passes it on; "middle"
  // handles it and "back" hears nothing.
  box("front", 0, 0, 100, 100, nullptr, /*handles=*/false);
  input.touchNow(TouchPhase::Began, 50, 50);
  EXPECT_EQ(journal.joined(), "front:began middle:began");

  // Of two listeners on one object, the first that handles it is the last.
  journal.lines.clear();
  auto solo = box("solo", 500, 500);
  int second = 0;
  // The comma counts the call and then returns true. The journal's listener was added first and
  // handles the touch, so this one must not run.
  solo->touch().add([&](const TouchEvent&) { return ++second, true; });
  // Touch 0 is still down, and beginning it again would cancel it first, so this touch has an id
  // of its own.
  input.touchNow(TouchPhase::Began, 550, 550, 1);
  EXPECT_EQ(journal.joined(), "solo:began");
  EXPECT_EQ(second, 0);
}

TEST_F(InputTest, AGroupHearsTheTouchesOfItsChildrenRightAfterThem) {
  auto group = make<Group>(stage.get());
  group->name = "group";
  // Moves the child with it: the child covers x 200 to 300 on the stage, the same place as
  // "under".
  group->x = 200;
  journal.listen(*group, /*handles=*/false);
  box("child", 0, 0, 100, 100, group.get(), /*handles=*/false);
  // Made after the group, so it would lie in front of it; toBack puts it behind.
  box("under", 200, 0, 100, 100, nullptr, /*handles=*/false)->toBack();

  input.touchNow(TouchPhase::Began, 250, 50);
  EXPECT_EQ(journal.joined(), "child:began group:began under:began");

  // Beside the child the group has nothing under the point.
  journal.lines.clear();
  // At x 150 the point is left of both the group's child and the box behind, so nobody hears it.
  input.touchNow(TouchPhase::Began, 150, 50, 1);
  EXPECT_EQ(journal.joined(), "");
}

TEST_F(InputTest, HiddenAndTransparentObjectsAreHitOnlyWhenHitTestable) {
  struct Case {
    bool visible;
    double alpha;
    bool hitTestable;
    const char* reached;
  };
  // Hidden objects and those with an alpha of 0 let the touch through to the back unless they are
  // hit-testable. An alpha of 0.01 is still hit, so the limit is zero itself and not what the eye
  // can see.
  const Case cases[] = {
      {true, 1, false, "front:began"},   {false, 1, false, "back:began"}, {true, 0, false, "back:began"},
      {false, 1, true, "front:began"},   {true, 0, true, "front:began"},  {true, 0.01, false, "front:began"},
  };
  box("back", 0, 0);
  auto front = box("front", 0, 0);
  TouchId id = 0;
  for (const auto& c : cases) {
    front->isVisible = c.visible;
    front->alpha = c.alpha;
    front->isHitTestable = c.hitTestable;
    journal.lines.clear();
    // The touches never end, so each case takes a new id to avoid cancelling the one before.
    input.touchNow(TouchPhase::Began, 50, 50, ++id);
    EXPECT_EQ(journal.joined(), c.reached) << "visible " << c.visible << " alpha " << c.alpha << " hitTestable "
                                            << c.hitTestable;
  }
}

TEST_F(InputTest, AHiddenGroupTakesItsChildrenOutOfReachUnlessHitTestable) {
  box("back", 0, 0);
  auto group = make<Group>(stage.get());
  group->name = "group";
  box("child", 0, 0, 100, 100, group.get());
  group->isVisible = false;
  input.touchNow(TouchPhase::Began, 50, 50, 1);
  EXPECT_EQ(journal.joined(), "back:began");

  // The flag on the hidden group alone is enough to bring its child back within reach.
  group->isHitTestable = true;
  journal.lines.clear();
  input.touchNow(TouchPhase::Began, 50, 50, 2);
  EXPECT_EQ(journal.joined(), "child:began");
}

TEST_F(InputTest, FocusMovedInTheMiddleOfATouchSendsTheRestToTheNewObject) {
  // The journal's listener comes first and does not handle the touch, so it notes each event and
  // then lets the listeners added below hear it.
  auto a = box("a", 0, 0, 100, 100, nullptr, /*handles=*/false);
  auto b = box("b", 300, 0, 100, 100, nullptr, /*handles=*/false);
  std::vector<std::string> seen;
  a->touch().add([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) input.setFocus(e.target, e.id);
    if (e.phase == TouchPhase::Moved) input.setFocus(b.get(), e.id);
    // The move being delivered still belongs to a; the change counts from the next event on.
    return true;
  });
  b->touch().add([&](const TouchEvent& e) {
    seen.push_back(std::to_string(e.x) + (e.isFocused ? " focused" : "") + (e.target == b.get() ? " b" : ""));
    return true;
  });

  input.touchNow(TouchPhase::Began, 50, 50);
  input.touchNow(TouchPhase::Moved, 60, 50);   // over a: a hands the focus to b
  input.touchNow(TouchPhase::Moved, 50, 50);   // over a, but b has the focus
  input.touchNow(TouchPhase::Ended, 900, 900);  // outside both
  EXPECT_EQ(journal.joined(), "a:began a:moved b:moved b:ended");
  // One entry for the move and one for the end. The second is at 900, outside both boxes, and
  // still reaches b, marked as focused.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::to_string(900.0) + " focused b");

  // The focus ended with the touch: the next one goes by hit test again.
  journal.lines.clear();
  input.touchNow(TouchPhase::Began, 350, 50);
  EXPECT_EQ(journal.joined(), "b:began");
  EXPECT_EQ(input.focus(0), nullptr);
}

TEST_F(InputTest, ReleasingTheFocusReturnsTheTouchToHitTests) {
  auto a = box("a", 0, 0);
  box("b", 300, 0);
  input.touchNow(TouchPhase::Began, 50, 50);
  ASSERT_TRUE(input.setFocus(a.get(), 0));
  // The point is over b, but the focus keeps the touch with a.
  input.touchNow(TouchPhase::Moved, 350, 50);
  // A null object releases the focus of this one touch, so its end goes to b, the box under the
  // point.
  EXPECT_TRUE(input.setFocus(nullptr, 0));
  input.touchNow(TouchPhase::Ended, 350, 50);
  EXPECT_EQ(journal.joined(), "a:began a:moved b:ended");
  EXPECT_FALSE(input.setFocus(a.get(), 7)) << "no touch 7 is down";
}

TEST_F(InputTest, AFocusOnARemovedObjectIsDropped) {
  auto a = box("a", 0, 0);
  box("b", 300, 0);
  input.touchNow(TouchPhase::Began, 50, 50);
  input.setFocus(a.get(), 0);
  a->removeSelf();
  // Removal takes effect at once, without waiting for the next touch event.
  EXPECT_EQ(input.focus(0), nullptr);
  // With the focus gone the touch goes by hit test again and reaches b, although it began on a.
  input.touchNow(TouchPhase::Moved, 350, 50);
  input.touchNow(TouchPhase::Ended, 350, 50);
  EXPECT_EQ(journal.joined(), "a:began b:moved b:ended");
  EXPECT_FALSE(input.setFocus(a.get(), 0)) << "a removed object cannot take the focus";
}

TEST_F(InputTest, AnObjectRemovedByAListenerInFrontIsNotReached) {
  auto back = box("back", 0, 0);
  // The journal does not listen to this box, so an empty record means that "back" heard nothing.
  auto front = make<TestBox>(stage.get(), 100, 100);
  front->anchorX = front->anchorY = 0;
  front->touch().add([&](const TouchEvent&) {
    back->removeSelf();
    // Not handling the touch sends it on towards "back", which has already left the stage by then.
    return false;
  });
  input.touchNow(TouchPhase::Began, 50, 50);
  EXPECT_EQ(journal.joined(), "");
}

TEST_F(InputTest, TapsAndTouchesAreSeparate) {
  struct Step {
    TouchPhase phase;
    // The wait comes after the step, so the hold of a quick tap is the time given with its first
    // step.
    double x, y, afterMs;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* expected;
  };
  using P = TouchPhase;
  // The wobble strays about 13 units (10 across, 8 down) and is still a tap, while 40 units make a
  // drag. Having strayed that far once is enough: a drag that returns to its start gives no tap.
  // Neither a hold of a second nor a cancelled touch gives one.
  const Case cases[] = {
      {"a quick tap", {{P::Began, 50, 50, 100}, {P::Ended, 50, 50, 0}}, "box:began box:ended box:tap1"},
      {"a small wobble",
       {{P::Began, 50, 50, 50}, {P::Moved, 60, 58, 50}, {P::Ended, 55, 55, 0}},
       "box:began box:moved box:ended box:tap1"},
      {"a drag", {{P::Began, 10, 50, 50}, {P::Moved, 90, 50, 50}, {P::Ended, 90, 50, 0}},
       "box:began box:moved box:ended"},
      {"a drag that comes back", {{P::Began, 50, 50, 50}, {P::Moved, 90, 50, 50}, {P::Ended, 50, 50, 0}},
       "box:began box:moved box:ended"},
      {"a long press", {{P::Began, 50, 50, 1000}, {P::Ended, 50, 50, 0}}, "box:began box:ended"},
      {"a cancelled touch", {{P::Began, 50, 50, 100}, {P::Cancelled, 50, 50, 0}}, "box:began box:cancelled"},
  };
  box("box", 0, 0);
  for (const auto& c : cases) {
    journal.lines.clear();
    for (const auto& s : c.steps) {
      input.touchNow(s.phase, s.x, s.y);
      runtime.advance(s.afterMs);
    }
    // The cases tap the same place, and without this pause a tap could count as a repeat of an
    // earlier one.
    runtime.advance(1000);  // no repeated taps between the cases
    EXPECT_EQ(journal.joined(), c.expected) << c.what;
  }
}

TEST_F(InputTest, RepeatedTapsCountUpInNumTaps) {
  box("box", 0, 0, 400, 400);
  tapAt(50, 50);
  runtime.advance(100);
  tapAt(55, 50);
  runtime.advance(100);
  tapAt(50, 52);
  // A second without a tap starts the count again at 1.
  runtime.advance(1000);  // too late to repeat
  tapAt(50, 50);
  runtime.advance(100);
  // Soon enough to repeat but too far from the last tap, so the count starts at 1 again. The box
  // is 400 wide so that both places lie on it.
  tapAt(300, 300);  // too far to repeat
  EXPECT_EQ(journal.joined(),
            "box:began box:ended box:tap1 box:began box:ended box:tap2 box:began box:ended box:tap3 "
            "box:began box:ended box:tap1 box:began box:ended box:tap1");
}

TEST_F(InputTest, ATapPropagatesLikeATouchAndIgnoresTheTouchFocus) {
  auto back = box("back", 0, 0);
  box("front", 0, 0, 100, 100, nullptr, /*handles=*/false);
  auto other = box("other", 300, 0);
  input.touchNow(TouchPhase::Began, 50, 50);
  // Only the end of the touch goes to "other". The tap that follows it goes by hit test at (50,
  // 50), through "front", which does not handle it, to "back".
  input.setFocus(other.get(), 0);
  input.touchNow(TouchPhase::Ended, 50, 50);
  EXPECT_EQ(journal.joined(), "front:began back:began other:ended front:tap1 back:tap1");
}

TEST_F(InputTest, SeveralTouchesAtOnceKeepTheirOwnFocus) {
  auto left = box("left", 0, 0, 100, 100, nullptr, /*handles=*/false);
  auto right = box("right", 300, 0, 100, 100, nullptr, /*handles=*/false);
  for (auto* b : {left.get(), right.get()}) {
    b->touch().add([this](const TouchEvent& e) {
      // The usual way to hold on to a touch: the target takes the focus for the id of the event,
      // so one listener serves both boxes.
      if (e.phase == TouchPhase::Began) input.setFocus(e.target, e.id);
      return true;
    });
  }
  input.touchNow(TouchPhase::Began, 50, 50, 1);
  input.touchNow(TouchPhase::Began, 350, 50, 2);
  EXPECT_EQ(input.touchesDown(), 2u);
  // The two touches swap places, so a hit test would send each to the wrong box; the focus keeps
  // them apart.
  input.touchNow(TouchPhase::Moved, 360, 50, 1);  // over right, but held by left
  input.touchNow(TouchPhase::Moved, 60, 50, 2);   // over left, but held by right
  input.touchNow(TouchPhase::Ended, 360, 50, 1);
  // The end of touch 1 releases its own focus and leaves that of touch 2 in place.
  EXPECT_EQ(input.focus(2), right.get());
  input.touchNow(TouchPhase::Ended, 60, 50, 2);
  EXPECT_EQ(journal.joined(), "left:began right:began left:moved right:moved left:ended right:ended");
  EXPECT_EQ(input.touchesDown(), 0u);
}

TEST_F(InputTest, ATouchThatBeginsAgainCancelsTheOneWhoseEndWasLost) {
  auto a = box("a", 0, 0);
  input.touchNow(TouchPhase::Began, 50, 50);
  input.setFocus(a.get(), 0);
  // The same id begins a second time with no end between. The old touch is cancelled first, and a
  // hears that through its focus; the new one starts over nothing and without a focus.
  input.touchNow(TouchPhase::Began, 500, 500);
  EXPECT_EQ(journal.joined(), "a:began a:cancelled");
  EXPECT_EQ(input.focus(0), nullptr);
}

TEST_F(InputTest, ATouchThatNeverBeganIsIgnored) {
  box("a", 0, 0);
  LogCapture log;
  // A move or an end with an id that is not down reaches no object and is noted in the log.
  input.touchNow(TouchPhase::Moved, 50, 50, 3);
  input.touchNow(TouchPhase::Ended, 50, 50, 3);
  EXPECT_EQ(journal.joined(), "");
  EXPECT_TRUE(log.contains("without having begun"));
}

TEST_F(InputTest, RuntimeListenersHearEveryTouchAndTapAfterTheObjects) {
  box("box", 0, 0);
  input.touch().add([&](const TouchEvent& e) {
    journal.lines.push_back(std::string("runtime:") + touchPhaseName(e.phase));
    // The box has already handled these touches and the runtime's listeners still hear them, so
    // handling an event stops it among the objects alone.
    return true;
  });
  input.tap().add([&](const TapEvent& e) {
    journal.lines.push_back("runtime:tap" + std::to_string(e.numTaps));
    return true;
  });
  tapAt(50, 50);
  // A touch with no object under it is heard here too.
  input.touchNow(TouchPhase::Began, 700, 700, 1);  // over nothing
  EXPECT_EQ(journal.joined(), "box:began runtime:began box:ended runtime:ended box:tap1 runtime:tap1 runtime:began");
}

TEST_F(InputTest, InjectedInputWaitsForTheFramesInputStep) {
  box("box", 0, 0);
  std::string atEnterFrame;
  runtime.events().enterFrame.add([&](const FrameEvent&) {
    // Copies the record as it stands when the frame's enterFrame event comes, which shows whether
    // the input was delivered before it.
    atEnterFrame = journal.joined();
    return false;
  });
  std::vector<std::string> keys;
  runtime.events().key.add([&](const KeyEvent& k) {
    keys.push_back(k.keyName + ":" + k.phase);
    return true;
  });
  double accel = 0;
  // The comma stores the value and then returns true, which marks the event as handled.
  runtime.events().accelerometer.add([&](const AccelerometerEvent& a) { return accel = a.xGravity, true; });
  std::string orientation;
  runtime.events().orientation.add([&](const OrientationEvent& o) { return orientation = o.type, true; });

  input.injectTouch(TouchPhase::Began, 50, 50);
  input.injectKey("back");
  // The braces fill the first field, xGravity, which the listener above reads.
  input.injectAccelerometer(AccelerometerEvent{0.5});
  input.injectOrientation(OrientationEvent{"landscapeLeft"});
  // The queue holds one entry for each inject call, and nothing is delivered until the step.
  EXPECT_EQ(input.pending(), 4u);
  EXPECT_EQ(journal.joined(), "");
  EXPECT_TRUE(keys.empty());

  runtime.step();
  EXPECT_EQ(atEnterFrame, "box:began") << "input runs before the frame's other steps";
  EXPECT_EQ(keys, std::vector<std::string>{"back:down"});
  EXPECT_EQ(accel, 0.5);
  EXPECT_EQ(orientation, "landscapeLeft");
  EXPECT_EQ(input.pending(), 0u);
}

TEST_F(InputTest, InputQueuedByAListenerWaitsForTheNextFrame) {
  auto b = box("box", 0, 0, 100, 100, nullptr, /*handles=*/false);
  b->touch().add([&](const TouchEvent& e) {
    // Queued while the queue is being worked through. It has to wait for the next frame, or a
    // listener that queues input for each event it hears could keep one step from ending.
    if (e.phase == TouchPhase::Began) input.injectTouch(TouchPhase::Ended, 50, 50);
    return false;
  });
  input.injectTouch(TouchPhase::Began, 50, 50);
  runtime.step();
  EXPECT_EQ(journal.joined(), "box:began");
  // The end arrives one frame after the beginning, soon enough to count as a tap.
  runtime.step();
  EXPECT_EQ(journal.joined(), "box:began box:ended box:tap1");
}

TEST_F(InputTest, TouchTimesComeFromTheRuntimeClock) {
  auto b = box("box", 0, 0, 100, 100, nullptr, /*handles=*/false);
  std::vector<double> times;
  // The comma stores the time and then returns false.
  b->touch().add([&](const TouchEvent& e) { return times.push_back(e.time), false; });
  runtime.advance(200);
  input.injectTouch(TouchPhase::Began, 50, 50);
  runtime.advance(100);
  input.injectTouch(TouchPhase::Ended, 50, 50);
  runtime.step();
  ASSERT_EQ(times.size(), 2u);
  // Each event carries the clock as it stood when the touch was queued: 200, then 300 after
  // another 100 ms. The slack allows for a clock added up from frames.
  EXPECT_NEAR(times[0], 200, 1e-6);
  EXPECT_NEAR(times[1], 300, 1e-6);
}

TEST_F(InputTest, AThrowingListenerDoesNotLoseTheRestOfTheQueue) {
  // The journal's listener is added before the one that throws, so it has noted the beginning by
  // the time of the exception.
  auto b = box("box", 0, 0, 100, 100, nullptr, /*handles=*/false);
  b->touch().add([](const TouchEvent& e) -> bool {
    if (e.phase == TouchPhase::Began) throw std::runtime_error("boom");
    return false;
  });
  LogCapture log;
  input.injectTouch(TouchPhase::Began, 50, 50);
  input.injectTouch(TouchPhase::Ended, 50, 50);
  runtime.step();
  EXPECT_TRUE(log.contains("boom"));
  // The exception is logged and costs neither the queued end nor the touch's state: the touch
  // still counts as down, so its end gives a tap.
  EXPECT_EQ(journal.joined(), "box:began box:ended box:tap1");
}

}  // namespace
}  // namespace engine
