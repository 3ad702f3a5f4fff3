// Basket throwing: the aim marks of a pull, throws and retries, the basket's
// moves, the sounds of the floor and the scoring sensor.
#include "app/core/booksystem/sceneitems/games/arcade/simplebasket.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"

namespace zendra::testing {
namespace {

// The numbers here are the ones the tests assert: the ball rests at 300, 700, the basket stands at
// x 1000 with y between 300 and 460, and the first part, at left -70, ends up at x 930. The order
// of the two physics items matters, because tests pick them by index: 0 whistles, 1 is the sensor.
// Two iterations by default let a first goal lead on to another throw and a second one end the
// game.
std::string basketXML(const std::string& attributes = "iterations=\"2\"") {
  return "<item type=\"game\" gamemodule=\"arcade.simplebasket\" " + attributes + R"(>
      <sound>
        <file id="basketbounce">basket/sound/basketbounce.mp3</file>
        <file id="whistle">basket/sound/whistle.mp3</file>
        <file id="goal">basket/sound/goal.mp3</file>
      </sound>
      <ball width="100" height="100" left="300" top="700">basket/ball.png</ball>
      <basket left="1000" top="380" upperposition="300" downposition="460">
        <back width="240" height="300">basket/basketback.png</back>
        <front width="150" height="34" left="0" top="42">basket/basketfront.png</front>
        <physics>
          <item left="-70" top="42" width="10" height="16" rotation="0" audiofile="whistle"/>
          <item left="0" top="80" width="70" height="16" rotation="0" issensor="1"/>
        </physics>
      </basket>
      <arrow width="40" height="40" color1="#ff0000" color2="#0000ff">basket/arrow.png</arrow>
    </item>)";
}

// Most tests call startAndWait, then either drive the ball through touches or hand collision
// events straight to the game, which checks scoring and sounds without depending on a real flight.
class SimpleBasketTest : public ::testing::Test {
 protected:
  // Started, the basket in place: a throw may start.
  void startAndWait() {
    game = world.buildGame<SimpleBasket>(basketXML());
    game->startGame();
    // The basket is still on its way after 500 ms and in place by 1100, as the test of its moves
    // shows. Touches sent sooner do not start a throw.
    world.advance(1100);
    ASSERT_TRUE(game->pUserCanPlay);
  }
  engine::Point ball() const { return world.centreOf(*game->pBall); }
  // Leaves the touch held, so the aim marks stay up and a further Moved can change them. A test
  // that wants the throw must send Ended itself.
  void pull(engine::Point by) {
    world.touch(engine::TouchPhase::Began, ball());
    world.touch(engine::TouchPhase::Moved, {ball().x + by.x, ball().y + by.y});
  }
  // Index 1 is the item with issensor in basketXML. Adding a part before it there would make this
  // return the wrong one, while at() throws if the part is missing altogether.
  const SimpleBasket::BasketPart& sensor() const { return game->pPhysicsBodies.at(1); }
  engine::CollisionEvent contactWithBall(const std::string& phase = "began") const {
    engine::CollisionEvent event;
    event.phase = phase;
    event.other = game->pBall;
    return event;
  }

