// The clock: the hand turns with the finger about its pivot, clacks at
// every hour mark, snaps to the nearest hour, and the check judges it.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/sceneitems/games/direction/clock.h"
#include "app/directiongames/directionfixture.h"

namespace zendra::testing {
namespace {

// The pivot at (520, 480), the check button at (1060, 660).
const std::string kClock = "<item type=\"game\" iterations=\"3\">" + std::string(R"(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
      <file id="clac" iscommonresource="1">sound/tap.mp3</file>
    </sound>
    <checkbutton left="1060" top="660">checkbutton.png</checkbutton>
    <hourshand width="44" height="210" left="520" top="375">direction/clock/hand.png</hourshand>
    <clockdot width="56" height="56" left="520" top="480">direction/clock/cap.png</clockdot>
    <timelabel left="1060" top="330" fontsize="110" width="400">0</timelabel></item>)");

class ClockTest : public DirectionTest {
 protected:
  static engine::Point at(double degrees, double radius = 150) {
    const double a = degrees * M_PI / 180;
    return {520 + radius * std::sin(a), 480 - radius * std::cos(a)};
  }
  // Takes the hand at `from` degrees and turns it to `to` in one-degree steps.
  void turn(double from, double to, double radius = 150) {
    const engine::Point start = at(from, radius);
    world.press(start.x, start.y);
    const double step = to > from ? 1 : -1;
    for (double a = from + step; step > 0 ? a <= to : a >= to; a += step) {
      const engine::Point p = at(a, radius);
      world.engine().input().injectTouch(engine::TouchPhase::Moved, p.x, p.y, 1);
    }
    world.advance(engine::Runtime::kFrameMs);
    const engine::Point end = at(to, radius);
    world.release(end.x, end.y);
    world.advance(400);
  }
  void check() {
    world.press(1060, 660);
    world.release(1060, 660);
    world.advance(400);
  }
  int clacks() {
    int n = 0;
    for (const auto& f : world.played()) n += f == "resource/common/sound/tap.mp3" ? 1 : 0;
    return n;
  }
  std::vector<std::string> voices() {
    std::vector<std::string> v;
    for (const auto& f : world.played()) {
      if (f.find("AM_01_") != std::string::npos) v.push_back(f.substr(f.rfind('/') + 1));
    }
    return v;
  }
};

TEST_F(ClockTest, LettingGoSnapsToTheNearestHour) {
  struct Case {
    double to;  // degrees turned from twelve, anticlockwise below 0
    int hour;
    double rotation;
  };
  // 346 degrees is mark 12: twelve, with the hand at 360; a half goes up.
  const Case cases[] = {{14, 12, 0},   {15, 1, 30},    {44, 1, 30},    {45, 2, 60},
                        {-14, 12, 360}, {-15, 12, 360}, {-16, 11, 330}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    auto g = start<Clock>(kClock);
    turn(0, c.to);
    EXPECT_EQ(g->pHour, c.hour);
    EXPECT_NEAR(g->pHoursHand->rotation, c.rotation, 1e-6);
    g->destroy();
  }
}

TEST_F(ClockTest, AFullSlowTurnClacksTwelveTimesAndGrabbingAnywhereNeverJumps) {
  auto g = start<Clock>(kClock);
  world.clearPlayed();
  turn(0, 359);
  EXPECT_EQ(clacks(), 12) << "the first movement and the eleven marks passed";
  // Taken near its pivot and on the other side of the face, the hand turns
  // by as much as the finger does.
  auto h = start<Clock>(kClock);
  const engine::Point grip = at(90, 60);
  world.press(grip.x, grip.y - 100);  // on the hand's body, off the finger's later line
  const double before = h->pHoursHand->rotation;
  move(grip.x, grip.y - 100);
  EXPECT_NEAR(h->pHoursHand->rotation, before, 1e-6) << "no jump to the finger";
  world.release(grip.x, grip.y - 100);
  g->destroy();
  h->destroy();
}

TEST_F(ClockTest, TheHourJustAnsweredIsNeverAskedAgainAtOnce) {
  auto g = start<Clock>(kClock);
  g->destroy();
  // Eight, then twenty (which the hand shows as 8 as well), then nine.
  auto c = std::make_shared<Clock>();
  world.element = parseElement(kClock);
  engine::GroupPtr group = c->build("game", world.element, "books/zendra/", engine::BaseFolder::Resource, nullptr);
  group->x = 666;
  group->y = 480;
  world.engine().stage().insert(group);
  world.listen(*group);
  c->pSolutions = {8, 20, 9};
  c->startGame();
  ASSERT_EQ(c->askedHour(), 8);
  // Let go at 235 degrees: the last sector entered is 7, the hand shows 8.
  turn(0, 235);
  ASSERT_EQ(c->pHour, 8);
  ASSERT_EQ(c->pLastHour, 7);
  check();
  ASSERT_EQ(world.eventNames().back(), "gameIterationOK");
  world.advance(2600);
  EXPECT_EQ(c->askedHour(), 9) << "twenty shows 8 again and is passed over";
  c->destroy();
}

TEST_F(ClockTest, AWrongCheckSpeaksTheHourAgainAfter3500MsAndLocksTheHandTillThen) {
  auto g = start<Clock>(kClock);
  const std::string voice = Clock::voiceFile(g->askedHour());
  check();  // twelve is never asked
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
  world.clearPlayed();
  turn(0, 60);
  EXPECT_EQ(g->pHour, 12) << "locked";
  world.advance(3000);
  EXPECT_EQ(voices(), std::vector<std::string>{voice});
  turn(0, 60);
  EXPECT_EQ(g->pHour, 2);
  g->destroy();
}

TEST_F(ClockTest, VoicesAreTheHourMinusSixAndLabelsTheHandValue) {
  const std::pair<int, const char*> cases[] = {{7, "AM_01_01.mp3"}, {11, "AM_01_05.mp3"}, {13, "AM_01_07.mp3"},
                                               {22, "AM_01_16.mp3"}};
  for (auto [hour, file] : cases) EXPECT_EQ(Clock::voiceFile(hour), file);
  EXPECT_EQ(Clock::handValue(19), 7);
  auto g = start<Clock>(kClock);
  EXPECT_EQ(g->pHourLabel->pTextAsString, std::to_string(Clock::handValue(g->askedHour())) + ":00");
  g->destroy();
}

}  // namespace
}  // namespace zendra::testing
