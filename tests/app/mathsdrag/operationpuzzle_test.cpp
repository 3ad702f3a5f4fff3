// The operation puzzle: the pieces of a round, their numbers and where a
// dropped piece goes.
#include "app/core/booksystem/sceneitems/games/maths/operationpuzzle.h"

#include <gtest/gtest.h>

#include <set>

#include "mathsdragtest.h"

namespace zendra::testing {
namespace {

using maths::OperationPuzzle;

// Builds the XML of a two-round addition game. Pieces start along y 800, 200 apart from x 200, and
// belong along y 350, 180 apart from x 300. With pieces 170 wide, that spacing leaves 10 between
// neighbours on the picture.
std::string puzzleGame(int pieces, int min = 1, int max = 9) {
  std::string starts, finals;
  for (int i = 0; i < pieces; ++i) {
    starts += "<position x=\"" + std::to_string(200 + 200 * i) + "\" y=\"800\"/>";
    finals += "<position x=\"" + std::to_string(300 + 180 * i) + "\" y=\"350\"/>";
  }
  return R"(<item type="game" gamemodule="maths.operationpuzzle" iterations="2">)" + kChoiceSounds +
         "<puzzles><puzzle operations=\"addition\" min=\"" + std::to_string(min) + "\" max=\"" +
         std::to_string(max) + "\"/></puzzles><initialpositions>" + starts + "</initialpositions><finalpositions>" +
         finals + "</finalpositions>" + R"(<backgrounds><item type="image" left="666" top="350" width="700"
         height="300">picture.png</item></backgrounds><piecebase width="170" height="170">piece.png</piecebase>
         <textstyle fontsize="40" width="160"/></item>)";
}

// Result pieces have to differ, so the range must hold at least as many numbers as there are
// pieces. The test checks the calculation alone first and then a dealt round that depends on it.
TEST(OperationPuzzle, TheLargestNumberGrowsWhenTheRangeIsTooSmallForThePieces) {
  struct Case {
    int min, max, pieces, largest;
  };
  // 1..3 and 3..5 hold three numbers for four pieces, and the expected limits are 3 + 4 = 7 and 5
  // + 4 = 9. 2..5 holds exactly four and stays at 5, which pins the edge where no growth is
  // needed.
  for (const Case& c : std::vector<Case>{{1, 3, 4, 7}, {1, 9, 4, 9}, {2, 5, 4, 5}, {3, 5, 4, 9}}) {
    EXPECT_EQ(OperationPuzzle::largestNumber(c.min, c.max, c.pieces), c.largest) << c.min << ".." << c.max;
  }
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    DragGameWorld world;
    // The range 1..3 again with four pieces: without the larger limit, four different results
    // could not be dealt.
    auto game = world.make<OperationPuzzle>(puzzleGame(4, 1, 3), seed);
    game->startGame();
    std::set<int> results;
    for (const auto& piece : game->pResultPieces) results.insert(std::stoi(shownText(piece->text)));
    EXPECT_EQ(results.size(), 4u) << "no two result pieces match";
    // A std::set is sorted, so its last element is the largest result; 7 is the limit from the
    // first case above.
    EXPECT_LE(*results.rbegin(), 7);
  }
}

TEST(OperationPuzzle, WithTwoPiecesTheFirstStartsAndEndsAtTheSecondPlaces) {
  DragGameWorld world;
  auto game = world.make<OperationPuzzle>(puzzleGame(2));
  game->startGame();
  ASSERT_EQ(game->pDraggablePieces.size(), 2u);
  // With i = 1 the second start is 200 + 200 = 400 and the second final place is 300 + 180 = 480.
  // The result piece waits at the same 480, since a draggable piece is solved by landing on its
  // result.
  EXPECT_EQ(game->pDraggablePieces[0]->home, (engine::Point{400, 800}));
  EXPECT_EQ(game->pDraggablePieces[0]->solution, (engine::Point{480, 350}));
  EXPECT_EQ(game->pResultPieces[0]->home, (engine::Point{480, 350}));
  // Stops the test if no event came, because the next line reads through the result.
  ASSERT_TRUE(world.last("startgame"));
  EXPECT_EQ(world.last("startgame")->params["module"], "maths.opperationpuzzle");
}

TEST(OperationPuzzle, AMissedDropIsWrongAndGoesHomeAndTheLastPieceSendsThePictureAway) {
  DragGameWorld world;
  auto game = world.make<OperationPuzzle>(puzzleGame(2));
  game->startGame();
  auto& first = *game->pDraggablePieces[0];
  auto& second = *game->pDraggablePieces[1];
  // Onto the other piece's result: wrong, wherever it lands.
  dragFinger(world, first.home, second.solution);
  EXPECT_EQ(world.count("gameKO"), 1u);
  // The wrong piece needs this time to fly home; it must be back before it can be picked up again
  // at its home below.
  world.advance(450);
  EXPECT_NEAR(first.group->x, first.home.x, 0.01);
  EXPECT_NEAR(first.group->y, first.home.y, 0.01);
  EXPECT_FALSE(game->pGameFinished);

  // The drop is 40 off on both axes and still counts, so a piece needs to be near its solution and
  // not exactly on it.
  dragFinger(world, first.home, {first.solution.x + 40, first.solution.y - 40});
  EXPECT_EQ(world.count("gameOK"), 1u);
  EXPECT_FALSE(first.group->isVisible);
  EXPECT_FALSE(game->pResultPieces[0]->group->isVisible) << "that part of the picture shows";
  dragFinger(world, first.home, first.solution);  // a placed piece takes no touches
  // Still 1 from the first drop. The drag just made ends on the right solution, so a piece that
  // still took touches would show in the gameOK count checked further down.
  EXPECT_EQ(world.count("gameKO"), 1u);

  // Taken before the last drop, because the next round puts another group into displayGroup and
  // the checks below need the old one.
  engine::GroupPtr picture = game->pPuzzleBackground.displayGroup;
  dragFinger(world, second.home, second.solution);
  EXPECT_TRUE(game->pGameFinished);
  // Still 1 from the first piece: the last right piece adds no gameOK and is answered by
  // gameIterationOK once the picture has left.
  EXPECT_EQ(world.count("gameOK"), 1u);
  // The two waits bracket the flight: no event after 1700 ms, one by 2000 ms.
  world.advance(1700);
  EXPECT_EQ(world.count("gameIterationOK"), 0u) << "the picture is still flying";
  world.advance(300);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  // The picture starts at x 666, and 1332 is twice that.
  EXPECT_GT(picture->x, 1332) << "the picture left the game area";
  EXPECT_NE(game->pPuzzleBackground.displayGroup, picture) << "the next round has a picture of its own";
}

}  // namespace
}  // namespace zendra::testing
