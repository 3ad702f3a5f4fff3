/*
 * Drives Timers by hand-stepping a Runtime, so firing times are exact frame times and no real time
 * passes. A test schedules callbacks, advances the runtime, and compares the recorded times, the
 * counts or the log with what is expected. Due times are kept in milliseconds but callbacks run on
 * frames, which is why many expectations are written as frame numbers. Changes made from inside a
 * callback, such as cancelling or adding timers, are tested as well, since they happen while a
 * frame is being handled.
 */
#include "engine/anim/timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// A frame lasts 33.33 ms: the tests below expect 500 ms to fall on frame 15 and 100 ms on frame 3.
constexpr double kFrame = Runtime::kFrameMs;

class TimersTest : public ::testing::Test {
 protected:
  // Records the frame time of every firing.
  Timers::Callback record() {
    return [this](const Timer& t) { fired.push_back(runtime.now()); };
  }
  // Frame n's time, for comparisons with fired times.
  static double frame(int n) { return n * kFrame; }

  // Declared before timers, which is built on it and so must be destroyed first.
  Runtime runtime;
  Timers timers{runtime};
  std::vector<double> fired;
};

// The size check returns from this helper before the loop could index past the shorter vector; it
// does not stop the calling test. The tolerance absorbs rounding in summed frame times.
void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "firing " << i;
}

TEST_F(TimersTest, FiresAtItsDueFrameAndNotBefore) {
  TimerId id = timers.performWithDelay(500, record());
  runtime.advance(frame(14));
  // The message after << is evaluated only on failure, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(fired.empty()) << "fired at " << fired.front();
  EXPECT_TRUE(timers.isActive(id));
  runtime.step();
  expectTimes(fired, {500});
  runtime.advance(1000);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_FALSE(timers.isActive(id));
  EXPECT_EQ(timers.count(), 0u);
}

TEST_F(TimersTest, ADueTimeBetweenFramesFiresAtTheNextFrame) {
  // 40 ms lies between frame 1 at 33.3 and frame 2 at 66.7.
  timers.performWithDelay(40, record());
  runtime.advance(200);
  expectTimes(fired, {frame(2)});
}

TEST_F(TimersTest, RepeatsKeepTheirRhythmInsteadOfDrifting) {
  struct Case {
    double delay;
    int iterations;
    std::vector<double> times;
  };
  const Case cases[] = {
      {100, 3, {frame(3), frame(6), frame(9)}},
      // Due at 50, 100, 150, 200: counting from the late frame would give
      // 66.7, 133.3, 200, 266.7 instead.
      {50, 4, {frame(2), frame(3), frame(5), frame(6)}},
      // Shorter than a frame: once a frame, no burst to catch up.
      {10, 3, {frame(1), frame(2), frame(3)}},
  };
  for (const auto& c : cases) {
    Runtime rt;
    Timers ts(rt);
    std::vector<double> times;
    std::vector<int> counts;
    ts.performWithDelay(c.delay, [&](const Timer& t) {
      times.push_back(rt.now());
      counts.push_back(t.count);
    }, c.iterations);
    rt.advance(1000);
    SCOPED_TRACE(c.delay);
    expectTimes(times, c.times);
    // The count already includes the firing in progress, so the first callback sees 1.
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
    EXPECT_EQ(ts.count(), 0u);
  }
}

TEST_F(TimersTest, ZeroOrMinusOneIterationsRunForever) {
  for (int iterations : {0, -1}) {
    Runtime rt;
    Timers ts(rt);
    int n = 0;
    TimerId id = ts.performWithDelay(100, [&](const Timer&) { ++n; }, iterations);
    rt.advance(1000);
    EXPECT_EQ(n, 10) << iterations;
    EXPECT_TRUE(ts.isActive(id));
  }
}

TEST_F(TimersTest, TheCallbackGetsItsOwnTimer) {
  Timer seen;
  // The timer is copied out, so its state in the second and last firing can be checked after it
  // has ended.
  TimerId id = timers.performWithDelay(100, [&](const Timer& t) { seen = t; }, 2);
  runtime.advance(200);
  EXPECT_EQ(seen.id, id);
  EXPECT_EQ(seen.count, 2);
  EXPECT_EQ(seen.iterations, 2);
  EXPECT_DOUBLE_EQ(seen.delay, 100);
}

TEST_F(TimersTest, CancelFromInsideItsOwnCallback) {
  int n = 0;
  TimerId id = 0;
  // The lambda takes id by reference: it is still 0 when the lambda is made and holds the real id
  // by the time a frame runs it.
  id = timers.performWithDelay(100, [&](const Timer& t) {
    ++n;
    if (t.count == 2) {
      EXPECT_TRUE(timers.cancel(id));
    }
  }, 0);
  runtime.advance(1000);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(timers.isActive(id));
  EXPECT_FALSE(timers.cancel(id)) << "a second cancel finds nothing";
}

