// Air hockey: the swing speed of the child's samples, the opponent's states
// and shots, hits and their pause, goals, the serve, the defeat and the
// restart, and the physics bodies the game leaves behind.
#include "app/core/booksystem/sceneitems/games/arcade/airhockey.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/sceneitems/games/arcade/airhockeybrain.h"
#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"
#include "engine/physics/physicsworld.h"

namespace zendra::testing {
namespace {

using airhockey::BrainStatus;

// The default puzzle has a target of 2, which keeps matches short, and the forces and times that
// the tests calculate with. An argument replaces the puzzles altogether, and an empty one leaves
// none. The start positions matter as well: opponent at x 150, child at 1180, puck at 900, all at
// y 482.
std::string hockeyXML(const std::string& puzzles = R"(<puzzle level="1" minReactionTime="300" maxReactionTime="600"
    minforce="40" maxforce="70" serveforce="30" speed="8" scoretowin="2"/>)") {
  return R"(<item type="game" gamemodule="arcade.airhockey">
      <sound>
        <file id="whistle">arcade/airhockey/sound/whistle.mp3</file>
        <file id="shoot">arcade/airhockey/sound/shoot.mp3</file>
        <file id="goal">arcade/airhockey/sound/goal.mp3</file>
        <file id="losegame">arcade/airhockey/sound/losegame.mp3</file>
      </sound>
      <computerpusher width="140" height="140" left="150" top="482">arcade/airhockey/computerpusher.png</computerpusher>
      <userpusher width="140" height="140" left="1180" top="482">arcade/airhockey/userpusher.png</userpusher>
      <puck width="80" height="80" left="900" top="482">arcade/airhockey/puck.png</puck>
      <computerscore fontsize="80" color="#ff0000" left="466" fromdevicetop="30"/>
      <userscore fontsize="80" color="#0000ff" left="866" fromdevicetop="30"/>
      <defeattext fontsize="70" left="720" top="480"><translation lang="en">Again!</translation></defeattext>
      <puzzles>)" + puzzles + R"(</puzzles>
    </item>)";
}

// Makes the event a real contact would deliver, so that tests can call the collision handlers
// without steering bodies into each other.
engine::CollisionEvent began(const engine::DisplayObjectPtr& other) {
  engine::CollisionEvent event;
  event.phase = "began";
  event.other = other;
  return event;
}

// The world is declared before the game and so outlives it, which matters because the game's
// bodies live in the world's physics. Tests go through startAndServe() unless they need their own
// puzzle or want to look at the time before the serve.
class AirHockeyTest : public ::testing::Test {
 protected:
  // Built, started, the first serve arrived.
  void startAndServe(const std::string& xml = hockeyXML()) {
    game = world.buildGame<AirHockey>(xml);
    game->startGame();
    // The puck takes part of these 600 ms to reach its spot; pActive turns true on arrival, and
    // until then neither touches nor goals count.
    world.advance(600);
    ASSERT_TRUE(game->pActive);
  }
  // The next serve after a goal arrived.
  void waitForServe() {
    // 2000 ms of pause after the goal, then the same 600 ms that the first serve is given.
    world.advance(2000 + 600);
    ASSERT_TRUE(game->pActive);
  }
  engine::Point onScreen(const engine::DisplayObject& object) const { return world.centreOf(object); }

  MemoryBasketWorld world;
  std::shared_ptr<AirHockey> game;
};