  // Declared before the game because members are destroyed in reverse order, so the fixture lets
  // go of its game while the world still exists.
  MemoryBasketWorld world;
  std::shared_ptr<SimpleBasket> game;
};

TEST_F(SimpleBasketTest, APullShowsOneAimMarkEvery35UnitsOppositeToIt) {
  struct Case {
    engine::Point pull;
    std::size_t marks;
  };
  // A mark appears for each multiple of 35, from zero up, that is strictly less than the pull's
  // length: 35 gives only the one at 0, 36 adds the one at 35, and 200 gives six, the last at 175.
  // A pull of 0.5 would give one by that count but must give none, so very short pulls are left
  // out.
  for (const Case& c : {Case{{0.5, 0}, 0}, Case{{36, 0}, 2}, Case{{0, -36}, 2}, Case{{35, 0}, 1}, Case{{200, 0}, 6}}) {
    // Each case gets its own world and game, so a touch still held or marks left from the case
    // before cannot affect the count.
    MemoryBasketWorld local;
    auto g = local.buildGame<SimpleBasket>(basketXML());
    g->startGame();
    local.advance(1100);
    const engine::Point home = local.centreOf(*g->pBall);
    local.touch(engine::TouchPhase::Began, home);
    local.touch(engine::TouchPhase::Moved, {home.x + c.pull.x, home.y + c.pull.y});
    ASSERT_EQ(g->pArrows.size(), c.marks) << c.pull.x << "," << c.pull.y;
    const double length = std::hypot(c.pull.x, c.pull.y);
    for (std::size_t k = 0; k < g->pArrows.size(); ++k) {
      const auto& mark = *g->pArrows[k];
      // The first mark lies 85 from the ball and the others follow at 35. With the ball at 300, a
      // pull of 36 to the right puts marks at x 215 and 180.
      const double distance = 35.0 * static_cast<double>(k) + 85;
      // Opposite to the pull.
      EXPECT_NEAR(mark.x, g->pBall->x - distance * c.pull.x / length, 1e-9);
      EXPECT_NEAR(mark.y, g->pBall->y - distance * c.pull.y / length, 1e-9);
    }
  }
}

TEST_F(SimpleBasketTest, AimMarksGoFromTheFirstColourToTheSecondBySixthMark) {
  startAndWait();
  pull({300, 0});
  // The multiples of 35 below 300 run from 0 to 280, which makes nine.
  ASSERT_EQ(game->pArrows.size(), 9u);
  // The absolute value accepts both 180 and -180, which are the same direction.
  EXPECT_DOUBLE_EQ(std::abs(game->pArrows[0]->rotation), 180) << "pointing left, away from a pull to the right";
  EXPECT_DOUBLE_EQ(game->pArrows[0]->fill.r, 1);
  EXPECT_DOUBLE_EQ(game->pArrows[0]->fill.b, 0);
  // The blend moves by a fifth per mark: the third is 2/5 of the way from red to blue, so red is
  // 0.6 and blue 0.4. From index 5 on it stays at the second colour instead of running past it.
  EXPECT_NEAR(game->pArrows[2]->fill.r, 0.6, 1e-9);
  EXPECT_NEAR(game->pArrows[2]->fill.b, 0.4, 1e-9);
  for (std::size_t k = 5; k < game->pArrows.size(); ++k) {
    EXPECT_DOUBLE_EQ(game->pArrows[k]->fill.r, 0) << k;
    EXPECT_DOUBLE_EQ(game->pArrows[k]->fill.b, 1) << k;
  }
  // A shorter pull replaces the marks.
  world.touch(engine::TouchPhase::Moved, {ball().x + 36, ball().y});
  EXPECT_EQ(game->pArrows.size(), 2u);
}

TEST_F(SimpleBasketTest, AReleaseWithoutMovingDropsTheBallAndRetriesWithoutCounting) {
  startAndWait();
  const engine::Point home = ball();
  world.tapAt(home);
  EXPECT_FALSE(game->pUserCanPlay) << "one throw at a time";
  EXPECT_EQ(game->pInstructions, nullptr) << "the hint goes with the first throw";
  const engine::Point v = game->pBallBody->linearVelocity();
  // Without a pull there is no sideways push, so the ball must fall straight down.
  EXPECT_NEAR(v.x, 0, 1e-6);
  world.advance(400);
  EXPECT_GT(ball().y, home.y) << "it drops";
  EXPECT_NEAR(ball().x, home.x, 1);

  // Together with the 400 ms above this makes 6000 ms since the release, enough for the missed
  // throw to be given up and the ball put back with its body inactive.
  world.advance(5600);
  EXPECT_EQ(game->pIteration, 1) << "a retry does not count";
  EXPECT_EQ(world.count("gameIterationOK"), 0);
  EXPECT_EQ(game->pBall->x, 300);
  EXPECT_EQ(game->pBall->y, 700);
  EXPECT_FALSE(game->pBallBody->isBodyActive());
  world.advance(1100);
  EXPECT_TRUE(game->pUserCanPlay);
  // The basket moves again before the retry and its new height is not known here, so only the
  // limits from upperposition and downposition are checked.
  EXPECT_GE(game->pBasket->y, 300);
  EXPECT_LE(game->pBasket->y, 460);
}

TEST_F(SimpleBasketTest, TheBasketMovesAsAWholeBeforeEveryThrowAndWhistlesWhenInPlace) {
  game = world.buildGame<SimpleBasket>(basketXML());
  game->startGame();
  world.advance(500);
  EXPECT_FALSE(game->pUserCanPlay);
  world.tapAt(ball());
  EXPECT_FALSE(game->pBallBody->isBodyActive()) << "no throw before the basket arrives";
  world.advance(600);
  EXPECT_TRUE(game->pUserCanPlay);
  EXPECT_EQ(world.playsOf("whistle.mp3"), 1);
  const double y = game->pBasket->y;
  EXPECT_EQ(game->pBasket->x, 1000);
  // Each part keeps its own top offset from the basket, 42 or 80, so a part left behind by the
  // move would show up as a wrong difference.
  EXPECT_EQ(game->pPhysicsBodies[0].rect->y, y + 42);
  EXPECT_EQ(game->pPhysicsBodies[1].rect->y, y + 80);
  EXPECT_EQ(game->pBasketFront->y, y + 42);
  EXPECT_EQ(game->pPhysicsBodies[0].rect->x, 930) << "x never changes";
}

TEST_F(SimpleBasketTest, TheSensorScoresEachThrowAndTheLastCompletesTheGame) {
  startAndWait();
  world.tapAt(ball());
  world.clearPlayed();
  // The sensor scores on "ended" here and on "began" for the second throw below, so either phase
  // counts as a goal.
  game->basketItemCollision(sensor(), contactWithBall("ended"));
  EXPECT_TRUE(game->pGameFinished);
  EXPECT_EQ(world.playsOf("goal.mp3"), 1);
  auto ok = world.last("gameIterationOK");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->params["iteration"], 1);
  EXPECT_EQ(ok->params["maxiterations"], 2);
  // This contact would score if input were open, so the unchanged count comes from the lock set by
  // the first goal.
  game->basketItemCollision(sensor(), contactWithBall());
  EXPECT_EQ(world.count("gameIterationOK"), 1) << "nothing while locked";

