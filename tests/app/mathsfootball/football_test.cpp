// Football: the deal of the goals, dragging the ball with a touch joint,
// goals right and wrong, a free ball scoring, and a clean world afterwards.
#include "app/core/booksystem/sceneitems/games/maths/football.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/core/libs/instructions/drag.h"
#include "app/memorygames/memorybasketworld.h"
#include "engine/physics/physicsworld.h"

namespace zendra::testing {
namespace {

using maths::Football;

// Builds a two-iteration game with the ball at (666, 800) and the goals above it. places has three
// entries, so goals must be from 0 to 3. puzzle is the raw attribute text of the one puzzle
// element.
std::string footballXML(int goals, const std::string& puzzle = R"(max="5" operations="addition" resulttype="value")") {
  const double places[][2] = {{300, 250}, {1000, 250}, {666, 200}};
  std::string solutions;
  for (int i = 0; i < goals; ++i) {
    solutions += "<solution width=\"200\" height=\"160\" left=\"" + std::to_string(places[i][0]) + "\" top=\"" +
                 std::to_string(places[i][1]) + "\">basket/basketback.png</solution>";
  }
  return "<item type=\"game\" gamemodule=\"maths.football\" iterations=\"2\">" +
         withSound(R"(<file id="whistle">basket/sound/whistle.mp3</file><file id="goal">basket/sound/goal.mp3</file>)") +
         R"(<ball width="80" height="80" left="666" top="800">basket/ball.png</ball>
      <operation left="666" top="480" fontsize="60" color="#000000"/>
      <solutions>)" + solutions + R"(</solutions>
      <solutiontextstyle left="0" top="0" fontsize="50" color="#ffffff"/>
      <puzzles><puzzle )" + puzzle + R"(/></puzzles>
    </item>)";
}

// Each test gets its own world and builds its game through start. Goals are then scored either by
// calling scoreGoal through hit, which leaves physics out, or by really moving the ball.
class FootballTest : public ::testing::Test {
 protected:
  void start(int goals = 2, std::uint64_t seed = 1) {
    // Seeded before the game is built, so that whatever the game draws from then on is the same in
    // each run.
    world.engine().runtime().random().seed(seed);
    game = world.buildGame<Football>(footballXML(goals));
    game->startGame();
    // One frame passes before a test touches or measures anything.
    world.advance(engine::Runtime::kFrameMs);
  }
  engine::Point ball() const { return world.centreOf(*game->pBall); }
  // Hands the game a collision made by hand: the phase is "began" and the other body is the ball.
  // goal is an index into pSolutions, so a test can pick a right or a wrong goal without steering
  // the ball there.
  void hit(std::size_t goal) {
    engine::CollisionEvent event;
    event.phase = "began";
    event.other = game->pBall;
    game->scoreGoal(goal, event);
  }
  int rightValue() const { return std::stoi(game->pSolutions.at(game->pSolution).mark->pTextAsString); }

  // Declared before game, so it is destroyed after it: members go in reverse order, and the game
  // still has its world while it is taken down.
  MemoryBasketWorld world;
  std::shared_ptr<Football> game;
};

// With two goals the right result has one place to move to, so the deal is fixed whatever the
// seed; twelve seeds show that chance plays no part.
TEST_F(FootballTest, WithTwoGoalsTheRightOneIsAlwaysTheSecond) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    MemoryBasketWorld local;
    local.engine().runtime().random().seed(seed);
    auto g = local.buildGame<Football>(footballXML(2));
    g->startGame();
    ASSERT_EQ(g->pSolutions.size(), 2u);
    EXPECT_EQ(g->pSolution, 1u) << seed;
    EXPECT_EQ(g->pSolutions[1].pId, 1) << seed;
    // Two goals with the same mark would leave the player no way to tell which one is right.
    EXPECT_NE(g->pSolutions[0].mark->pTextAsString, g->pSolutions[1].mark->pTextAsString) << seed;
  }
}