// Speeds are in units per millisecond: each pair of neighbouring samples gives its distance
// divided by its time, and the results are added up.
TEST(VelocityTrackerTest, SumsTheRecentPairsSpeedsAndSkipsPairsWithOneTimeStamp) {
  struct Case {
    const char* what;
    std::vector<VelocityTracker::Sample> samples;
    double now;
    double speed;
  };
  // A step of (30, 40) is 50 units long, so over 10 ms it gives 5, and two such steps give 10. At
  // time 320 the sample from 10 is 310 ms old and its pair drops out, which leaves 50 units over
  // 290 ms. At 210 the sample from 10 is exactly 200 ms old and no longer counts.
  const std::vector<Case> cases = {
      {"no samples", {}, 0, 0},
      {"one sample", {{0, 0, 0}}, 0, 0},
      {"one pair", {{0, 0, 0}, {10, 30, 40}}, 10, 5},
      {"a sum, not a mean", {{0, 0, 0}, {10, 30, 40}, {20, 60, 80}}, 20, 10},
      {"equal time stamps add nothing", {{0, 0, 0}, {10, 30, 40}, {10, 90, 120}}, 10, 5},
      {"only pairs whose later sample is under 200 ms old", {{0, 0, 0}, {10, 30, 40}, {300, 60, 80}}, 320, 50.0 / 290},
      {"old pairs only", {{0, 0, 0}, {10, 30, 40}}, 210, 0},
  };
  for (const Case& c : cases) {
    VelocityTracker tracker;
    for (const auto& s : c.samples) tracker.addVelocityPoint(s.time, s.x, s.y);
    const double speed = tracker.getVelocity(c.now);
    // Dividing by the zero time between equal stamps would give infinity or not-a-number, so this
    // is checked apart from the value.
    EXPECT_TRUE(std::isfinite(speed)) << c.what;
    EXPECT_NEAR(speed, c.speed, 1e-9) << c.what;
  }
}

TEST(VelocityTrackerTest, KeepsTheLatestTenSamples) {
  VelocityTracker tracker;
  // Fourteen samples with times 0 to 13 go in; the four oldest fall out, leaving 4 to 13.
  for (int i = 0; i < 14; ++i) tracker.addVelocityPoint(i, i, 0);
  ASSERT_EQ(tracker.samples.size(), 10u);
  EXPECT_EQ(tracker.samples.front().time, 4);
  EXPECT_EQ(tracker.samples.back().time, 13);
}

TEST(AirHockeyBrainTest, FollowingMovesByTheSpeedAndStaysOnItsEnd) {
  struct Case {
    engine::Point pusher, puck;
    double vx;
    engine::Point expected;
  };
  // The speed passed in is 9, so a sideways step is 3 and a step up or down is 9: 150 becomes 153,
  // and 482 becomes 473 towards a puck at 300. In the fourth row only 2 and 4 units are left, so
  // the pusher lands on the puck's position. In the fifth, 349 + 3 is cut to 350.
  const std::vector<Case> cases = {
      {{150, 482}, {600, 300}, 0, {150, 482}},       // a resting puck is not followed
      {{150, 482}, {600, 300}, -100, {153, 482}},    // slow: sideways only, by a third of the speed
      {{150, 482}, {600, 300}, -300, {153, 473}},    // fast: up and down as well
      {{150, 482}, {152, 478}, -300, {152, 478}},    // the rest of the way when it is less
      {{349, 482}, {900, 482}, -300, {350, 482}},    // never beyond 350
  };
  for (const Case& c : cases) {
    const engine::Point p = airhockey::track(c.pusher, c.puck, c.vx, 9);
    EXPECT_DOUBLE_EQ(p.x, c.expected.x) << c.vx << " " << c.puck.x;
    EXPECT_DOUBLE_EQ(p.y, c.expected.y) << c.vx << " " << c.puck.x;
  }
  // Two conditions are tried apart. A puck at 499 may be shot from 349 units away and one at 500
  // may not; in the last line the puck is well inside the end but 500 units from the pusher.
  EXPECT_TRUE(airhockey::mayShoot({150, 482}, {499, 482}));
  EXPECT_FALSE(airhockey::mayShoot({150, 482}, {500, 482})) << "the puck must be on the opponent's end";
  EXPECT_FALSE(airhockey::mayShoot({-400, 482}, {100, 482})) << "and near";
}

