// The balance of birds: the counts a round deals on the left pan, where a
// dropped bird goes, and how the check tips the beam.
#include "app/core/booksystem/sceneitems/games/maths/scalebalance.h"

#include <gtest/gtest.h>

#include "app/counting/countingtest.h"

namespace zendra::testing {
namespace {

using maths::ScaleBalance;

// Plays maths::ScaleBalance in a test world and checks how it deals, takes drops and weighs.
// scaleGame writes the XML of one puzzle with two kinds of bird, dealt starts it and waits out the
// deal, and dragBird carries birds from the two source points to the pan or past it. The tests
// then read the game's own fields and the events counted by the world. The source points repeat
// the left and top that scaleGame gives the two kinds, so they must change together.
const engine::Point kSourceA{200, 800};
const engine::Point kSourceB{450, 800};
const engine::Point kOnPan{1000, 50};

// N statement places; two kinds drawn from their own ranges.
std::string scaleGame(int places, const std::string& kindA, const std::string& kindB, int iterations = 2,
                      int pivotTop = 80) {
  const std::string bird = R"( type="spineobject" path="books/common/characters/" skeletonfile="cat.json"
                               atlasfile="cat.atlas" imagespath="" xscale="0.3" yscale="0.3")";
  std::string statement, solution;
  for (int i = 0; i < places; ++i) {
    statement += "<position x=\"" + std::to_string(250 + 50 * i) + "\" y=\"60\"/>";
    solution += "<position x=\"" + std::to_string(200 + 50 * i) + "\" y=\"-20\"/>";
  }
  return R"(<item type="game" gamemodule="maths.scalebalance" iterations=")" + std::to_string(iterations) + "\">" +
         kChoiceSounds + R"(<checkbutton left="1200" top="850">checkbutton.png</checkbutton>
    <scale left="666" top=")" + std::to_string(pivotTop) + R"(" width="800" height="80">speechpaused.png</scale>
    <statementpositions>)" + statement + "</statementpositions><solutionpositions>" + solution +
         "</solutionpositions><puzzles><puzzle><object " + kindA + " left=\"200\" top=\"800\"" + bird +
         "/><object " + kindB + " left=\"450\" top=\"800\"" + bird + "/></puzzle></puzzles></item>";
}

void dragBird(CountingWorld& world, engine::Point from, engine::Point to) { world.dragFinger(from, to, 300); }

// A range with min equal to max fixes the drawn count, so the tests get the same counts whatever
// the seed. Without the wait, a drag or a reading would meet birds still landing and a beam still
// moving.
std::shared_ptr<ScaleBalance> dealt(CountingWorld& world, const std::string& xml, std::uint64_t seed = 1) {
  auto game = world.start<ScaleBalance>(xml, seed);
  world.advance(3200);  // the birds land and the beam tips left
  return game;
}

TEST(ScaleBalance, KindsPastTheLeftPansPlacesGetNoBirds) {
  struct Case {
    std::vector<int> drawn;
    int slots;
    std::vector<int> capped;
  };
  const std::vector<Case> cases = {{{2, 3}, 5, {2, 3}}, {{4, 3}, 6, {4, 0}}, {{3, 3, 1}, 6, {3, 3, 0}},
                                   {{2, 5, 1}, 6, {2, 0, 0}}, {{1}, 1, {1}}};
  // Kinds are taken in order while their sum fits the slots, and the first that does not fit ends
  // the dealing. In {2, 5, 1} with 6 slots, 2 + 5 = 7 is too many, so the second kind gets 0, and
  // the third gets 0 too although 2 + 1 would fit. An exact fit such as 3 + 3 = 6 is kept.
  for (const Case& c : cases) EXPECT_EQ(ScaleBalance::capCounts(c.drawn, c.slots), c.capped);
}