  world.advance(2600);
  EXPECT_EQ(game->pIteration, 2) << "the retry was cancelled, the next throw set up";
  // Now 6600 ms after the goal, beyond the 6000 ms in which a missed throw is retried.
  world.advance(4000);
  EXPECT_EQ(game->pIteration, 2);
  world.tapAt(ball());
  game->basketItemCollision(sensor(), contactWithBall());
  auto completed = world.last("gameCompleted");
  ASSERT_TRUE(completed);
  EXPECT_EQ(completed->params["hasLevels"], false);
  // Counts cannot be negative, so a sum of zero means that neither message was sent.
  EXPECT_EQ(world.count("gameKO") + world.count("gameOK"), 0);
}

TEST_F(SimpleBasketTest, ABallStillInTheSensorWhenTheNextThrowIsSetUpDoesNotScoreAgain) {
  startAndWait();
  world.tapAt(ball());
  // Held inside the sensor until the next throw is set up.
  const engine::Point inSensor{sensor().rect->x, sensor().rect->y};
  // The ball is put back before every frame because physics would otherwise carry it out of the
  // sensor. The limit of 90 ends the loop even if the next throw never comes, and the assertions
  // after it then fail.
  for (int frame = 0; frame < 90 && game->pIteration == 1; ++frame) {
    game->pBall->x = inSensor.x;
    game->pBall->y = inSensor.y;
    world.advance(engine::Runtime::kFrameMs);
  }
  ASSERT_EQ(world.count("gameIterationOK"), 1);
  ASSERT_EQ(game->pIteration, 2);
  // Time for the contact to be reported as ended once the ball is home. An "ended" contact
  // normally scores, so this one has to be ignored.
  world.advance(500);
  EXPECT_EQ(world.count("gameIterationOK"), 1) << "the ball leaving the sensor as it goes home is no goal";
  EXPECT_FALSE(game->pGameFinished);
}

TEST_F(SimpleBasketTest, APartWithASoundPlaysItWhenTheBallStartsTouchingIt) {
  startAndWait();
  // The basket's arrival has already played the same whistle, so the counts must start from zero
  // here.
  world.clearPlayed();
  game->basketItemCollision(game->pPhysicsBodies[0], contactWithBall("ended"));
  EXPECT_EQ(world.playsOf("whistle.mp3"), 0);
  game->basketItemCollision(game->pPhysicsBodies[0], contactWithBall("began"));
  EXPECT_EQ(world.playsOf("whistle.mp3"), 1);
  EXPECT_FALSE(game->pGameFinished) << "only the sensor scores";
}