TEST(AirHockeyBrainTest, AShotAimsWhereThePuckWillBeAndOnlyForward) {
  // The puck is (300, 400) away, which is 500 units; at 1.5 units per millisecond the shot takes
  // about 333 ms. In that time the puck moves by (-100, 50), so the aim is (300, 850), still to
  // the right of the pusher at 100.
  const airhockey::Shot shot = airhockey::aimShot({100, 400}, {400, 800}, {-300, 150});
  EXPECT_DOUBLE_EQ(shot.ms, 500 / 1.5);
  EXPECT_NEAR(shot.aim.x, 400 - 300 * shot.ms / 1000, 1e-9);
  EXPECT_NEAR(shot.aim.y, 800 + 150 * shot.ms / 1000, 1e-9);
  EXPECT_TRUE(shot.forward);
  // A resting puck is aimed at where it lies. Here that is x 250, behind the pusher at 300, so the
  // shot would go backwards.
  EXPECT_FALSE(airhockey::aimShot({300, 400}, {250, 400}, {0, 0}).forward);
  EXPECT_STREQ(airhockey::statusName(BrainStatus::GoingBack), "GOINGBACK");
}

TEST_F(AirHockeyTest, TheOpponentReactsAfterItsDelayShootsAndGoesHome) {
  startAndServe();
  // The serve left it to react.
  world.advance(engine::Runtime::kFrameMs);
  EXPECT_EQ(game->pBrain.status, BrainStatus::Reacting);
  // Longer than the largest reaction time of 600 ms, so the state has changed whichever delay was
  // drawn.
  world.advance(650);
  EXPECT_EQ(game->pBrain.status, BrainStatus::FirstResponse) << "after 301 to 600 ms";
  // A puck near it on its end: it shoots, then goes home and reacts anew.
  game->pPuck->x = 420;
  // At x 420 the puck is inside the end that ends at 500. Its speed is cleared as well, so that it
  // is still there when the opponent comes to shoot.
  game->pPuck->y = 482;
  game->pPuckBody->setLinearVelocity(0, 0);
  bool shot = false, home = false;
  // The opponent is also in Reacting before it shoots, so home counts only once a shot has been
  // seen. The limit of 90 frames, about three seconds, stops the loop if that does not happen.
  for (int frame = 0; frame < 90 && !home; ++frame) {
    world.advance(engine::Runtime::kFrameMs);
    shot = shot || game->pBrain.status == BrainStatus::Shooting;
    home = shot && game->pBrain.status == BrainStatus::Reacting;
  }
  EXPECT_TRUE(shot);
  EXPECT_TRUE(home) << airhockey::statusName(game->pBrain.status);
  EXPECT_GE(world.playsOf("shoot.mp3"), 1) << "the shot hit the puck";
}

