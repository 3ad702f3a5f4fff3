// Slicing thrown pieces: the thrower's groups and their bombs, slices and
// the round, the bomb's pause of the drift, the trail and the effects.
#include "app/core/booksystem/sceneitems/games/arcade/fruitninja.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Equal pairs in speed and gravity leave nothing to chance there: 4 units sideways a frame and a
// rise of 1000 ms. The landing times and the drift expected in the tests are worked out from these
// numbers.
const std::string kApple =
    R"(<item width="150" height="150" value="10" creationbox="400,1000,800,1000" speed="4,4,0,0" gravity="1000,1000">arcade/slice/apple.png</item>)";
// The same flight as the apple, told apart by its negative value alone, which arrives in pPoints
// and is what the tests look for.
const std::string kBomb =
    R"(<item width="150" height="150" value="-10" creationbox="400,1000,800,1000" speed="4,4,0,0" gravity="1000,1000">arcade/slice/bomb.png</item>)";

// The default round is won with three pieces and the game has two rounds. A puzzle passed in
// replaces that whole element, so a test that only sets the group size also drops the count of
// three.
std::string sliceXML(const std::string& items, const std::string& puzzle = R"(<puzzle numitemstocomplete="3"/>)",
                     const std::string& attributes = R"(iterations="2")") {
  return R"(<item type="game" gamemodule="arcade.fruitninja" )" + attributes + ">" + withSound(R"(
        <file id="throw">arcade/slice/sound/throw.mp3</file>
        <file id="slash1">arcade/slice/sound/slash1.mp3</file>
        <file id="slash2">arcade/slice/sound/slash2.mp3</file>
        <file id="slash3">arcade/slice/sound/slash3.mp3</file>
        <file id="bomb">arcade/slice/sound/bomb.mp3</file>)") +
         "<objects>" + items + "</objects><puzzles>" + puzzle + "</puzzles></item>";
}

class FruitNinjaTest : public ::testing::Test {
 protected:
  // One frame is run after startGame because the thrower works by frames; the tests expect the
  // first group in pObjects as soon as this returns.
  std::shared_ptr<FruitNinja> start(const std::string& xml) {
    game = world.buildGame<FruitNinja>(xml);
    game->startGame();
    world.advance(engine::Runtime::kFrameMs);
    return game;
  }
  int bombsInFlight() const {
    return static_cast<int>(std::count_if(game->pObjects.begin(), game->pObjects.end(),
                                          [](const auto& p) { return p->pPoints < 0; }));
  }
  // The loop ends only because destroyObject takes the piece out of pObjects. Taking the front
  // anew each time avoids holding an iterator into a container that is changing.
  void clearBoard() {
    while (!game->pObjects.empty()) game->destroyObject(game->pObjects.front());
  }
  // A swipe across the piece where it is shown now.
  void slice(const FruitNinja::Piece& piece) {
    // The centre is read once and no time passes between the touches, so the piece stays put under
    // the swipe. The ends lie 60 units either side of the centre, within the 75 that is half the
    // width of a test piece.
    const engine::Point at = world.centreOf(*piece.image);
    world.touch(engine::TouchPhase::Began, {at.x - 60, at.y});
    world.touch(engine::TouchPhase::Moved, at);
    world.touch(engine::TouchPhase::Ended, {at.x + 60, at.y});
  }

  MemoryBasketWorld world;
  std::shared_ptr<FruitNinja> game;
};

TEST_F(FruitNinjaTest, AGroupHoldsAtMostTwoBombs) {
  start(sliceXML(kApple + kBomb + kBomb + kBomb, R"(<puzzle groupminitems="6" groupmaxitems="6"/>)"));
  int groupsWithTwo = 0;
  for (int group = 0; group < 30; ++group) {
    // The board is emptied before each deal so that the count of bombs belongs to this group
    // alone.
    clearBoard();
    game->giveNextPieceGroup(game->pCurrentPuzzle);
    ASSERT_EQ(game->pObjects.size(), 6u);
    EXPECT_LE(bombsInFlight(), 2);
    groupsWithTwo += bombsInFlight() == 2 ? 1 : 0;
  }
  // The upper limit would also hold if bombs hardly ever came. Asking for more than 20 full groups
  // in 30 shows that the limit is really reached and is what holds the number at two.
  EXPECT_GT(groupsWithTwo, 20) << "three bomb kinds in four: nearly every group reaches the bar";
}

TEST_F(FruitNinjaTest, OnlyBombsInTheDataIsLoggedOnceAndStillDeals) {
  engine::LogCapture log;
  start(sliceXML(kBomb, R"(<puzzle groupminitems="4" groupmaxitems="4"/>)"));
  // With no other kind to fall back on, the limit of two bombs gives way: all four pieces are
  // dealt as bombs, rather than the group being cut short.
  ASSERT_EQ(game->pObjects.size(), 4u) << "the group is dealt whole";
  EXPECT_EQ(bombsInFlight(), 4);
  EXPECT_TRUE(log.contains("[FRUIT NINJA] - Error")) << log.text();
  clearBoard();
  game->giveNextPieceGroup(game->pCurrentPuzzle);
  // The second group was dealt under the same shortage, so a repeated message would put the last
  // position after the first one.
  EXPECT_EQ(log.text().find("only bombs"), log.text().rfind("only bombs")) << "logged once";
}

