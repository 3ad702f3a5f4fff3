// Matching stones to operations: the places of each round, where a dropped
// stone lands, and the check.
#include "app/core/booksystem/sceneitems/games/maths/matchoperations.h"

#include <gtest/gtest.h>

#include <set>

#include "mathsdragtest.h"

namespace zendra::testing {
namespace {

using maths::MatchOperations;

// Operations along y 300 (their texts 15 higher), 300 apart from x 300;
// stones along y 750.
std::string matchGame(int places, int max = 9) {
  std::string finals, starts;
  for (int i = 0; i < places; ++i) {
    // Place i counts from 0, so three places stand at x 300, 600 and 900. Both rows share these x
    // values, which lets a test tell by x alone which place an operation or a stone has.
    finals += "<position x=\"" + std::to_string(300 + 300 * i) + "\" y=\"300\"/>";
    starts += "<position x=\"" + std::to_string(300 + 300 * i) + "\" y=\"750\"/>";
  }
  return R"(<item type="game" gamemodule="maths.matchoperations" iterations="3">)" + kChoiceSounds +
         "<puzzles><puzzle operations=\"addition\" resulttype=\"value\" max=\"" + std::to_string(max) +
         "\"/></puzzles><finalpositions>" + finals + "</finalpositions><initialpositions>" + starts +
         "</initialpositions>" + R"(<textstyle fontsize="50" width="200"/>
         <operationbackgrounds><operationbg width="140" height="140">stone.png</operationbg></operationbackgrounds>
         <stonetextstyle fontsize="50" width="120"/></item>)";
}

// Gives the object's own x and y as a Point, so a position can be compared exactly with a home or
// an operation place.
engine::Point at(const engine::DisplayObject& object) { return {object.x, object.y}; }

TEST(MatchOperations, EveryRoundMovesTheOperationsAndNeverRepeatsAResult) {
  DragGameWorld world;
  auto game = world.make<MatchOperations>(matchGame(2));
  game->startGame();
  // Two places always swap: stone 1's operation starts at the second place.
  for (int round = 1; round <= 3; ++round) {
    ASSERT_EQ(game->pStaticObjects.size(), 2u);
    // Rounds 1, 2 and 3 expect x 600, 300 and 600: each round swaps the two places again instead
    // of starting from the XML order.
    const double expectedX = round % 2 == 1 ? 600 : 300;
    EXPECT_EQ(game->pStaticObjects[0].pId, 1);
    // The y is 300 from the final position less the 15 by which the text sits higher. The index
    // stays 0 in each round because the entry keeps its id while its place changes.
    EXPECT_EQ(game->pStaticObjects[0].at, (engine::Point{expectedX, 285})) << "round " << round;
    EXPECT_EQ(at(*game->pDinamicObjects[0]->group), (engine::Point{300, 750})) << "stone 1 waits at start place 1";
    // Called directly, so the rounds go on without a stone being dropped or a result checked.
    game->nextIteration();
  }
  // The deal is random, so the same check runs for ten fixed seeds, each in its own world; a
  // failure names the seed that brings it back.
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    DragGameWorld seeded;
    auto four = seeded.make<MatchOperations>(matchGame(4), seed);
    four->startGame();
    std::set<std::string> results;
    // A set drops duplicates, so four stones leave four entries just when their shown texts all
    // differ.
    for (const auto& stone : four->pDinamicObjects) results.insert(shownText(stone->text));
    EXPECT_EQ(results.size(), 4u) << "seed " << seed;
  }
}

TEST(MatchOperations, ADroppedStoneTakesTheFirstFreeOperationNearItElseGoesHome) {
  DragGameWorld world;
  auto game = world.make<MatchOperations>(matchGame(3));
  game->startGame();
  // These references are held across all the drops below. That works because the test stays in one
  // round; a new round could put other objects in their place.
  auto& first = game->pStaticObjects[0];
  auto& stone1 = *game->pDinamicObjects[0];
  auto& stone2 = *game->pDinamicObjects[1];
  // The drop is 60 right of and 50 below the operation, so it tests the reach around the place and
  // not an exact hit.
  dragFinger(world, stone1.home, {first.at.x + 60, first.at.y + 50});
  // Time for the stone to finish its move; the position is compared without tolerance, so reading
  // it halfway would fail.
  world.advance(200);
  EXPECT_EQ(first.pDinamicObject.get(), &stone1);
  // The stone ends exactly on the operation, so the 60 and 50 of the drop are gone.
  EXPECT_EQ(at(*stone1.group), first.at);
  // The only operation near the drop is taken: the second stone goes home.
  dragFinger(world, stone2.home, {first.at.x - 50, first.at.y});
  world.advance(300);
  EXPECT_EQ(first.pDinamicObject.get(), &stone1);
  EXPECT_EQ(at(*stone2.group), stone2.home);
  // Lifting a stone frees its operation.
  dragFinger(world, first.at, {700, 600});
  // The drop at (700, 600) is 315 below the row of operations at y 285, near none of them, so the
  // stone has to travel home before its place is compared.
  world.advance(300);
  EXPECT_FALSE(first.pDinamicObject);
  EXPECT_EQ(at(*stone1.group), stone1.home);
}

TEST(MatchOperations, ACheckWithAnEmptyOperationIsWrongAndOnlyWrongStonesGoHome) {
  DragGameWorld world;
  auto game = world.make<MatchOperations>(matchGame(3));
  game->startGame();
  // Looks an operation up by id because its place changes with the deal. ADD_FAILURE is used since
  // an ASSERT macro returns void and can't stand in a lambda that returns a reference; the first
  // operation is then returned just to have a result.
  auto operationOf = [&](int id) -> MatchOperations::StaticObject& {
    for (auto& op : game->pStaticObjects) {
      if (op.pId == id) return op;
    }
    ADD_FAILURE();
    return game->pStaticObjects.front();
  };
  auto& stone1 = *game->pDinamicObjects[0];
  auto& stone2 = *game->pDinamicObjects[1];
  dragFinger(world, stone1.home, operationOf(1).at);  // right
  dragFinger(world, stone2.home, operationOf(3).at);  // wrong; operation 2 stays empty
  world.advance(200);
  // Called directly in place of a tap. Stone 1 is right, stone 2 is on operation 3 and operation 2
  // is empty, yet the whole check counts as one wrong answer.
  game->checkResult();
  EXPECT_EQ(world.count("gameKO"), 1u);
  EXPECT_TRUE(game->pGameFinished);
  // Covers both the flight home of the wrong stone and the reopening of input, which the next
  // drags need.
  world.advance(250);
  EXPECT_EQ(at(*stone1.group), operationOf(1).at) << "a stone on its own operation stays";
  EXPECT_EQ(operationOf(1).pDinamicObject.get(), &stone1);
  EXPECT_EQ(at(*stone2.group), stone2.home) << "a stone on another operation goes home";
  EXPECT_FALSE(operationOf(3).pDinamicObject);
  EXPECT_FALSE(game->pGameFinished) << "input opens 100 ms after the judgement";

  // Stone 1 is still on its operation, so placing stones 2 and 3 fills all three correctly without
  // touching it.
  dragFinger(world, stone2.home, operationOf(2).at);
  dragFinger(world, game->pDinamicObjects[2]->home, operationOf(3).at);
  world.advance(200);
  game->checkResult();
  game->checkResult();  // judged once
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  // Still the one from the first check, so neither call to checkResult in the second attempt added
  // a wrong answer.
  EXPECT_EQ(world.count("gameKO"), 1u);
}

}  // namespace
}  // namespace zendra::testing