TEST(ScaleBalance, TheCountsAreExchangedAndTheBirdsTakeTheLastPlaces) {
  struct Case {
    int places;
    std::string a, b;
    std::vector<int> solution;
  };
  // With 6 places the draw of 4 and 3 is capped to 4 and 0, then exchanged to {0, 4}. With 5
  // places 2 and 3 both fit and become {3, 2}.
  const std::vector<Case> cases = {{6, R"(min="4" max="4")", R"(min="3" max="3")", {0, 4}},
                                   {5, R"(min="2" max="2")", R"(min="3" max="3")", {3, 2}}};
  for (const Case& c : cases) {
    CountingWorld world;
    auto game = dealt(world, scaleGame(c.places, c.a, c.b), 2);
    EXPECT_EQ(game->pSolution, c.solution);
    const std::size_t birds = static_cast<std::size_t>(c.solution[0] + c.solution[1]);
    ASSERT_EQ(game->pOriginalItems.size(), birds);
    // Slot 1 is the last statement position: the first n slots hold the birds.
    std::vector<double> xs;
    // A bird's x is relative to the scale, whose left is 666, so adding 666 brings it back to the
    // values of the statement positions.
    for (const auto& bird : game->pOriginalItems) xs.push_back(bird->built.displayGroup->x + 666);
    std::sort(xs.begin(), xs.end());
    // For 6 places lastX is 250 + 50 * 5 = 500, and the 4 birds reach from 350 to 500, leaving 250
    // and 300 empty.
    const double lastX = 250 + 50 * (c.places - 1);
    EXPECT_NEAR(xs.back(), lastX, 0.01);
    EXPECT_NEAR(xs.front(), lastX - 50 * static_cast<double>(birds - 1), 0.01) << "the last places are used";
    EXPECT_NEAR(game->pScale->rotation, -ScaleBalance::kTilt, 0.01) << "the left side goes down";
    EXPECT_FALSE(game->pGameFinished);
  }
}

TEST(ScaleBalance, WrongKindsOrTooFewTipLeftAndTooManyTipRightWhileTheBirdsStay) {
  // Left pan: no bird of kind 1, four of kind 2.
  const std::string xml = scaleGame(6, R"(min="4" max="4")", R"(min="3" max="3")");
  struct Case {
    int birdsOfA, birdsOfB;
    double tilt;
  };
  // The solution is {0, 4}. {4, 0} has the right total but the wrong kind and tips left. A total
  // above 4 tips right, as 1 + 4 = 5 does even though all four birds of kind 2 are there.
  for (const Case& c : std::vector<Case>{{4, 0, -15}, {0, 0, -15}, {0, 3, -15}, {1, 4, 15}, {0, 5, 15}}) {
    CountingWorld world;
    auto game = dealt(world, xml);
    for (int i = 0; i < c.birdsOfA; ++i) dragBird(world, kSourceA, kOnPan);
    for (int i = 0; i < c.birdsOfB; ++i) dragBird(world, kSourceB, kOnPan);
    EXPECT_EQ(game->pCurrentSolution, (std::vector<int>{c.birdsOfA, c.birdsOfB}));
    game->checkResult();
    world.advance(500);
    game->checkResult();  // while the beam tips: ignored
    world.advance(600);
    EXPECT_EQ(world.count("gameKO"), 1u) << c.birdsOfA << "+" << c.birdsOfB;
    EXPECT_NEAR(game->pScale->rotation, c.tilt, 0.01) << c.birdsOfA << "+" << c.birdsOfB;
    world.advance(400);
    EXPECT_FALSE(game->pGameFinished) << "open again after the judgement";
    EXPECT_EQ(game->pCurrentSolution, (std::vector<int>{c.birdsOfA, c.birdsOfB})) << "the birds stay";
    game->checkResult();
    world.advance(1100);
    EXPECT_EQ(world.count("gameKO"), 2u) << "a check after the judgement is judged again";
  }
}

