/*
 * Drives Transitions by hand-stepping a Runtime and reads the object's properties between steps. A
 * test fills a TransitionParams, starts it with to() or from(), advances by milliseconds or
 * frames, then checks the values and the order of the callbacks gathered in a Calls list. Times
 * are mostly multiples of 100 ms, which is three whole frames, so a halfway point falls exactly on
 * a frame. The later tests cover what may happen in the middle of a run: objects removed,
 * callbacks that cancel or chain, and exceptions.
 */
#include "engine/anim/transitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/group.h"

namespace engine {
namespace {

// 33.33 ms, so 100 ms is 3 frames and 500 ms is 15.
constexpr double kFrame = Runtime::kFrameMs;

// A resizable box with one property of its own, standing in for the image's
// corner offsets: transitions must reach what a subclass adds.
class Box : public DisplayObject {
 public:
  std::string typeName() const override { return "box"; }
  // The origin sits at the anchor: with anchorX 0.5 and w 10 the left edge is at -5.
  Bounds selfBounds() const override { return Bounds::of(-anchorX * w, -anchorY * h, w, h); }
  void setWidth(double v) override { w = v; }
  void setHeight(double v) override { h = v; }
  // Other names go on to the base class, so the box keeps the standard properties and adds corner.
  // The getter and setter must accept the same names, because a transition reads a start value and
  // then writes the same property.
  bool getProperty(std::string_view n, double& out) const override {
    if (n != "corner") return DisplayObject::getProperty(n, out);
    out = corner;
    return true;
  }
  bool setProperty(std::string_view n, double v) override {
    if (n != "corner") return DisplayObject::setProperty(n, v);
    corner = v;
    return true;
  }

  double w = 10, h = 10, corner = 0;

 protected:
  void drawSelf(RenderContext&, const Matrix&, double) override {}
};

// Which callbacks reached an object, in order.
struct Calls {
  // Tests compare the whole list, so an extra or repeated callback fails as surely as a missing
  // one.
  std::vector<std::string> seen;

  // The callback captures this, so the Calls object must stay in place and be alive whenever one
  // can still fire.
  std::function<void(DisplayObject&)> note(std::string what) {
    return [this, what](DisplayObject&) { seen.push_back(what); };
  }
  // Hooks six kinds of callback, so that comparing the list also shows which of them stayed
  // silent. The prefix tells objects apart when several share one list.
  void hookAll(TransitionParams& p, const std::string& prefix = "") {
    p.onStart = note(prefix + "start");
    p.onComplete = note(prefix + "complete");
    p.onCancel = note(prefix + "cancel");
    p.onPause = note(prefix + "pause");
    p.onResume = note(prefix + "resume");
    p.onRepeat = note(prefix + "repeat");
  }
  using List = std::vector<std::string>;
};

class TransitionsTest : public ::testing::Test {
 protected:
  // Leaves delay, iterations, easing and the callbacks at their defaults for the test to change.
  static TransitionParams xTo(double x, double time) {
    TransitionParams p;
    p.set("x", x);
    p.time = time;
    return p;
  }
  // Runs up to frame n (frames are counted from the start of the run).
  void toFrame(int n) { runtime.advance(n * kFrame - runtime.now()); }