// With equal limits there is no range to draw a delay from, so the delay has to be the given 500
// ms.
TEST_F(AirHockeyTest, EqualReactionTimesReactAfterThatTimeInsteadOfFailing) {
  game = world.buildGame<AirHockey>(hockeyXML(R"(<puzzle minReactionTime="500" maxReactionTime="500" minforce="60"
      maxforce="60" serveforce="30" speed="8" scoretowin="2"/>)"));
  game->startGame();
  double reacting = -1, responding = -1;
  for (int frame = 0; frame < 60 && responding < 0; ++frame) {
    world.advance(engine::Runtime::kFrameMs);
    // Keeps the first time the state is seen, as it lasts for many frames and later ones would
    // shorten the measured delay.
    if (reacting < 0 && game->pBrain.status == BrainStatus::Reacting) reacting = world.now();
    if (game->pBrain.status == BrainStatus::FirstResponse) responding = world.now();
  }
  ASSERT_GE(reacting, 0);
  ASSERT_GE(responding, 0);
  // The state is looked at once per frame, so the change is seen at the first frame on or after
  // 500 ms, less than one frame late.
  EXPECT_GE(responding - reacting, 500);
  EXPECT_LT(responding - reacting, 500 + engine::Runtime::kFrameMs);
}

TEST_F(AirHockeyTest, TheOpponentUsesItsServeForceOnASlowPuck) {
  struct Case {
    engine::Point velocity;
    double lowest, highest;  // the speed the hit adds, units per second
  };
  // A force F adds 10 F units a second.
  for (const Case& c : {Case{{0, 0}, 300, 300}, Case{{9.5, -200}, 300, 300}, Case{{-9.5, 0}, 300, 300},
                        Case{{40, 0}, 410, 700}, Case{{-300, 100}, 410, 700}}) {
    // A world of its own for each case, so that the pusher's pause and the puck's motion do not
    // carry over from the last one.
    MemoryBasketWorld local;
    auto g = local.buildGame<AirHockey>(hockeyXML());
    g->startGame();
    local.advance(600);
    // The middle of the 1332 units, far from both pushers, so the handler called below is the only
    // hit.
    g->pPuck->x = 666;
    g->pPuck->y = 482;
    local.advance(engine::Runtime::kFrameMs);
    g->pPuckBody->setLinearVelocity(c.velocity.x, c.velocity.y);
    const engine::Point before = g->pPuckBody->linearVelocity();
    g->onComputerCollision(began(g->pPuck));
    EXPECT_TRUE(g->pComputerPusher.pPaused);
    local.advance(engine::Runtime::kFrameMs);
    const engine::Point after = g->pPuckBody->linearVelocity();
    // Takes the length of the difference between the two velocities, not the difference of two
    // speeds. A puck coming in at -300 can be turned round by the hit and end up at a similar
    // speed, which would hide the force.
    const double added = std::hypot(after.x - before.x, after.y - before.y);
    EXPECT_GE(added, c.lowest - 1) << c.velocity.x;
    EXPECT_LE(added, c.highest + 1) << c.velocity.x;
    EXPECT_GT(after.x, before.x) << "away from the opponent's pusher";
    // The pause keeps one contact from counting as several hits; it is over by now.
    local.advance(150);
    EXPECT_FALSE(g->pComputerPusher.pPaused);
  }
}

TEST_F(AirHockeyTest, AGoalWithin101MsOfTheChildsHitCountsNothing) {
  startAndServe();
  // A hit by the child pauses the child's pusher, and while that pause lasts a goal at either end
  // is ignored.
  game->onPuckCollision(began(game->pPuck));
  ASSERT_TRUE(game->pUserPusher.pPaused);
  game->scoreGoal(began(game->pPuck), "user");
  EXPECT_EQ(game->pUserPoints, 0);
  EXPECT_TRUE(game->pActive) << "play goes on";
  world.advance(3 * engine::Runtime::kFrameMs);  // 100 ms: still within the pause
  // Three frames make 100 ms, just short of the 101 ms pause; the fourth brings 133 ms and ends
  // it. The point for the other side is refused here too, so the rule is not about who scores.
  game->scoreGoal(began(game->pPuck), "computer");
  EXPECT_EQ(game->pComputerPoints, 0);
  world.advance(engine::Runtime::kFrameMs);  // 133 ms
  EXPECT_FALSE(game->pUserPusher.pPaused);
  game->scoreGoal(began(game->pPuck), "user");
  EXPECT_EQ(game->pUserPoints, 1);
  EXPECT_FALSE(game->pActive);
  EXPECT_FALSE(game->pPuck->isVisible);
  EXPECT_EQ(world.playsOf("goal.mp3"), 1);
}

TEST_F(AirHockeyTest, OnlyABeginningContactOfThePuckWithAGoalWallScores) {
  startAndServe();
  // The same puck with another phase, then the right phase with another object: each event fails
  // just one of the two conditions.
  engine::CollisionEvent ended = began(game->pPuck);
  ended.phase = "ended";
  game->scoreGoal(ended, "user");
  game->scoreGoal(began(game->pUserPusher.image), "user");
  EXPECT_EQ(game->pUserPoints, 0);
  // This goal counts and ends the point, so the identical call further down meets a game that is
  // no longer active and changes nothing.
  game->scoreGoal(began(game->pPuck), "computer");
  EXPECT_EQ(game->pComputerPoints, 1);
  EXPECT_EQ(world.playsOf("losegame.mp3"), 1);
  game->scoreGoal(began(game->pPuck), "computer");
  EXPECT_EQ(game->pComputerPoints, 1) << "nothing while the point is not played";
}

TEST_F(AirHockeyTest, AfterTheChildsGoalTheOpponentServesFromTheMirroredSpot) {
  startAndServe();
  game->scoreGoal(began(game->pPuck), "user");
  // The pause is over and the puck is on its way, so a goal could not count yet.
  world.advance(2000);
  EXPECT_FALSE(game->pActive) << "serving";
  world.advance(600);
  EXPECT_TRUE(game->pActive);
  // 1332 - 900 = 432, the starting spot mirrored across the middle, which puts the puck on the
  // opponent's end.
  EXPECT_NEAR(game->pPuck->x, 1332 - 900, 1);
  // The height is not fixed: it lies within about 200 units of 482, so the test checks a band and
  // not a value.
  EXPECT_GE(game->pPuck->y, 482 - 200 + 1 - 1);
  EXPECT_LE(game->pPuck->y, 482 + 200 + 1);
  EXPECT_TRUE(game->pPuck->isVisible);
  // One whistle for the first serve and one for this one.
  EXPECT_EQ(world.playsOf("whistle.mp3"), 2);
}

TEST_F(AirHockeyTest, TheChildsWinCompletesTheGameAndTheScoreStopsAtTheTarget) {
  startAndServe();
  game->scoreGoal(began(game->pPuck), "user");
  waitForServe();
  // The second point reaches the target of 2 and finishes the match at once. The third call finds
  // it finished, so the score cannot run past the target.
  game->scoreGoal(began(game->pPuck), "user");
  EXPECT_EQ(game->pUserPoints, 2);
  EXPECT_TRUE(game->pGameFinished);
  game->scoreGoal(began(game->pPuck), "user");
  EXPECT_EQ(game->pUserPoints, 2);
  // The win is announced after the closing pause and not together with the last goal; 2100 ms is
  // enough to pass it.
  EXPECT_FALSE(world.last("gameCompleted"));
  world.advance(2100);
  ASSERT_TRUE(world.last("gameCompleted"));
  // The sum is 0 only if none of the three was sent: this game reports its win through
  // gameCompleted alone.
  EXPECT_EQ(world.count("gameOK") + world.count("gameKO") + world.count("gameIterationOK"), 0);
}

TEST_F(AirHockeyTest, AfterADefeatTheGameStartsAgainAtLevel1) {
  // The targets differ on purpose, 3 at level 1 and 2 at level 3, so pScoreToWin tells which
  // puzzle is in use.
  const std::string puzzles = R"(<puzzle level="1" minReactionTime="300" maxReactionTime="600" minforce="40"
      maxforce="70" serveforce="30" speed="8" scoretowin="3"/>
    <puzzle level="3" minReactionTime="100" maxReactionTime="200" minforce="60" maxforce="90" serveforce="40"
      speed="12" scoretowin="2"/>)";
  game = world.buildGame<AirHockey>(hockeyXML(puzzles));
  game->startGame(3);
  world.advance(600);
  ASSERT_EQ(game->pScoreToWin, 2);
  // The child gets a point too, so that the later check for 0 proves that both scores were reset.
  game->scoreGoal(began(game->pPuck), "user");
  waitForServe();
  game->scoreGoal(began(game->pPuck), "computer");
  waitForServe();
  game->scoreGoal(began(game->pPuck), "computer");
  // After the pause the defeat screen appears and stays for part of the next 3000 ms; then the
  // game restarts itself. A defeat does not send gameCompleted.
  world.advance(2100);
  EXPECT_TRUE(game->pDefeatScreen->isVisible);
  EXPECT_EQ(world.playsOf("resource/speech/en/gamebetter.mp3"), 1);
  EXPECT_FALSE(world.last("gameCompleted"));
  world.advance(3000);
  // The restart is announced as an event that names level 1, although this match was started at
  // level 3.
  auto restart = world.last("startgame");
  ASSERT_TRUE(restart);
  EXPECT_EQ(restart->params["level"], 1);
  EXPECT_EQ(restart->params["module"], "arcade.airhockey");
  EXPECT_EQ(game->pScoreToWin, 3) << "the level-1 puzzle";
  EXPECT_EQ(game->pUserPoints + game->pComputerPoints, 0);
  EXPECT_EQ(game->pUserScore->pTextAsString, "0");
  EXPECT_FALSE(game->pDefeatScreen->isVisible);
  EXPECT_FALSE(game->pGameFinished);
}

