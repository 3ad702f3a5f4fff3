// The drag-the-number games: the numbers asked, the target of each variant,
// the slots, the check and the train's landscape.
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjectsboat.h"
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjectstrain.h"
#include "mathsdragtest.h"

namespace zendra::testing {
namespace {

using maths::DragNumberOfObjects;
using maths::DragNumberOfObjectsBoat;
using maths::DragNumberOfObjectsTrain;

// Lies 20 below the top="280" written in the content. Tests of the boat and the train ask the game
// for sourcePosition() instead of using this constant.
constexpr engine::Point kSource{200, 300};

// Slots along y 700 from x 400, 100 apart; the circle of radius 300 round
// (700, 700); the source at (200, 300); the check button at (1200, 800).
std::string dragGame(const std::string& module, const std::string& puzzles, int slots = 5,
                     const std::string& extra = "") {
  std::string list;
  for (int i = 0; i < slots; ++i) list += "<position x=\"" + std::to_string(400 + 100 * i) + "\" y=\"700\"/>";
  return "<item type=\"game\" gamemodule=\"" + module + "\" iterations=\"5\">" + kChoiceSounds +
         "<puzzles>" + puzzles + "</puzzles><solutionposition x=\"700\" y=\"700\" radius=\"300\"/>" +
         "<finalpositions>" + list + "</finalpositions>" +
         R"(<result left="666" top="150" fontsize="90" width="200"/>
            <object type="image" left="200" top="280" width="80" height="80">apple.png</object>
            <checkbutton left="1200" top="800" width="100" height="100">check.png</checkbutton>)" +
         extra + "</item>";
}

// The three backgrounds become the layers 0 to 2 in this order, so the far one is layer 0 and the
// near one layer 2. Each image is 1400 wide, which the scrolling test relies on.
std::string train() {
  return R"(<backgrounds><item width="1400" height="960">far.png</item><item width="1400" height="960">mid.png</item>
            <item width="1400" height="960">near.png</item></backgrounds>
            <train><object type="image" left="700" top="700" width="900" height="200">train.png</object></train>)";
}

const std::string kMax3 = R"(<puzzle max="3"/>)";

// Pressing the source drags out a new copy, while pressing a filled slot takes hold of the copy
// lying there.
void dragCopy(ChoiceGameWorld& world, engine::Point from, engine::Point to) { dragFinger(world, from, to); }

TEST(DragNumberOfObjects, MaxThreeAsksAShuffleOfOneToThreeThenItsFirstNumbersAgain) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    DragGameWorld world;
    auto game = world.make<DragNumberOfObjects>(dragGame("maths.dragnumberofobjects", kMax3), seed);
    game->startGame();
    std::vector<int> asked;
    // Five rounds are more than the three numbers available, so the last two show what happens
    // when the shuffle runs out: it is repeated in the same order.
    for (int round = 0; round < 5; ++round) {
      asked.push_back(game->roundNumber());
      EXPECT_EQ(shownText(game->pResultText), std::to_string(asked.back()));
      game->nextIteration();
    }
    std::vector<int> first(asked.begin(), asked.begin() + 3);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(asked[3], asked[0]);
    EXPECT_EQ(asked[4], asked[1]);
  }
}

TEST(DragNumberOfObjects, ALaterPuzzleWithAnotherMaxAsksOnlyNumbersOfItsOwnRange) {
  DragGameWorld world;
  auto game = world.make<DragNumberOfObjects>(
      dragGame("maths.dragnumberofobjects", R"(<puzzle max="9"/><puzzle max="2"/>)"), 3);
  game->startGame();
  for (int round = 1; round <= 8; ++round) {
    // The two puzzles take turns, odd rounds using max 9 and even rounds max 2. A number kept from
    // the larger range would break the upper bound in an even round.
    const int max = round % 2 == 1 ? 9 : 2;
    EXPECT_GE(game->roundNumber(), 1);
    EXPECT_LE(game->roundNumber(), max) << "round " << round;
    game->nextIteration();
  }
}

