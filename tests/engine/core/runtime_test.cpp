/*
 * Drives the runtime by hand, with advance() for elapsed milliseconds and step() for a single
 * frame, and records what steps and listeners saw. Time comes in only as an argument, so frame
 * counts can be compared exactly. The later tests cover signals, whose listeners return true to
 * stop a dispatch, named events with JSON parameters, and seeded random numbers.
 */
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(Runtime, AdvanceRunsWholeFramesAtThirtyPerSecond) {
  Runtime rt;
  std::vector<FrameEvent> frames;
  rt.events().enterFrame.add([&](const FrameEvent& e) {
    frames.push_back(e);
    return false;
  });
  rt.advance(100);  // exactly three frames
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_NEAR(frames[2].time, 100.0, 1e-9);
  EXPECT_NEAR(frames[1].delta, 1000.0 / 30, 1e-9);
  // A frame takes 33.33 ms, so 20 is too little; with 14 more the 34 ms make one frame and leave
  // about 0.67.
  rt.advance(20);  // not yet a whole frame
  EXPECT_EQ(frames.size(), 3u);
  rt.advance(14);  // the remainder adds up
  EXPECT_EQ(frames.size(), 4u);
  // The calls add up to 1134 ms, or 34.02 frames, so 34 whole ones have run.
  rt.advance(1000);
  EXPECT_EQ(rt.frameCount(), 34u);
}

TEST(Runtime, StepsRunInPhaseOrderWithEnterFrameBetween) {
  Runtime rt;
  std::vector<std::string> order;
  // Added in a jumbled order, so that the sequence seen can come only from the phases.
  rt.addFrameStep(FramePhase::Render, [&](const FrameEvent&) { order.push_back("render"); });
  rt.addFrameStep(FramePhase::Physics, [&](const FrameEvent&) { order.push_back("physics"); });
  rt.addFrameStep(FramePhase::Timers, [&](const FrameEvent&) { order.push_back("timers"); });
  rt.addFrameStep(FramePhase::Input, [&](const FrameEvent&) { order.push_back("input"); });
  rt.events().enterFrame.add([&](const FrameEvent&) {
    order.push_back("enterFrame");
    return false;
  });
  rt.step();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "timers", "enterFrame", "physics", "render"}));
}

TEST(Runtime, AnExceptionInAStepIsLoggedAndTheLoopGoesOn) {
  LogCapture logs;
  Runtime rt;
  int later = 0;
  rt.addFrameStep(FramePhase::Timers, [](const FrameEvent&) { throw std::runtime_error("boom"); });
  rt.addFrameStep(FramePhase::Render, [&](const FrameEvent&) { ++later; });
  rt.advance(100);
  // The throw comes before Render within a frame, so 3 shows that it ends neither its own frame
  // nor the later ones.
  EXPECT_EQ(later, 3);
  EXPECT_TRUE(logs.contains("boom"));
}

TEST(Runtime, StepBoundToAnOwnerEndsWithIt) {
  Runtime rt;
  int calls = 0;
  auto guard = std::make_unique<LifeGuard>();
  rt.addFrameStep(FramePhase::Sprite, [&](const FrameEvent&) { ++calls; }, guard->watch());
  rt.step();
  guard.reset();
  rt.step();
  EXPECT_EQ(calls, 1);
}

TEST(Signal, ListenersMayRemoveThemselvesAndStopPropagation) {
  Signal<int> sig;
  std::vector<int> seen;
  ListenerId first = 0;
  // The lambda reads the id by reference, as add() returns it only after the lambda has been made.
  first = sig.add([&](const int& v) {
    seen.push_back(1);
    sig.remove(first);
    return false;
  });
  sig.add([&](const int&) {
    seen.push_back(2);
    return true;
  });
  sig.add([&](const int&) {
    seen.push_back(3);
    return false;
  });
  // The first dispatch runs listeners 1 and 2 and stops there; the second finds 1 gone. Listener 3
  // is never reached, yet stays registered.
  EXPECT_TRUE(sig.dispatchUntilHandled(0));
  EXPECT_TRUE(sig.dispatchUntilHandled(0));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(sig.size(), 2u);
}

TEST(EventChannel, NamedEventsCarryTheirParameters) {
  EventChannel ch;
  nlohmann::json got;
  ch.addEventListener("soundManager", [&](const AppEvent& e) {
    got = e.params;
    return true;
  });
  EXPECT_FALSE(ch.dispatchEvent("other", {}));
  EXPECT_TRUE(ch.dispatchEvent("soundManager", {{"completed", true}, {"channel", 3}}));
  EXPECT_EQ(got["channel"], 3);
}

TEST(Random, SameSeedSameNumbersAndRangesIncludeBothEnds) {
  Random a(42), b(42);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 200; ++i) {
    long long v = a.range(1, 3);
    EXPECT_EQ(v, b.range(1, 3));
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 3);
    sawLo |= v == 1;
    sawHi |= v == 3;
  }
  EXPECT_TRUE(sawLo && sawHi);
  // With the ends reversed, the first argument comes back.
  EXPECT_EQ(a.range(5, 2), 5);
}

}  // namespace
}  // namespace engine