TEST_F(AirHockeyTest, TheChildsPusherFollowsTheFingerEachFrameRightOf700) {
  startAndServe();
  const engine::Point home = onScreen(*game->pUserPusher.image);
  world.touch(engine::TouchPhase::Began, home);
  // The finger moves by (-80, 50), which takes the pusher from (1180, 482) to (1100, 532).
  world.touch(engine::TouchPhase::Moved, {home.x - 80, home.y + 50});
  EXPECT_NEAR(game->pUserPusher.image->x, 1100, 0.5) << "where the finger was a frame ago";
  EXPECT_NEAR(game->pUserPusher.image->y, 532, 0.5);
  // 900 to the left would be x 280, which is cut to 700, while 482 + 400 = 882 is allowed. Even
  // 400 units are too far for one frame, so the pusher needs the following frames to get there.
  world.touch(engine::TouchPhase::Moved, {home.x - 900, home.y + 400});
  EXPECT_LT(game->pUserPusher.image->x, 1100 - 50) << "a long way: as fast as the world moves a body";
  world.advance(5 * engine::Runtime::kFrameMs);
  EXPECT_NEAR(game->pUserPusher.image->x, 700, 0.5) << "never left of 700";
  EXPECT_NEAR(game->pUserPusher.image->y, 882, 0.5) << "up and down it is free";
  // The body is moved by the finger and not by forces, so it pushes the puck without being pushed
  // back.
  EXPECT_EQ(game->pUserPusher.body->type(), engine::BodyType::Kinematic);
  world.touch(engine::TouchPhase::Ended, {home.x - 900, home.y + 400});
  // Letting go empties the samples, so the next swing does not inherit speed from this one.
  EXPECT_TRUE(game->pVelocityTracker.samples.empty());
}