TEST(ScaleBalance, ABirdOutsideTheBoxOrWithNoPlaceLeftFliesBackAndIsRemoved) {
  CountingWorld world;
  auto game = dealt(world, scaleGame(2, R"(min="1" max="1")", R"(min="1" max="1")"));
  // The count after the deal is the baseline and each bird kept on the pan adds one, so a return
  // to it shows that a refused bird was removed and not merely moved.
  const std::size_t before = registeredSpineObjects();
  dragBird(world, kSourceA, {600, 50});  // left of the box
  dragBird(world, kSourceA, {1000, 150});  // below it
  EXPECT_EQ(registeredSpineObjects(), before);
  EXPECT_TRUE(game->pLooseItems.empty());
  dragBird(world, kSourceA, kOnPan);
  dragBird(world, kSourceB, kOnPan);
  EXPECT_FALSE(game->findEmptyPos());
  dragBird(world, kSourceB, kOnPan);
  EXPECT_EQ(registeredSpineObjects(), before + 2) << "no place left";
  EXPECT_EQ(game->pCurrentSolution, (std::vector<int>{1, 1}));

  // Taken off the pan and dropped outside: gone, its place free again.
  const auto bird = game->pEndPositions[0].pItem;
  ASSERT_TRUE(bird);
  // The bird's x and y are local to the scale, which is tilted after the deal, so they go through
  // content coordinates to the game group to give the point where the finger must press.
  const engine::Point seen = game->pGameGroup->contentToLocal(
      game->pScale->localToContent({bird->built.displayGroup->x, bird->built.displayGroup->y}));
  dragBird(world, seen, {300, 500});
  EXPECT_TRUE(game->pEndPositions[0].isFree);
  EXPECT_EQ(registeredSpineObjects(), before + 1);
  EXPECT_EQ(game->pCurrentSolution[0] + game->pCurrentSolution[1], 1);
}

TEST(ScaleBalance, TheDropBandFollowsThePivot) {
  // A pivot low on the screen: the band above it takes the bird, the old
  // band near the top of the design space is no longer the pan's.
  struct Case {
    engine::Point drop;
    bool onPan;
  };
  // With the pivot at 300 instead of 80, a drop at 280 is 20 above it and counts, 310 is 10 below
  // it and does not, and -120 is 420 above it, too far up.
  for (const Case& c : std::vector<Case>{{{1000, 280}, true}, {{1000, -120}, false}, {{1000, 310}, false}}) {
    CountingWorld world;
    auto game = dealt(world, scaleGame(2, R"(min="1" max="1")", R"(min="1" max="1")", 2, 300));
    dragBird(world, kSourceA, c.drop);
    world.advance(300);
    EXPECT_EQ(game->pCurrentSolution[0], c.onPan ? 1 : 0) << c.drop.y;
  }
}

TEST(ScaleBalance, TheRightBirdsLevelTheBeamAndAnotherCheckMeanwhileDoesNothing) {
  CountingWorld world;
  auto game = dealt(world, scaleGame(6, R"(min="4" max="4")", R"(min="3" max="3")"));
  for (int i = 0; i < 4; ++i) dragBird(world, kSourceB, kOnPan);
  EXPECT_TRUE(game->pInstructions) << "as many birds as on the left: a hint on the check button";
  game->checkResult();
  world.advance(400);
  game->checkResult();
  world.advance(700);
  EXPECT_NEAR(game->pScale->rotation, 0, 0.01);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  EXPECT_EQ(world.count("gameKO"), 0u);
  world.advance(1500);
  for (const auto& bird : game->pOriginalItems) EXPECT_LT(bird->built.displayGroup->y, -300) << "flying off";
  // Since the check 1100 + 1500 + 2600 = 5200 ms have passed, the same span as the 1100 + 4100
  // that ends the last round.
  world.advance(2600);
  ASSERT_EQ(game->pIteration, 2);
  world.advance(3200);
  // Both ranges are fixed, so the second round has the same answer, and with two iterations it is
  // the last one.
  for (int i = 0; i < 4; ++i) dragBird(world, kSourceB, kOnPan);
  game->checkResult();
  world.advance(1100 + 4100);
  EXPECT_EQ(world.count("gameCompleted"), 1u);
  game->destroy();
  // Running on after destroy lets anything the game had still scheduled come due while the world
  // is alive.
  world.advance(6000);
}

}  // namespace
}  // namespace zendra::testing