// With one goal there is no second place to move to and no wrong mark to draw; the deal has to
// cope with both and the goal must still score.
TEST_F(FootballTest, ASingleGoalIsAlwaysRight) {
  start(1);
  ASSERT_EQ(game->pSolutions.size(), 1u);
  EXPECT_EQ(game->pSolution, 0u);
  hit(0);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_EQ(world.count("gameKO"), 0);
}

TEST_F(FootballTest, GoalMarksStartWithTheResultAndNeverRepeatItsValue) {
  engine::Random random(7);
  struct Case {
    maths::OperationResult result;
    std::size_t goals;
    int max;
    std::size_t dealt;
  };
  // Result 4 with three goals takes two more numbers from 1..5. "2+3" has the value 5, so 5 may
  // not appear beside it. Five goals with a max of 3 get just the three numbers there are. One
  // goal gets the result alone, and no goals get an empty list.
  for (const Case& c : {Case{4, 3, 5, 3}, Case{std::string("2+3"), 4, 5, 4}, Case{2, 5, 3, 3}, Case{1, 1, 5, 1}, Case{3, 0, 5, 0}}) {
    const auto marks = Football::goalMarks(c.result, c.goals, c.max, random);
    ASSERT_EQ(marks.size(), c.dealt) << "more goals than numbers stop instead of looping";
    // The case with 0 goals ends here, since front() on an empty vector is undefined.
    if (marks.empty()) continue;
    EXPECT_EQ(marks.front(), c.result);
    // Gives a number for both forms of result, so a text such as "2+3" can be compared with the
    // plain numbers of the other marks.
    const int value = *maths::resultValue(c.result);
    for (std::size_t i = 1; i < marks.size(); ++i) {
      // std::get throws if the mark is not an int, so this also checks that the other marks are
      // plain numbers when the result is a text.
      const int n = std::get<int>(marks[i]);
      EXPECT_NE(n, value);
      EXPECT_GE(n, 1);
      EXPECT_LE(n, c.max);
      // j starts at 1 because mark 0, the result, has been compared by value above.
      for (std::size_t j = 1; j < i; ++j) EXPECT_NE(marks[j], marks[i]);
    }
  }
}

TEST_F(FootballTest, AHeldBallStaysUnderAStillFingerAndFollowsAMovingOne) {
  start();
  const engine::Point home = ball();
  world.touch(engine::TouchPhase::Began, home);
  // Stops the test here if the touch did not take the ball, as the rest would then measure a ball
  // nobody holds.
  ASSERT_NE(game->pJoint, nullptr);
  world.advance(1000);
  // The tolerance is 3 and not 0 because the ball hangs on a joint in a running simulation. A
  // whole second gives any drift time to show.
  EXPECT_NEAR(ball().x, home.x, 3) << "a still finger holds the ball where it is";
  EXPECT_NEAR(ball().y, home.y, 3);
  const engine::Point to{home.x + 200, home.y - 150};
  world.touch(engine::TouchPhase::Moved, to);
  world.advance(1500);
  // The joint pulls the ball after the finger rather than setting its place, so it gets 1500 ms
  // and may end up to 10 away.
  EXPECT_NEAR(ball().x, to.x, 10);
  EXPECT_NEAR(ball().y, to.y, 10);
  world.touch(engine::TouchPhase::Ended, to);
  EXPECT_EQ(game->pJoint, nullptr);
}

TEST_F(FootballTest, TheHintRunsFromTheBallTowardsTheGoals) {
  start();
  // pInstructions has a more general type; the cast reaches pFrom and pTo and gives null if the
  // hint is of another kind.
  auto* hint = dynamic_cast<instructions::Drag*>(game->pInstructions.get());
  ASSERT_NE(hint, nullptr);
  // Both ends of the hint are shifted by the same 20 left and 20 down, here from the ball at (666,
  // 800).
  EXPECT_DOUBLE_EQ(hint->pFrom.x, 666 - 20);
  EXPECT_DOUBLE_EQ(hint->pFrom.y, 800 + 20);
  // The middle of the goals at (300, 250) and (1000, 250).
  EXPECT_DOUBLE_EQ(hint->pTo.x, 650 - 20);
  EXPECT_DOUBLE_EQ(hint->pTo.y, 250 + 20);
}