TEST_F(AirHockeyTest, TouchesDoNothingWhileAPointIsServed) {
  game = world.buildGame<AirHockey>(hockeyXML());
  game->startGame();
  // Well before the 600 ms after which the other tests rely on the serve having arrived, so the
  // point is not yet in play.
  world.advance(200);
  const engine::Point home = onScreen(*game->pUserPusher.image);
  world.touch(engine::TouchPhase::Began, home);
  world.touch(engine::TouchPhase::Moved, {home.x - 100, home.y});
  world.advance(100);
  EXPECT_NEAR(game->pUserPusher.image->x, 1180, 0.5);
  EXPECT_FALSE(game->pDragging);
}

TEST_F(AirHockeyTest, ThePuckBouncesOffAMovingPusher) {
  startAndServe();
  // A swing through the resting puck: the pusher's own motion sends it off,
  // and the swing's speed adds the hit's force.
  const engine::Point puck = onScreen(*game->pPuck);
  // 200 units right of the puck. Putting the pusher at x 1100 does the same in the game's own
  // units, as the puck rests at 900.
  const engine::Point start{puck.x + 200, puck.y};
  game->pUserPusher.image->x = 1100;
  world.advance(engine::Runtime::kFrameMs);
  world.touch(engine::TouchPhase::Began, onScreen(*game->pUserPusher.image));
  // Eight steps of 40 make 320 units, so the finger ends 120 beyond the puck's centre and the
  // pusher has to pass through it.
  for (int step = 1; step <= 8; ++step) world.touch(engine::TouchPhase::Moved, {start.x - 40 * step, start.y});
  EXPECT_LT(game->pPuckBody->linearVelocity().x, -300) << "towards the opponent's goal";
  EXPECT_GE(world.playsOf("shoot.mp3"), 1);
}