TEST(DragNumberOfObjects, EachVariantTakesADropInsideItsOwnTarget) {
  struct Case {
    std::string module;
    engine::Point drop;
    bool inside;
  };
  // Each pair probes one border. The circle takes a drop 299 from its centre but not one at
  // exactly 300. The boat's border is x 1000, so 999 counts even far outside the circle, and the
  // train's is y 480, where 481 is already inside.
  const std::vector<Case> cases = {
      {"maths.dragnumberofobjects", {700, 401}, true},      {"maths.dragnumberofobjects", {700, 400}, false},
      {"maths.dragnumberofobjectsboat", {999, 100}, true},  {"maths.dragnumberofobjectsboat", {1000, 800}, false},
      {"maths.dragnumberofobjectstrain", {1200, 481}, true}, {"maths.dragnumberofobjectstrain", {100, 480}, false},
  };
  for (const Case& c : cases) {
    DragGameWorld world;
    std::shared_ptr<DragNumberOfObjects> game;
    const std::string extra = c.module == "maths.dragnumberofobjectstrain" ? train() : "";
    if (c.module == "maths.dragnumberofobjectsboat") {
      game = world.make<DragNumberOfObjectsBoat>(dragGame(c.module, kMax3, 5, extra));
    } else if (c.module == "maths.dragnumberofobjectstrain") {
      game = world.make<DragNumberOfObjectsTrain>(dragGame(c.module, kMax3, 5, extra));
    } else {
      game = world.make<DragNumberOfObjects>(dragGame(c.module, kMax3, 5, extra));
    }
    game->startGame();
    // The boat and the train report the base game's module name too, not their own.
    EXPECT_EQ(world.last("startgame")->params["module"], "maths.dragnumberofobjects");
    const engine::Point source = game->sourcePosition();
    dragCopy(world, source, c.drop);
    // The copy is counted in its slot at the drop itself, before its flight there has ended.
    EXPECT_EQ(game->copiesInSlots(), c.inside ? 1u : 0u) << c.module << " at " << c.drop.x << "," << c.drop.y;
    world.advance(250);
    if (c.inside) {
      // A copy goes to the first free slot, at x 400, wherever inside the target it was dropped.
      EXPECT_EQ(game->pFinalPositions[0].pObject->built.displayGroup->x, 400);
    } else {
      EXPECT_TRUE(game->pCopies.empty()) << "a copy that flew home is removed";
    }
  }
}

TEST(DragNumberOfObjects, ACheckWithTooFewOrTooManyIsWrongAndTheCopiesStay) {
  DragGameWorld world;
  auto game = world.make<DragNumberOfObjects>(dragGame("maths.dragnumberofobjects", R"(<puzzle max="2"/>)"), 1);
  game->startGame();
  const int wanted = game->roundNumber();
  // The copies of the first wrong check stay, so the second pass only adds two more. If the number
  // asked is 1, the first check is made with no copies at all.
  for (int extra : {-1, 1}) {
    // The limit on tries ends the loop when drops are not accepted, so the test fails at the count
    // below instead of hanging.
    for (int tries = 0; static_cast<int>(game->copiesInSlots()) < wanted + extra && tries < 10; ++tries) {
      dragCopy(world, kSource, {700, 700});
    }
    world.advance(250);
    // The wrong answers add up over both passes, so each check is measured against the count just
    // before it.
    const std::size_t before = world.count("gameKO");
    game->checkResult();
    EXPECT_EQ(world.count("gameKO"), before + 1) << "off by " << extra;
    EXPECT_EQ(static_cast<int>(game->copiesInSlots()), wanted + extra);
    world.advance(350);
    EXPECT_FALSE(game->pGameFinished) << "play resumes 300 ms after a wrong check";
  }
  // Down to the right count: one copy out of its slot, dropped far away.
  dragCopy(world, game->pFinalPositions[wanted].at, {100, 100});
  world.advance(250);
  EXPECT_EQ(static_cast<int>(game->copiesInSlots()), wanted);
  game->checkResult();
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
}