  // Declared before transitions, which is built on it and so must be destroyed first.
  Runtime runtime;
  Transitions transitions{runtime};
  std::shared_ptr<Box> box = std::make_shared<Box>();
  Calls calls;
};

TEST_F(TransitionsTest, ValuesFollowTheEasingAndLandExactlyOnTheTarget) {
  struct Case {
    Easing easing;
    double mid;  // value at half time, from 0 to 100
  };
  // outBack overshoots: 100 * 1.0876975 = 108.76975, so values beyond the target must not be
  // clamped on the way.
  const Case cases[] = {{easing::linear, 50}, {easing::inQuad, 25}, {easing::outQuad, 75}, {easing::outBack, 108.76975}};
  for (const auto& c : cases) {
    Runtime rt;
    Transitions ts(rt);
    auto b = std::make_shared<Box>();
    auto p = xTo(100, 400);
    p.easing = c.easing;
    ts.to(b, p);
    rt.advance(200);
    EXPECT_NEAR(b->x, c.mid, 1e-9);
    rt.advance(200);
    // Compared without tolerance, since the end value must be the target itself. The transition is
    // also gone from the count in that same frame.
    EXPECT_EQ(b->x, 100);
    EXPECT_EQ(ts.count(), 0u);
  }
}

TEST_F(TransitionsTest, TheLastFrameHasNoRoundingError) {
  // Pairs where start + (end - start) * 1 is not end in doubles.
  box->x = 0.7;
  box->alpha = 0.2;
  TransitionParams p;
  p.set("x", 0.1).set("alpha", 0.9);
  p.time = 700;
  p.easing = easing::inOutSine;
  transitions.to(box, p);
  runtime.advance(700);
  // 700 ms is 21 frames, so the sum of the frame times must also not leave the transition just
  // short of its end.
  EXPECT_EQ(box->x, 0.1);
  EXPECT_EQ(box->alpha, 0.9);
}

TEST_F(TransitionsTest, TimeIs500MsWhenNotGivenAndEasingLinear) {
  TransitionParams p;
  // Moving 500 units in the default 500 ms makes y equal to the elapsed milliseconds, so a wrong
  // default time or curve shows up directly.
  p.set("y", 500);
  p.onComplete = calls.note("complete");
  transitions.to(box, p);
  toFrame(14);
  EXPECT_NEAR(box->y, 14 * kFrame, 1e-9);
  EXPECT_TRUE(calls.seen.empty());
  runtime.step();
  EXPECT_EQ(box->y, 500);
  EXPECT_EQ(calls.seen, Calls::List{"complete"});
}

TEST_F(TransitionsTest, EveryKindOfNumericPropertyMoves) {
  TransitionParams p;
  // The names take different routes: plain fields, width and height through their virtual setters,
  // a dotted name into the fill colour, and corner through the subclass's overrides.
  p.set("xScale", 3).set("rotation", 90).set("width", 50).set("height", 30).set("fill.g", 0).set("corner", 8);
  p.time = 100;
  transitions.to(box, p);
  runtime.advance(100);
  EXPECT_EQ(box->xScale, 3);
  EXPECT_EQ(box->rotation, 90);
  EXPECT_EQ(box->w, 50);
  EXPECT_EQ(box->h, 30);
  EXPECT_EQ(box->fill.g, 0);
  EXPECT_EQ(box->corner, 8);
}

TEST_F(TransitionsTest, AnUnknownPropertyIsLoggedAndSkipped) {
  LogCapture log;
  TransitionParams p;
  p.set("wobble", 3).set("x", 40);
  p.time = 100;
  p.onComplete = calls.note("complete");
  transitions.to(box, p);
  // The unknown name is reported by to() itself, before a frame has run; the remaining property
  // still moves and the transition completes normally.
  EXPECT_TRUE(log.contains("[Transition]"));
  EXPECT_TRUE(log.contains("wobble"));
  runtime.advance(100);
  EXPECT_EQ(box->x, 40);
  EXPECT_EQ(calls.seen, Calls::List{"complete"});
}

TEST_F(TransitionsTest, DelayStartsFromTheValuesAtItsEnd) {
  auto p = xTo(100, 200);
  p.delay = 200;
  p.onStart = calls.note("start");
  p.onComplete = calls.note("complete");
  transitions.to(box, p);
  toFrame(3);
  EXPECT_EQ(box->x, 0);
  box->x = 10;  // moved during the delay: the transition starts from here
  toFrame(5);
  EXPECT_TRUE(calls.seen.empty());
  toFrame(6);
  EXPECT_EQ(calls.seen, Calls::List{"start"});
  // Frame 6 is the end of the 200 ms delay: onStart runs and the start value is read, but no
  // progress has been made yet.
  EXPECT_EQ(box->x, 10);
  toFrame(9);
  // Frame 9 is 100 ms into the 200 ms run, so x is 10 + 90 * 0.5 = 55. Had the start been read
  // when to() was called, it would be 50.
  EXPECT_NEAR(box->x, 55, 1e-9);
  toFrame(12);
  EXPECT_EQ(box->x, 100);
  EXPECT_EQ((calls.seen), (Calls::List{"start", "complete"}));
}

TEST_F(TransitionsTest, IterationsRestartFromTheStart) {
  auto p = xTo(100, 100);
  p.iterations = 3;
  calls.hookAll(p);
  transitions.to(box, p);
  toFrame(3);
  EXPECT_EQ(box->x, 100);
  toFrame(4);
  // The second round begins again from x = 0, not from the 100 the first one reached, and frame 4
  // is a third of the way through it.
  EXPECT_NEAR(box->x, 100.0 / 3, 1e-9);
  runtime.advance(1000);
  EXPECT_EQ(box->x, 100);
  // Three rounds give two repeats: the end of the last round reports complete instead.
  EXPECT_EQ(calls.seen, (Calls::List{"start", "repeat", "repeat", "complete"}));
}

TEST_F(TransitionsTest, ZeroOrMinusOneIterationsRunForever) {
  for (int iterations : {0, -1}) {
    Runtime rt;
    Transitions ts(rt);
    auto b = std::make_shared<Box>();
    Calls c;
    auto p = xTo(100, 100);
    p.iterations = iterations;
    p.onRepeat = c.note("repeat");
    TransitionId id = ts.to(b, p);
    rt.advance(1000);
    // Each 100 ms round ends with a repeat, the tenth one exactly at 1000 ms, and the transition
    // is still running afterwards.
    EXPECT_EQ(c.seen.size(), 10u);
    EXPECT_TRUE(ts.isRunning(id));
  }
}

TEST_F(TransitionsTest, ContinuousLoopGoesThereAndBack) {
  auto p = xTo(100, 400);
  p.easing = easing::continuousLoop;
  // A start other than 0 shows that the loop returns to the object's own value. The curve ends at
  // 0, so the last frame must give the start value, 20, and not the target that other curves land
  // on.
  box->x = 20;
  transitions.to(box, p);
  runtime.advance(200);
  EXPECT_EQ(box->x, 100);
  runtime.advance(200);
  EXPECT_EQ(box->x, 20);
}

TEST_F(TransitionsTest, FromSetsTheValuesAtOnceAndRunsBack) {
  box->x = 10;
  box->alpha = 1;
  TransitionParams p;
  p.set("x", 110).set("alpha", 0);
  p.time = 200;
  p.delay = 100;
  transitions.from(box, p);
  // The given values are applied inside from(), before the 100 ms delay has passed, so the object
  // does not show its old state while waiting.
  EXPECT_EQ(box->x, 110);
  EXPECT_EQ(box->alpha, 0);
  runtime.advance(200);
  // At 200 ms the delay has used 100 and half of the run is done: x is halfway from 110 back to
  // 10.
  EXPECT_NEAR(box->x, 60, 1e-9);
  EXPECT_NEAR(box->alpha, 0.5, 1e-9);
  runtime.advance(100);
  EXPECT_EQ(box->x, 10);
  EXPECT_EQ(box->alpha, 1);
}

TEST_F(TransitionsTest, DeltaValuesAreOffsets) {
  box->x = 10;
  box->y = 10;
  auto p = xTo(5, 100);
  p.delta = true;
  transitions.to(box, p);
  TransitionParams f;
  f.set("y", -4);
  f.delta = true;
  f.time = 100;
  transitions.from(box, f);
  // With delta, from() starts at 10 - 4 = 6 and returns to 10, while to() above aims at 10 + 5 =
  // 15. The two run side by side on one object because they move different properties.
  EXPECT_EQ(box->y, 6);
  runtime.advance(100);
  EXPECT_EQ(box->x, 15);
  EXPECT_EQ(box->y, 10);
}

TEST_F(TransitionsTest, TimeZeroAppliesTheEndAtTheNextFrame) {
  auto p = xTo(100, 0);
  calls.hookAll(p);
  transitions.to(box, p);
  // Nothing is applied inside to(), even with no time to run; start and complete then both arrive
  // in the next frame.
  EXPECT_EQ(box->x, 0);
  runtime.step();
  EXPECT_EQ(box->x, 100);
  EXPECT_EQ(calls.seen, (Calls::List{"start", "complete"}));
}

TEST_F(TransitionsTest, CancelByIdObjectTagAndAll) {
  struct Case {
    const char* how;
    std::function<void(Transitions&, const DisplayObject*)> cancel;
    Calls::List want;  // which of a (box, tag "t"), b (box), c (other, tag "t") were cancelled
  };
  const Case cases[] = {
      {"object", [](Transitions& ts, const DisplayObject* o) { ts.cancel(o); }, {"a:cancel", "b:cancel"}},
      {"tag", [](Transitions& ts, const DisplayObject*) { ts.cancelTag("t"); }, {"a:cancel", "c:cancel"}},
      {"all", [](Transitions& ts, const DisplayObject*) { ts.cancelAll(); }, {"a:cancel", "b:cancel", "c:cancel"}},
      {"id", [](Transitions& ts, const DisplayObject*) { ts.cancel(TransitionId{1}); }, {"a:cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Runtime rt;
    // A new instance for each case makes the first transition's id 1 again, which the "id" case
    // relies on to hit a.
    Transitions ts(rt);
    auto mine = std::make_shared<Box>();
    auto other = std::make_shared<Box>();
    Calls log;
    auto start = [&](const DisplayObjectPtr& obj, const char* name, const char* tag) {
      auto p = xTo(100, 300);
      p.tag = tag;
      p.onCancel = log.note(std::string(name) + ":cancel");
      p.onComplete = log.note(std::string(name) + ":complete");
      ts.to(obj, p);
    };
    start(mine, "a", "t");
    start(mine, "b", "");
    start(other, "c", "t");
    rt.advance(100);
    c.cancel(ts, mine.get());
    EXPECT_EQ(log.seen, c.want);
    // Cancelled transitions leave the count at once, without waiting for a frame.
    EXPECT_EQ(ts.count(), 3 - c.want.size());
    rt.advance(300);
    // Each of the three reports exactly once, as cancelled or as completed.
    EXPECT_EQ(log.seen.size(), 3u) << "the others completed";
  }
}

TEST_F(TransitionsTest, CancelledValuesStayWhereTheyWere) {
  TransitionId id = transitions.to(box, xTo(100, 400));
  runtime.advance(200);
  EXPECT_TRUE(transitions.cancel(id));
  EXPECT_FALSE(transitions.cancel(id));
  EXPECT_FALSE(transitions.isRunning(id));
  runtime.advance(400);
  // Cancelling neither jumps to the target nor goes back to the start: x stays at the halfway
  // value.
  EXPECT_NEAR(box->x, 50, 1e-9);
}

TEST_F(TransitionsTest, PauseKeepsTheValueAndResumeGoesOn) {
  auto p = xTo(100, 400);
  calls.hookAll(p);
  TransitionId id = transitions.to(box, p);
  runtime.advance(200);
  EXPECT_TRUE(transitions.pause(id));
  EXPECT_FALSE(transitions.pause(id));
  runtime.advance(1000);
  EXPECT_NEAR(box->x, 50, 1e-9);
  EXPECT_TRUE(transitions.isRunning(id));
  EXPECT_TRUE(transitions.resume(id));
  EXPECT_FALSE(transitions.resume(id));
  runtime.advance(100);
  // The 1000 ms pause does not count: 300 of 400 ms have run, giving 75. Resuming also does not
  // report start a second time.
  EXPECT_NEAR(box->x, 75, 1e-9);
  runtime.advance(100);
  EXPECT_EQ(box->x, 100);
  EXPECT_EQ(calls.seen, (Calls::List{"start", "pause", "resume", "complete"}));
}

TEST_F(TransitionsTest, PauseAndResumeByObjectTagAndAll) {
  auto other = std::make_shared<Box>();
  auto p = xTo(100, 400);
  p.tag = "t";
  transitions.to(box, p);
  transitions.to(other, xTo(100, 400));
  runtime.advance(100);

  // After 100 ms both boxes are at 25. Only box carries the tag, so it stays there while other
  // goes on to 50.
  transitions.pauseTag("t");
  runtime.advance(100);
  EXPECT_NEAR(box->x, 25, 1e-9);
  EXPECT_NEAR(other->x, 50, 1e-9);
  transitions.pause(other.get());
  // The roles swap: other is now held at 50 while box catches up from 25 to 50.
  transitions.resumeTag("t");
  runtime.advance(100);
  EXPECT_NEAR(box->x, 50, 1e-9);
  EXPECT_NEAR(other->x, 50, 1e-9);
  // other is already paused here, yet the single resumeAll below sets it going again, so pauses do
  // not add up.
  transitions.pauseAll();
  runtime.advance(100);
  transitions.resumeAll();
  runtime.advance(100);
  EXPECT_NEAR(box->x, 75, 1e-9);
  EXPECT_NEAR(other->x, 75, 1e-9);
  transitions.resume(box.get());  // not paused: nothing happens
  runtime.advance(100);
  EXPECT_EQ(box->x, 100);
}

TEST_F(TransitionsTest, PausingDuringTheDelayPostponesTheStart) {
  auto p = xTo(100, 100);
  p.delay = 200;
  p.onStart = calls.note("start");
  TransitionId id = transitions.to(box, p);
  runtime.advance(100);
  transitions.pause(id);
  runtime.advance(500);
  transitions.resume(id);
  // 100 ms of the delay had passed before the pause, so three more frames are needed; after two
  // the start must not have been reported.
  runtime.advance(kFrame * 2);
  EXPECT_TRUE(calls.seen.empty());
  runtime.advance(100);
  EXPECT_EQ(calls.seen, Calls::List{"start"});
}

TEST_F(TransitionsTest, ARemovedObjectEndsSilently) {
  auto stage = std::make_shared<Group>();
  auto child = make<Box>(stage.get());
  auto gone = std::make_shared<Box>();
  auto p = xTo(100, 400);
  calls.hookAll(p);
  TransitionId a = transitions.to(child, p);
  transitions.to(gone, p);
  runtime.advance(200);
  // child is removed but kept alive by this test, while gone loses its last reference. Both must
  // end the transition, which also shows that a running transition does not keep its object alive.
  child->removeSelf();
  gone.reset();
  // Dropped at once, without a frame and without a cancel or complete callback, since there is no
  // usable object to hand to them.
  EXPECT_EQ(transitions.count(), 0u);
  EXPECT_FALSE(transitions.isRunning(a));
  EXPECT_FALSE(transitions.cancel(a));
  transitions.cancelAll();
  transitions.pauseAll();
  runtime.advance(1000);
  EXPECT_EQ(calls.seen, (Calls::List{"start", "start"}));
  EXPECT_NEAR(child->x, 50, 1e-9) << "not touched after removal";
}

TEST_F(TransitionsTest, RemovingAParentEndsTheChildsTransitions) {
  auto stage = std::make_shared<Group>();
  auto group = make<Group>(stage.get());
  auto child = make<Box>(group.get());
  auto p = xTo(100, 400);
  p.onComplete = calls.note("complete");
  transitions.to(child, p);
  runtime.advance(100);
  // The child is not removed directly and is still held here, so the transition has to notice that
  // its parent was removed.
  group->removeSelf();
  runtime.advance(1000);
  EXPECT_TRUE(calls.seen.empty());
}

TEST_F(TransitionsTest, ACallbackMayRemoveItsObject) {
  auto p = xTo(100, 100);
  p.iterations = 0;
  // The object goes away while its own endless transition is being advanced. This counts as a
  // removal, so onCancel stays silent.
  p.onRepeat = [&](DisplayObject& o) { o.removeSelf(); };
  p.onCancel = calls.note("cancel");
  transitions.to(box, p);
  runtime.advance(1000);
  EXPECT_EQ(transitions.count(), 0u);
  EXPECT_TRUE(calls.seen.empty());
}

TEST_F(TransitionsTest, CallbacksMayChainAndCancelOnTheSameObject) {
  auto second = xTo(0, 100);
  second.onComplete = calls.note("second done");
  auto first = xTo(100, 100);
  first.onComplete = [&](DisplayObject& o) {
    // The first transition is already finished while its onComplete runs, so cancelling by object
    // must not reach it or call its onCancel.
    transitions.cancel(&o);  // the finished one is not cancelled again
    // The new transition starts from x = 100 and counts from this frame, so it ends 100 ms later.
    transitions.to(box, second);
  };
  first.onCancel = calls.note("first cancelled");
  transitions.to(box, first);
  runtime.advance(100);
  EXPECT_EQ(box->x, 100);
  EXPECT_EQ(transitions.count(), 1u);
  runtime.advance(100);
  EXPECT_EQ(box->x, 0);
  EXPECT_EQ(calls.seen, Calls::List{"second done"});
}

TEST_F(TransitionsTest, CancellingEverythingFromAStartCallback) {
  auto other = std::make_shared<Box>();
  auto p = xTo(100, 100);
  // onStart runs during the first frame, when other's transition already exists, so both get
  // cancelled. No value may be written after the callback returns, or x would move off 0.
  p.onStart = [&](DisplayObject&) { transitions.cancelAll(); };
  p.onCancel = calls.note("a:cancel");
  p.onComplete = calls.note("a:complete");
  transitions.to(box, p);
  auto q = xTo(100, 100);
  q.onCancel = calls.note("b:cancel");
  transitions.to(other, q);
  runtime.advance(200);
  EXPECT_EQ(calls.seen, (Calls::List{"a:cancel", "b:cancel"}));
  EXPECT_EQ(box->x, 0);
  EXPECT_EQ(other->x, 0);
}

// Two instances share a runtime, but cancelling and pausing in one leaves the other's transitions
// running.
TEST_F(TransitionsTest, InstancesAreIndependent) {
  Transitions scenes(runtime);
  transitions.to(box, xTo(100, 200));
  auto effect = std::make_shared<Box>();
  scenes.to(effect, xTo(100, 200));
  runtime.advance(100);
  transitions.cancelAll();
  transitions.pauseAll();
  runtime.advance(100);
  EXPECT_NEAR(box->x, 50, 1e-9);
  EXPECT_EQ(effect->x, 100);
  EXPECT_EQ(transitions.count(), 0u);
}

TEST_F(TransitionsTest, BadInputLogsAndIsRefused) {
  LogCapture log;
  // A null object gives id 0, the same answer as the removed object below.
  EXPECT_EQ(transitions.to(nullptr, xTo(1, 1)), 0u);
  EXPECT_TRUE(log.contains("[Transition]"));
  box->removeSelf();
  EXPECT_EQ(transitions.from(box, xTo(50, 1)), 0u);
  EXPECT_EQ(box->x, 0) << "from() of a removed object sets nothing";
  log.clear();
  auto fresh = std::make_shared<Box>();
  // A negative time is logged and then acts like 0, reaching the end at the next frame, and a null
  // easing does not prevent that.
  auto p = xTo(100, -5);
  p.easing = nullptr;
  transitions.to(fresh, p);
  EXPECT_TRUE(log.contains("bad time"));
  runtime.step();
  EXPECT_EQ(fresh->x, 100);
}

TEST_F(TransitionsTest, AThrowingCallbackIsLoggedAndTheTransitionGoesOn) {
  LogCapture log;
  auto p = xTo(100, 100);
  p.onStart = [](DisplayObject&) { throw std::runtime_error("boom"); };
  p.onComplete = calls.note("complete");
  transitions.to(box, p);
  // The exception costs only the callback that threw it: the transition still completes on time.
  runtime.advance(100);
  EXPECT_TRUE(log.contains("boom"));
  EXPECT_EQ(calls.seen, Calls::List{"complete"});
}

}  // namespace
}  // namespace engine
