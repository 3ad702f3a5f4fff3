// The tilt maze: tilt readings become the world's gravity, the ball rolls
// between the walls as drawn and wins the round at the goal.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/direction/mazewithgravity.h"
#include "app/directiongames/directionfixture.h"
#include "engine/physics/physicsworld.h"

namespace zendra::testing {
namespace {

// The floor is 5 by 4 cells of 120, so 600 by 480 unscaled, which leaves room to grow inside the
// 860 by 700 limit. The tests reuse these sizes as plain numbers: 120 for a cell, 10 for half a
// wall's thickness and 32 for half the ball. Two iterations let one test see both a next round and
// the end of the game.
const std::string kTiltMaze = "<item type=\"game\" iterations=\"2\">" + kGameSounds + R"(
    <puzzles><puzzle rows="4" columns="5"/></puzzles>
    <maze x="700" y="480" maxwidth="860" maxheight="700"/>
    <objects><pair>
      <character width="64" height="64">direction/tiltmaze/ball.png</character>
      <object width="96" height="96">direction/tiltmaze/hole.png</object>
    </pair></objects>
    <cell width="120" height="120">direction/tiltmaze/floor.png</cell>
    <wall width="120" height="20">direction/tiltmaze/wall.png</wall></item>)";

class TiltMazeTest : public DirectionTest {
 protected:
  // Runs one frame after setting the reading, so the game has handled it when this returns. The
  // pull then lasts through later calls of advance.
  void tilt(double x, double y) {
    world.engine().input().tilt().setReading(x, y, 0);
    world.advance(engine::Runtime::kFrameMs);
  }
  engine::Point gravity() { return world.engine().physics().gravity(); }
  // An object's x and y are in its parent's coordinates, so the parent does the conversion. The
  // object must still have a parent.
  engine::Point onScreen(const engine::DisplayObject& o) { return o.parent()->localToContent({o.x, o.y}); }
  double scale(const MazeWithGravity& g) { return g.pMazeRepresentation->xScale; }
  // Puts the ball at rest on a cell's centre.
  void placeBall(MazeWithGravity& g, int row, int column) {
    // Unscaled units with cell (1, 1) at the origin: row 3, column 5 gives x 480 and y 240.
    g.pCharacter->x = 120.0 * (column - 1);
    g.pCharacter->y = 120.0 * (row - 1);
    // Without this the ball would keep the speed of an earlier roll.
    g.pCharacterBody->setLinearVelocity(0, 0);
  }
};

TEST_F(TiltMazeTest, TheDevicesYAxisPullsAcrossAndItsXAxisUpAndDown) {
  auto g = start<MazeWithGravity>(kTiltMaze);
  struct Case {
    const char* orientation;
    double x, y;    // device gravity
    double gx, gy;  // the world's
  };
  // For landscapeRight the world gets (-9.8 * y, -9.8 * x), and landscapeLeft flips both signs, so
  // x -0.5 gives 0.5 * -9.8 = -4.9 downwards. Portrait shares the signs of landscapeRight.
  const Case cases[] = {
      {"landscapeRight", 0, 1, -9.8, 0}, {"landscapeLeft", 0, 1, 9.8, 0},
      {"landscapeRight", 1, 0, 0, -9.8}, {"landscapeLeft", -0.5, 0, 0, -4.9},
      {"portrait", 0, -1, 9.8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.orientation) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
    // Set before the reading, because the sign of the pull depends on it.
    world.engine().input().tilt().setOrientation(c.orientation);
    tilt(c.x, c.y);
    EXPECT_NEAR(gravity().x, c.gx, 1e-9);
    EXPECT_NEAR(gravity().y, c.gy, 1e-9);
  }
  g->destroy();
}

TEST_F(TiltMazeTest, ALevelDeviceHoldsTheBallStillWhateverGravityTheWorldHad) {
  world.engine().physics().setGravity(0, 9.8);  // as another game left it
  auto g = start<MazeWithGravity>(kTiltMaze);
  const engine::Point before = onScreen(*g->pCharacter);
  // Two seconds under the old gravity of 9.8 would move the ball far beyond the 0.01 allowed here.
  world.advance(2000);
  EXPECT_NEAR(onScreen(*g->pCharacter).x, before.x, 0.01);
  EXPECT_NEAR(onScreen(*g->pCharacter).y, before.y, 0.01);
  g->destroy();
}

TEST_F(TiltMazeTest, TheHintStaysAtATotalOfFortyAndFadesForGoodAboveIt) {
  auto g = start<MazeWithGravity>(kTiltMaze);
  auto hint = g->pAccelerometerInstructions->pDisplayGroup;
  // Changes of 0.5 g on each axis add 1 a reading: 40 changes reach 40.
  for (int i = 0; i <= 40; ++i) tilt(i % 2 ? 0.5 : 0, i % 2 ? -0.5 : 0);
  ASSERT_TRUE(g->pDelta.has_value());
  // The first of the 41 readings is (0, 0) and adds nothing, so the other 40 bring the total to
  // exactly 40.
  EXPECT_DOUBLE_EQ(*g->pDelta, 40);
  world.advance(600);
  EXPECT_GT(hint->alpha, 0.5) << "a total of exactly 40 keeps the hint";
  // The loop ended on (0, 0), so this adds 0.5 and takes the total to 40.5, just past the limit.
  tilt(0.5, 0);
  EXPECT_FALSE(g->pDelta.has_value());
  world.advance(600);
  EXPECT_DOUBLE_EQ(hint->alpha, 0) << "it faded";
  for (int i = 0; i < 10; ++i) tilt(i % 2, 0);
  world.advance(600);
  EXPECT_DOUBLE_EQ(hint->alpha, 0);
  EXPECT_FALSE(g->pDelta.has_value()) << "never counted again";
  g->destroy();
}

TEST_F(TiltMazeTest, TheBallMeetsTheWallsWhereTheyAreDrawn) {
  auto g = start<MazeWithGravity>(kTiltMaze);
  ASSERT_TRUE(g->pCharacterBody);
  const double s = scale(*g);
  ASSERT_GT(s, 1.01) << "the fitting enlarges this maze, so a body made unscaled would miss";
  // Rolled west and north from cell (1, 1): the ball rests on the two border pieces.
  tilt(1, 1);
  world.advance(2000);
  const engine::Point ball = onScreen(*g->pCharacter);
  auto wallW = onScreen(*g->pMazeDrawing->findByName("wall_1_1_w"));
  auto wallN = onScreen(*g->pMazeDrawing->findByName("wall_1_1_n"));
  // At rest the ball's centre is half a wall plus half a ball from the wall's centre, 42 units
  // times the scale.
  EXPECT_NEAR(ball.x, wallW.x + (10 + 32) * s, 2.0);
  EXPECT_NEAR(ball.y, wallN.y + (10 + 32) * s, 2.0);
  g->destroy();
}

TEST_F(TiltMazeTest, ABallThatMissesTheGoalStaysOnTheBoard) {
  auto g = start<MazeWithGravity>(kTiltMaze);
  // Without the goal's body nothing but the pocket's walls can stop it.
  world.engine().physics().removeBody(*g->pObject);
  const int exitRow = g->pExitRow;
  // The pocket is column 6, one past the maze's five columns, in the exit row.
  auto pocketEast = onScreen(*g->pMazeDrawing->findByName("wall_" + std::to_string(exitRow) + "_6_e"));
  for (auto [x, y] : {std::pair{0.0, -1.0}, {1.0, -1.0}, {-1.0, -1.0}}) {
    // Every pull starts from the last column of the exit row, at rest, so one pass doesn't affect
    // the next.
    placeBall(*g, exitRow, 5);
    tilt(x, y);
    world.advance(3000);
    const engine::Point ball = onScreen(*g->pCharacter);
    EXPECT_LT(ball.x, pocketEast.x) << "pulled " << x << "," << y;
    // 60 is half a cell, so the centre has not left the row through the pocket's north or south
    // side.
    EXPECT_LT(std::abs(ball.y - pocketEast.y), 60 * scale(*g)) << "still in the pocket's row";
  }
  g->destroy();
}

TEST_F(TiltMazeTest, TheGoalWinsTheRoundOnceAndPausesTheWorld) {
  auto g = start<MazeWithGravity>(kTiltMaze);
  placeBall(*g, g->pExitRow, 5);
  tilt(0, -1);
  world.advance(1500);
  EXPECT_EQ(count("gameIterationOK"), 1);
  EXPECT_FALSE(world.engine().physics().isRunning());
  world.advance(2500);
  EXPECT_EQ(g->pIteration, 2);
  EXPECT_TRUE(world.engine().physics().isRunning()) << "the next round rolls on a new maze";
  // The exit row is read again because the new maze may have its exit elsewhere. No new tilt is
  // sent: the eastward pull of the first round still acts.
  placeBall(*g, g->pExitRow, 5);
  world.advance(1500);
  EXPECT_EQ(count("gameIterationOK"), 2);
  world.advance(2600);
  EXPECT_EQ(count("gameCompleted"), 1);
  EXPECT_FALSE(world.engine().physics().isRunning()) << "the last goal leaves the world paused";
  g->destroy();
}

TEST_F(TiltMazeTest, AGameRemovedAfterTheGoalStartsNoRound) {
  auto g = start<MazeWithGravity>(kTiltMaze);
  placeBall(*g, g->pExitRow, 5);
  tilt(0, -1);
  // Long enough to reach the goal but too short for the next round to begin, so the game is
  // destroyed while that round is still pending.
  world.advance(1500);
  ASSERT_EQ(count("gameIterationOK"), 1);
  g->destroy();
  world.advance(3000);
  EXPECT_EQ(g->pIteration, 1);
  EXPECT_FALSE(world.engine().physics().isStarted()) << "the world is stopped";
  tilt(0, 1);  // a later reading reaches no game
  // Comparing the whole list also rules out a second win and a completed game.
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameIterationOK"});
}

}  // namespace
}  // namespace zendra::testing