TEST(DragNumberOfObjects, RoundOneShowsTheCheckHintAtTheRightCountAndDestroyEndsThePulse) {
  DragGameWorld world;
  // With max 1 a single copy is already the right count, so one drag brings up the check hint.
  auto game = world.make<DragNumberOfObjects>(dragGame("maths.dragnumberofobjects", R"(<puzzle max="1"/>)"), 1);
  game->startGame();
  ASSERT_TRUE(game->pInstructions) << "the drag hint of round 1";
  dragCopy(world, kSource, {700, 700});
  ASSERT_TRUE(game->pInstructions) << "the tap hint on the check button";
  // The check button stands at x 1200, which tells this hint from the drag hint shown before.
  EXPECT_EQ(game->pInstructions->pDisplayGroup->x, 1200);
  ASSERT_TRUE(game->pCheckPulse);
  world.advance(250);
  const double pulsing = game->pCheckButton->pDisplayGroup->xScale;
  EXPECT_GT(pulsing, 1.0);
  // The id is copied first, because the game may clear its own field while it is being destroyed.
  const engine::TransitionId pulse = game->pCheckPulse;
  EXPECT_TRUE(world.engine().transitions().isRunning(pulse));
  game->destroy();
  EXPECT_FALSE(world.engine().transitions().isRunning(pulse)) << "the pulse ends with the game";
}

TEST(DragNumberOfObjectsTrain, TheCopiesBehindAGapMoveOneSlotForward) {
  DragGameWorld world;
  auto game = world.make<DragNumberOfObjectsTrain>(
      dragGame("maths.dragnumberofobjectstrain", R"(<puzzle max="5"/>)", 5, train()), 2);
  game->startGame();
  // All four drops go to the same point, yet the copies line up in the slots 0 to 3.
  for (int i = 0; i < 4; ++i) dragCopy(world, game->sourcePosition(), {500, 700});
  world.advance(250);
  ASSERT_EQ(game->copiesInSlots(), 4u);
  std::vector<DragNumberOfObjects::Copy*> before;
  // The addresses identify the copies, so the checks below can tell a copy that moved up from a
  // new one in its place. The fifth slot is still empty and gives null.
  for (auto& slot : game->pFinalPositions) before.push_back(slot.pObject.get());
  // The copy of slot 2 is taken out and dropped above the track.
  dragCopy(world, game->pFinalPositions[1].at, {600, 200});
  // Covers the removed copy's flight and the move of those behind it, which end up at x 500 and
  // 600, one slot of 100 further forward.
  world.advance(250 + 250);
  ASSERT_EQ(game->copiesInSlots(), 3u);
  EXPECT_EQ(game->pFinalPositions[0].pObject.get(), before[0]);
  EXPECT_EQ(game->pFinalPositions[1].pObject.get(), before[2]);
  EXPECT_EQ(game->pFinalPositions[2].pObject.get(), before[3]);
  EXPECT_TRUE(game->pFinalPositions[3].pEmpty);
  EXPECT_EQ(game->pFinalPositions[1].pObject->built.displayGroup->x, 500);
  EXPECT_EQ(game->pFinalPositions[2].pObject->built.displayGroup->x, 600);
  // The copy's own index has to follow its new slot, or a later drag would free the wrong one.
  EXPECT_EQ(game->pFinalPositions[1].pObject->pPosition, 1u);
}

TEST(DragNumberOfObjectsTrain, TheLandscapeStartsOnItsOwnTimerAndNeverShowsAGap) {
  DragGameWorld world;
  auto game = world.make<DragNumberOfObjectsTrain>(
      dragGame("maths.dragnumberofobjectstrain", R"(<puzzle max="2"/>)", 5, train()), 1);
  game->startGame();
  // A wrong check replaces the base's timer before the landscape starts.
  game->checkResult();
  world.advance(1100);
  EXPECT_TRUE(game->pLayersActive);
  const double far = game->pLayers[0].images[0]->x;
  const double near = game->pLayers[2].images[0]->x;
  world.advance(1000);
  // Speeds are given for a sixtieth of a second: in 1000 ms the far layer moves 0.1 * 60 = 6 to
  // the left and the near one 1.2 * 60 = 72. The tolerances allow for the steps the clock advances
  // in.
  EXPECT_NEAR(far - game->pLayers[0].images[0]->x, 0.1 * 60, 0.5) << "0.1 a sixtieth of a second";
  EXPECT_NEAR(near - game->pLayers[2].images[0]->x, 1.2 * 60, 2);
  // An image past the left edge goes right behind its partner.
  game->pLayers[2].images[0]->x = -700 - 18;
  game->pLayers[2].images[1]->x = 700 - 18;
  game->moveBg(0);
  // The image is put one width behind its partner: 682 + 1400 = 2082. Calling moveBg with 0 adds
  // no scrolling, so the position can be compared exactly.
  EXPECT_EQ(game->pLayers[2].images[0]->x, 1400 + 700 - 18);
}

}  // namespace
}  // namespace zendra::testing