TEST_F(TimersTest, ACallbackCancelsAnotherTimerDueInTheSameFrame) {
  TimerId second = 0;
  // The timer made first fires first, so the second is cancelled after the frame has begun but
  // before its own turn.
  timers.performWithDelay(100, [&](const Timer&) { timers.cancel(second); });
  second = timers.performWithDelay(100, record());
  runtime.advance(500);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimersTest, CancelAllStopsEverything) {
  timers.performWithDelay(100, record());
  timers.performWithDelay(200, record(), 0);
  runtime.advance(frame(1));
  timers.cancelAll();
  EXPECT_EQ(timers.count(), 0u);
  runtime.advance(1000);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimersTest, PauseKeepsTheTimeLeft) {
  TimerId id = timers.performWithDelay(500, record());
  runtime.advance(frame(6));  // 200 ms gone, 300 left
  EXPECT_TRUE(timers.pause(id));
  EXPECT_FALSE(timers.pause(id));
  runtime.advance(frame(30));
  EXPECT_TRUE(fired.empty());
  // A paused timer still counts as active.
  EXPECT_TRUE(timers.isActive(id));
  EXPECT_TRUE(timers.resume(id));  // at 1200
  EXPECT_FALSE(timers.resume(id));
  // Eight frames after 1200 is 1466.7 ms, one frame short of the new due time of 1500.
  runtime.advance(frame(8));
  EXPECT_TRUE(fired.empty()) << "fired at " << fired.front();
  runtime.advance(1000);
  expectTimes(fired, {1500});
}

TEST_F(TimersTest, TimersMadeInACallbackCountFromThatFrame) {
  // This fires on frame 3 at 100 ms, so the inner 100 ms timer is due at 200 ms, frame 6, and the
  // one with no delay on frame 4.
  timers.performWithDelay(100, [&](const Timer&) {
    timers.performWithDelay(100, record());
    timers.performWithDelay(0, record());
  });
  runtime.advance(1000);
  // A delay of 0 waits for the next frame rather than firing in this one.
  expectTimes(fired, {frame(4), frame(6)});
}

TEST_F(TimersTest, AnOwnerThatEndsTakesItsTimersWithIt) {
  auto owner = std::make_unique<LifeGuard>();
  LifeGuard other;
  timers.performWithDelay(100, record(), 0, owner->watch());
  timers.performWithDelay(500, record(), 1, owner->watch());
  TimerId kept = timers.performWithDelay(100, [](const Timer&) {}, 0, other.watch());
  runtime.advance(frame(3));
  ASSERT_EQ(fired.size(), 1u);
  owner.reset();
  // The count drops as soon as the owner is gone, with no frame in between.
  EXPECT_EQ(timers.count(), 1u);
  runtime.advance(1000);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_TRUE(timers.isActive(kept));
}

TEST_F(TimersTest, BadInputLogsAndFallsBack) {
  LogCapture log;
  EXPECT_EQ(timers.performWithDelay(100, nullptr), 0u);
  EXPECT_TRUE(log.contains("[Timer]"));
  log.clear();
  timers.performWithDelay(-5, record());
  timers.performWithDelay(std::nan(""), record());
  EXPECT_TRUE(log.contains("bad delay"));
  runtime.step();
  // A negative and a NaN delay are both logged yet still scheduled, and fire at the next frame
  // like a delay of 0. A null callback, in contrast, gets id 0 and no timer.
  expectTimes(fired, {frame(1), frame(1)});
  EXPECT_FALSE(timers.cancel(12345));
  EXPECT_FALSE(timers.pause(12345));
}

TEST_F(TimersTest, AThrowingCallbackIsLoggedAndTheTimerGoesOn) {
  LogCapture log;
  int n = 0;
  timers.performWithDelay(100, [&](const Timer&) {
    ++n;
    throw std::runtime_error("boom");
  }, 3);
  runtime.advance(1000);
  // The throwing firings use up iterations like normal ones, so the timer runs three times and
  // ends.
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(log.contains("boom"));
}

TEST_F(TimersTest, DestroyingTimersStopsItsFrameStep) {
  int n = 0;
  {
    Timers local(runtime);
    local.performWithDelay(100, [&](const Timer&) { ++n; }, 0);
    runtime.advance(100);
  }
  // The runtime outlives local here, so a frame step left registered would call into a destroyed
  // object or raise n to more than 1.
  runtime.advance(1000);
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace engine