TEST_F(AirHockeyTest, AStrayPuckIsServedAgainByTheOpponentWithoutAPoint) {
  startAndServe();
  engine::LogCapture log;
  // Outside the field, where no goal wall could catch the puck. The game notices within one frame.
  game->pPuck->x = -250;
  world.advance(engine::Runtime::kFrameMs);
  EXPECT_TRUE(log.contains("Force reset due a physics engine error")) << log.text();
  EXPECT_EQ(game->pUserPoints + game->pComputerPoints, 0);
  // No 2000 ms pause comes first, as it does after a goal: 600 ms are enough for the opponent's
  // serve to reach 1332 - 900 = 432.
  world.advance(600);
  EXPECT_NEAR(game->pPuck->x, 1332 - 900, 1);
}

TEST_F(AirHockeyTest, TheGameTakesItsBodiesOutOfTheWorldWhenDestroyed) {
  EXPECT_EQ(world.engine().physics().bodyCount(), 0u);
  startAndServe();
  EXPECT_EQ(world.engine().physics().bodyCount(), 7u) << "four walls, two pushers, the puck";
  // No pull along y, or the puck would slide down the screen by itself.
  EXPECT_EQ(world.engine().physics().gravity().y, 0);
  game->destroy();
  EXPECT_EQ(world.engine().physics().bodyCount(), 0u);
  // Long enough for the pauses of a running match to pass, so a timer that outlived the game would
  // show up here.
  world.advance(5000);
  EXPECT_EQ(world.count("gameCompleted"), 0);
}

TEST_F(AirHockeyTest, APlayButtonIsLoggedAndStartsTheMatch) {
  engine::LogCapture log;
  std::string xml = hockeyXML();
  // Put in front of the sound element, which makes the button a direct child of the item. The
  // error is already logged while the game is being built, yet the button still works.
  xml.insert(xml.find("<sound>"), R"(<playbutton left="666" top="480" width="200" height="200">playbutton.png</playbutton>)");
  game = world.buildGame<AirHockey>(xml);
  EXPECT_TRUE(log.contains("[AIR HOCKEY] - Error")) << log.text();
  game->startGame();
  // More than twice the 600 ms in which a match without a button gets its first serve, so the game
  // really is waiting for the tap.
  world.advance(1300);
  EXPECT_FALSE(game->pActive);
  world.tapOn(*game->pPlayButton);
  world.advance(1700);
  EXPECT_TRUE(game->pActive) << "served once the button was released";
}

TEST_F(AirHockeyTest, MissingPuzzleIsLoggedAndTheOpponentPlaysWithDefaults) {
  engine::LogCapture log;
  game = world.buildGame<AirHockey>(hockeyXML(""));
  game->startGame();
  EXPECT_TRUE(log.contains("[AIR HOCKEY] - Error")) << log.text();
  world.advance(600);
  EXPECT_TRUE(game->pActive);
  // With no puzzle to read, the target falls back to 5 and the match is still served and playable.
  EXPECT_EQ(game->pScoreToWin, 5);
}

}  // namespace
}  // namespace zendra::testing