TEST_F(SimpleBasketTest, OnlyFloorImpactsAbove50AreHeard) {
  startAndWait();
  // The world reports newtons over one step; the impact is the step's
  // impulse, force / steps per second.
  const double stepRate = world.engine().physics().stepRate();
  struct Case {
    double impact;
    int plays;
  };
  // The limit itself is silent: 50 gives no sound and 50.5 gives one.
  for (const Case& c : {Case{50, 0}, Case{10, 0}, Case{50.5, 1}, Case{400, 1}}) {
    world.clearPlayed();
    engine::CollisionEvent report;
    // Turns the impact back into the force the world would report. At 60 steps per second, 50.5
    // would become 3030.
    report.force = c.impact * stepRate;
    game->floorCollision(report);
    EXPECT_EQ(world.playsOf("basketbounce.mp3"), c.plays) << c.impact;
  }
  // Nothing while input is locked (after a score).
  game->pGameFinished = true;
  world.clearPlayed();
  engine::CollisionEvent hard;
  hard.force = 400 * stepRate;
  game->floorCollision(hard);
  EXPECT_EQ(world.playsOf("basketbounce.mp3"), 0);
}

TEST_F(SimpleBasketTest, ABallLyingOnTheFloorIsNotHeardEveryStep) {
  startAndWait();
  world.clearPlayed();
  world.tapAt(ball());
  // Without its spin the ball stays where it lands instead of rolling away.
  game->pBallBody->setAngularVelocity(0);
  // Shorter than the 6000 ms after which a missed throw has been reset, so the count covers the
  // ball landing and lying there.
  world.advance(5500);
  ASSERT_NEAR(ball().x, 300, 5);
  const int bounces = world.playsOf("basketbounce.mp3");
  EXPECT_GE(bounces, 1) << "the landing is heard";
  EXPECT_LE(bounces, 8) << "a few bounces, not one report per step";
}

TEST_F(SimpleBasketTest, ABasketWithoutASensorIsLogged) {
  engine::LogCapture log;
  std::string xml = basketXML();
  // The 13 characters are the leading space and issensor="1". If basketXML changes its spelling,
  // find fails and replace throws. The capture is already in place because the error is logged
  // while the game is being built.
  xml.replace(xml.find(R"( issensor="1")"), 13, "");
  world.buildGame<SimpleBasket>(xml);
  EXPECT_TRUE(log.contains("[SIMPLE BASKET] - Error")) << log.text();
  EXPECT_TRUE(log.contains("has no sensor"));
}

TEST_F(SimpleBasketTest, AFloorAndABallInTheWorldWithItsGravity) {
  startAndWait();
  EXPECT_TRUE(world.engine().physics().isRunning());
  EXPECT_EQ(world.engine().physics().gravity().y, 35);
  EXPECT_EQ(game->pFloor->width(), 1433);
  // The floor starts at x -100 of the game group. That point is converted to content coordinates
  // because contentBounds is given in them.
  EXPECT_NEAR(game->pFloor->contentBounds().xMin, game->pGameGroup->localToContent({-100, 0}).x, 1e-6);
  EXPECT_TRUE(game->pBallBody->isValid());
  EXPECT_FALSE(game->pBallBody->isSleepingAllowed());
}

TEST_F(SimpleBasketTest, ADestroyedGameLeavesTheWorldRunningWithoutItsBodies) {
  startAndWait();
  pull({-90, 150});
  world.touch(engine::TouchPhase::Ended, {ball().x - 90, ball().y + 150});
  world.advance(300);
  // Counted in mid-flight and just before destroy, so the difference below is exactly what destroy
  // removes.
  const std::size_t before = world.engine().physics().bodyCount();
  game->destroy();
  // Long enough for both the retry and the set-up of a next throw to have come due. The fixture
  // still holds the game, so a timer left running would act on a destroyed but existing object.
  world.advance(7000);
  EXPECT_TRUE(world.engine().physics().isRunning());
  EXPECT_EQ(world.engine().physics().bodyCount(), before - 4) << "floor, ball and the two basket parts";
  EXPECT_EQ(world.count("gameIterationOK"), 0);
}

}  // namespace
}  // namespace zendra::testing