TEST_F(FootballTest, AWrongGoalGoesOnWithTheSameGoalsAfter2610Ms) {
  start(3);
  // Some goal other than the right one: index 1 if the right one is 0, else index 0.
  const std::size_t wrong = game->pSolution == 0 ? 1 : 0;
  // A copy, so the groups can be compared later with what the game holds after the pause.
  const auto goals = game->pSolutions;
  hit(wrong);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_TRUE(game->pInputLocked);
  hit(game->pSolution);
  EXPECT_EQ(world.count("gameIterationOK"), 0) << "no second goal while the first is shown";
  // At 2600 ms the game is still locked; 40 ms more passes 2610 with room for whole frames.
  world.advance(2600);
  EXPECT_TRUE(game->pInputLocked);
  world.advance(40);
  EXPECT_FALSE(game->pInputLocked);
  EXPECT_NEAR(game->pBall->x, 666, 0.01);
  EXPECT_NEAR(game->pBall->y, 800, 0.01);
  EXPECT_DOUBLE_EQ(game->pBall->xScale, 1);
  EXPECT_EQ(game->pIteration, 1);
  ASSERT_EQ(game->pSolutions.size(), goals.size());
  // The same group pointers mean that the goals were kept and not built again with equal contents.
  for (std::size_t i = 0; i < goals.size(); ++i) EXPECT_EQ(game->pSolutions[i].group, goals[i].group);
  EXPECT_TRUE(gEngine->physics().isRunning());
}

TEST_F(FootballTest, AReleasedBallSlidesOnAndScores) {
  start(2);
  const engine::Point home = ball();
  world.touch(engine::TouchPhase::Began, home);
  // Letting go where the touch began removes the joint, so nothing but the velocity set below
  // moves the ball.
  world.touch(engine::TouchPhase::Ended, home);
  ASSERT_EQ(game->pJoint, nullptr);
  // Sent off towards the right goal (the second, at 1000, 250) and let be.
  const auto& goal = *game->pSolutions[game->pSolution].group;
  const engine::Point target = world.centreOf(goal);
  const double dx = target.x - home.x, dy = target.y - home.y, length = std::hypot(dx, dy);
  // Dividing by length gives a direction of length 1, so the speed is 600 whatever the distance.
  // From (666, 800) to (1000, 250), dx is 334, dy is -550 and length about 643, which gives a
  // velocity of about (311, -513).
  game->pBallBody->setLinearVelocity(dx / length * 600, dy / length * 600);
  world.advance(3000);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_GT(game->pBallBody->mass(), 0) << "a massless ball gets a joint without force";
}

TEST_F(FootballTest, TheLastGoalCompletesTheGameAndDestroyEmptiesTheWorld) {
  start(2);
  hit(game->pSolution);
  // Longer than the 2610 ms pause, so the second iteration has begun and accepts goals again; a
  // hit during the pause would be ignored.
  world.advance(2700);
  EXPECT_EQ(game->pIteration, 2);
  hit(game->pSolution);
  world.advance(2600);
  EXPECT_EQ(world.count("gameCompleted"), 1);
  world.advance(200);
  EXPECT_FALSE(game->pInputLocked) << "the ball is back after the last goal too";
  // The ball is held on purpose when destroy is called, so that a live joint has to go along with
  // the bodies.
  world.touch(engine::TouchPhase::Began, ball());
  ASSERT_NE(game->pJoint, nullptr);
  game->destroy();
  EXPECT_EQ(gEngine->physics().bodyCount(), 0u);
  // Either outcome is accepted: the pointer was reset, or the joint it still names is no longer
  // valid.
  EXPECT_FALSE(game->pJoint && game->pJoint->isValid());
}

}  // namespace
}  // namespace zendra::testing