TEST_F(FruitNinjaTest, NoGroupIsThrownWhileAPieceIsInFlight) {
  start(sliceXML(kApple));
  ASSERT_EQ(game->pObjects.size(), 1u) << "one piece at once on an empty board";
  EXPECT_EQ(world.playsOf("throw.mp3"), 1);
  // About 1530 ms have passed with the start's frame, still inside the flight of 1000 ms up and
  // 1000 ms down. The 600 ms that follow carry it past 2000 ms, when the board empties and the
  // next throw may come.
  world.advance(1500);
  EXPECT_EQ(game->pObjects.size(), 1u) << "the thrower ran every frame and threw nothing";
  EXPECT_EQ(world.playsOf("throw.mp3"), 1);
  world.advance(600);  // it lands after its rise and fall, 2000 ms
  EXPECT_EQ(world.playsOf("throw.mp3"), 2);
  EXPECT_EQ(game->pObjects.size(), 1u) << "the next one, thrown once the board was empty";
}

TEST_F(FruitNinjaTest, APieceRisesSpinsDriftsAndLandsOffTheBoard) {
  start(sliceXML(kApple));
  // A shared pointer is kept so that the piece can still be examined after the game has dropped it
  // from pObjects.
  auto piece = game->pObjects.front();
  const double x0 = piece->image->x;
  EXPECT_LT(piece->image->y, 1000) << "rising from its creation box";
  EXPECT_EQ(piece->pGravityTime, 1000);
  world.advance(1000);
  // The rise of 1000 ms has just ended, so this is the top of the flight. Smaller y is higher on
  // the board.
  EXPECT_GE(piece->image->y, 300);
  EXPECT_LE(piece->image->y, 600);
  // 1000 ms are 30 frames, which makes 120 units of drift. The tolerance of 4.5 allows for one
  // frame more or less.
  EXPECT_NEAR(piece->image->x, x0 + 4 * 30, 4.5) << "4 units a frame";
  EXPECT_GT(piece->image->rotation, 180);
  world.advance(1050);
  EXPECT_TRUE(std::find(game->pObjects.begin(), game->pObjects.end(), piece) == game->pObjects.end());
  EXPECT_EQ(piece->image->parent(), nullptr) << "removed from the board";
  EXPECT_EQ(world.count("gameKO"), 0) << "a miss costs nothing";
}

TEST_F(FruitNinjaTest, APieceWithoutARiseTimeMovesStraightAndLeavesPastTheEdge) {
  // Without a gravity attribute pGravityTime stays 0 and the speed alone moves the piece. Its two
  // pairs are the x and y ranges, here fixed at 40 and -5 a frame, so 10 frames give 400 to the
  // right and 50 up.
  start(sliceXML(R"(<item width="150" height="150" creationbox="600,500,600,500" speed="40,40,-5,-5">arcade/slice/pear.png</item>)"));
  auto piece = game->pObjects.front();
  EXPECT_EQ(piece->pGravityTime, 0);
  const double x = piece->image->x, y = piece->image->y;
  world.advance(10 * engine::Runtime::kFrameMs);
  EXPECT_NEAR(piece->image->x, x + 400, 1e-9);
  EXPECT_NEAR(piece->image->y, y - 50, 1e-9);
  // Together with the 10 frames before, x has gone from 600 to at least 2200, beyond the right
  // edge. No landing time applies here, so leaving the board is what removes the piece.
  world.advance(30 * engine::Runtime::kFrameMs);
  EXPECT_EQ(piece->image->parent(), nullptr) << "gone past the right edge";
}

TEST_F(FruitNinjaTest, AfterABombTheDriftStopsWhileTheRiseAndFallGoOn) {
  start(sliceXML(kApple + kBomb, R"(<puzzle groupminitems="2" groupmaxitems="2"/>)"));
  // Keep drawing until the group holds the bomb and a piece.
  for (int tries = 0; tries < 20 && bombsInFlight() != 1; ++tries) {
    // A group of two may hold no bomb, one or two, and only the mixed one serves this test. The
    // redeals stop after 20 tries, and the assert after the loop reports it if none was mixed.
    clearBoard();
    game->giveNextPieceGroup(game->pCurrentPuzzle);
  }
  ASSERT_EQ(bombsInFlight(), 1);
  world.advance(300);
  auto bomb = *std::find_if(game->pObjects.begin(), game->pObjects.end(), [](const auto& p) { return p->pPoints < 0; });
  auto apple = *std::find_if(game->pObjects.begin(), game->pObjects.end(), [](const auto& p) { return p->pPoints > 0; });
  // Slice the bomb alone: a touch right on it.
  apple->image->x = bomb->image->x + 400;
  world.tapOn(*bomb->image);
  ASSERT_TRUE(game->pGameFinished);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(world.playsOf("bomb.mp3"), 1);
  const double x = apple->image->x, y = apple->image->y;
  world.advance(600);
  EXPECT_EQ(apple->image->x, x) << "no drift while locked";
  EXPECT_NE(apple->image->y, y) << "the rise and fall go on";
  // 300, 600 and 1200 ms add up to 2100, more than the whole flight of 2000 ms, so the apple lands
  // while the game is still locked.
  world.advance(1200);
  EXPECT_TRUE(game->pObjects.empty()) << "it landed meanwhile and left the board";
  // Since the bomb was hit 600, 1200 and 800 ms have passed, 2600 in all, just over the lock of
  // 2500 ms.
  world.advance(800);
  EXPECT_FALSE(game->pGameFinished) << "unlocked after 2500 ms";
}

TEST_F(FruitNinjaTest, GoodSlicesWinTheRoundAndEachPlaysGameok) {
  start(sliceXML(kApple));
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(game->pObjects.size(), 1u) << n;
    world.advance(400);
    slice(*game->pObjects.front());
    EXPECT_EQ(game->pNumItems, n);
    if (n < 3) {
      // These two frames do two jobs: "gameOK" has been sent by the time it is counted, and the
      // emptied board gets its next piece, which the assert at the top of the loop needs.
      world.advance(2 * engine::Runtime::kFrameMs);
      EXPECT_EQ(world.count("gameOK"), n);
    }
  }
  EXPECT_EQ(world.count("gameOK"), 2) << "the last slice ends the round instead";
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(game->pGameFinished);
  EXPECT_EQ(world.playsOf("gameok.mp3"), 4) << "one a slice, and the round's own";
  world.advance(2600);
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_EQ(game->pNumItems, 0);
  EXPECT_EQ(game->pIteration, 2);
}

TEST_F(FruitNinjaTest, TheSliceEffectsAreRemovedOnceTheyEnd) {
  start(sliceXML(kApple));
  world.advance(400);
  slice(*game->pObjects.front());
  // The effect is held by its own pointer because the game's list is expected to let go of it;
  // parent() can then show that it has left the display as well.
  ASSERT_EQ(game->pEmitters.size(), 1u);
  auto effect = game->pEmitters.front();
  EXPECT_EQ(effect->parent(), game->pGameGroup.get());
  EXPECT_GT(effect->particleCount(), 0u);
  world.advance(2000);
  EXPECT_TRUE(game->pEmitters.empty());
  EXPECT_EQ(effect->parent(), nullptr);
}

TEST_F(FruitNinjaTest, ASwipeAwayFromThePiecesDrawsAFadingTrailAndSlashes) {
  start(sliceXML(kApple));
  world.touch(engine::TouchPhase::Began, {100, 100});
  for (int i = 1; i <= 7; ++i) world.touch(engine::TouchPhase::Moved, {100 + 30.0 * i, 100});
  // The moves end at x 130, 160 and so on up to 310. Only the five latest points are kept, newest
  // first, so 310 is at the front.
  EXPECT_EQ(game->pEndPoints.size(), 5u);
  EXPECT_EQ(game->pEndPoints.front().x, 310);
  // Any of the three slash sounds may be picked for a stroke, so only their sum can be relied on.
  EXPECT_GE(world.playsOf("slash1.mp3") + world.playsOf("slash2.mp3") + world.playsOf("slash3.mp3"), 2);
  std::size_t lines = 0;
  // pTrail holds weak pointers, which expire when a line is removed, so only the lines still alive
  // are counted.
  for (const auto& weak : game->pTrail) lines += weak.expired() ? 0 : 1;
  EXPECT_GE(lines, 5u);
  EXPECT_EQ(game->pNumItems, 0);
  world.touch(engine::TouchPhase::Ended, {310, 100});
  EXPECT_TRUE(game->pEndPoints.empty());
  world.advance(300);
  for (const auto& weak : game->pTrail) EXPECT_TRUE(weak.expired()) << "each line goes after 250 ms";
}

TEST_F(FruitNinjaTest, DestroyLeavesNoTrailNorThrower) {
  start(sliceXML(kApple));
  world.touch(engine::TouchPhase::Began, {100, 100});
  world.touch(engine::TouchPhase::Moved, {200, 100});
  game->destroy();
  for (const auto& weak : game->pTrail) EXPECT_TRUE(weak.expired());
  // The first throw's sound is wiped so that the check sees new throws only. 3000 ms is longer
  // than the 2000 ms flight, so a thrower still running would have thrown again by then.
  world.clearPlayed();
  world.advance(3000);
  EXPECT_EQ(world.playsOf("throw.mp3"), 0);
}

}  // namespace
}  // namespace zendra::testing
