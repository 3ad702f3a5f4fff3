// Wood puzzle: the dealing cursor across iterations, the hole of the
// winning position, what fits, and touches on overlapping pieces.
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodpuzzle.h"

#include <gtest/gtest.h>

#include "app/sorting/sortingworld.h"

namespace zendra::testing {
namespace {

// The three pictures of an item share its name: the piece, its shadow set off by 8 and 10, and the
// hole it belongs in.
std::string item(const std::string& name) {
  return "<item><image width=\"150\" height=\"150\">sorting/wood/" + name +
         ".png</image><shadow width=\"150\" height=\"150\" left=\"8\" top=\"10\">sorting/wood/" + name +
         "_shadow.png</shadow><place width=\"150\" height=\"150\">sorting/wood/" + name + "_hole.png</place></item>";
}

// There is a single final position, (400, 450), so whichever piece wins, the hole is there and the
// tests can aim at fixed numbers.
std::string woodXML(const std::string& positions, const std::string& items, int iterations = 3) {
  return "<item type=\"game\" iterations=\"" + std::to_string(iterations) + "\">" + kSortingSounds +
         "<initpositions>" + positions + "</initpositions><finalpositions><position x=\"400\" y=\"450\"/>" +
         "</finalpositions><items>" + items + "</items></item>";
}

const std::string kThreePositions =
    R"(<position x="1000" y="200"/><position x="1000" y="450"/><position x="1000" y="700"/>)";
// Five items for three places: the number does not divide evenly, so the dealing has to wrap
// around in the middle of the second round.
const std::string kFiveItems = item("apple") + item("star") + item("heart") + item("moon") + item("drop");

class WoodPuzzleTest : public ::testing::Test {
 protected:
  std::shared_ptr<WoodPuzzle> start(const std::string& xml) { return startOnStage<WoodPuzzle>(world, xml); }
  static engine::Point at(const WoodPiece& p) { return {p.object->x, p.object->y}; }
  // pSolutionId counts from 1, like the pId of the pieces, and the list from 0.
  const WoodPiece& winner(const WoodPuzzle& g) { return g.pPuzzlePieces[static_cast<std::size_t>(g.pSolutionId - 1)]; }

  SortingWorld world;
};

TEST_F(WoodPuzzleTest, TheCursorDealsOnAcrossIterationsAndTheHoleIsTheWinnersPlace) {
  auto g = start(woodXML(kThreePositions, kFiveItems));
  ASSERT_EQ(g->pItemsXML.size(), 5u);
  // The cursor takes 0, 1, 2, then 3 and 4, wraps to 0 and goes on from 1. A cursor set back at
  // each iteration would deal 0, 1, 2 every time.
  const std::vector<std::vector<std::size_t>> expected = {{0, 1, 2}, {3, 4, 0}, {1, 2, 3}};
  for (std::size_t round = 0; round < expected.size(); ++round) {
    SCOPED_TRACE(round + 1);
    ASSERT_EQ(g->pPuzzlePieces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(g->pPuzzlePieces[i].item, g->pItemsXML[expected[round][i]]) << "piece " << i + 1;
      EXPECT_EQ(g->pPuzzlePieces[i].pId, static_cast<int>(i) + 1);
    }
    const WoodPiece& w = winner(*g);
    ASSERT_TRUE(g->pFinalPieces);
    EXPECT_EQ(g->pFinalPieces->name, "hole_" + w.object->name.substr(std::string("piece_").size()));
    EXPECT_EQ(g->pFinalPieces->x, 400);
    EXPECT_EQ(g->pGameGroup->indexOf(g->pFinalPieces.get()), 0) << "the hole lies beneath the pieces";
    // The three items of a round differ, so exactly one piece may fit; the addresses are compared
    // to show that it is the winner itself.
    for (const WoodPiece& p : g->pPuzzlePieces) EXPECT_EQ(g->fits(p), &p == &w);
    g->goodAnswer();
    // The next round deals new pieces in this time, so references into the old list must not be
    // used past here; the loop fetches the winner anew.
    world.advance(2600);
  }
}

TEST_F(WoodPuzzleTest, OnlyADropBelowAHundredUnitsOfTheFittingPieceIsPlaced) {
  struct Case {
    const char* what;
    bool fitting;
    double dx;
    bool placed;
  };
  // The drop differs from the hole in x only, so dx is the whole distance: x = 499 is 99 units off
  // and is taken, x = 500 is exactly 100 off and is not.
  const Case cases[] = {
      {"fitting, 99 units off", true, 99, true},
      {"fitting, 100 units off", true, 100, false},
      {"another piece on the hole", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = start(woodXML(kThreePositions, kFiveItems));
    world.events.clear();
    world.clearPlayed();
    // The loop has no end check. It relies on a round holding both a piece that fits and one that
    // does not, which three different items give.
    std::size_t index = 0;
    while (g->fits(g->pPuzzlePieces[index]) != c.fitting) ++index;
    WoodPiece& piece = g->pPuzzlePieces[index];
    // This name hides the fixture's start() for the rest of the loop body, so the game has to be
    // started above it.
    const engine::Point start = at(piece);
    world.drag(start, {400 + c.dx, 450});
    world.advance(600);
    EXPECT_EQ(piece.pPlaced, c.placed);
    if (c.placed) {
      EXPECT_EQ(at(piece), (engine::Point{400, 450}));
      EXPECT_FALSE(piece.pShadow->isVisible) << "the shadow goes once it is in";
      EXPECT_TRUE(world.playedFile("magicspell.mp3"));
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameIterationOK"});
    } else {
      EXPECT_EQ(at(piece), start) << "flies home";
      EXPECT_TRUE(world.playedFile("gamesnap.mp3"));
      EXPECT_FALSE(world.playedFile("gamewrong.mp3")) << "a wrong drop here is only a snap";
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
      EXPECT_FALSE(g->pGameFinished);
    }
    g->destroy();
  }
}

TEST_F(WoodPuzzleTest, APieceWithTheFittingPiecesImageFitsToo) {
  // Three positions and one item: every piece is the same picture.
  auto g = start(woodXML(kThreePositions, item("star")));
  // Finds the first piece that is not the solution: index 0, or 1 if the solution is at 0.
  std::size_t twin = 0;
  while (g->pPuzzlePieces[twin].pId == g->pSolutionId) ++twin;
  EXPECT_TRUE(g->fits(g->pPuzzlePieces[twin]));
  world.drag(at(g->pPuzzlePieces[twin]), {400, 450});
  // Read with no time passed, so the piece counts as placed from the drop on and not from the end
  // of its movement.
  EXPECT_TRUE(g->pPuzzlePieces[twin].pPlaced);
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

TEST_F(WoodPuzzleTest, ATouchOnOverlappingPiecesMovesTheTopmostOnly) {
  const std::string samePlace = R"(<position x="1000" y="450"/><position x="1000" y="450"/>)";
  auto g = start(woodXML(samePlace, item("apple") + item("star")));
  // The drop is about 390 units from the hole, so it is wrong whichever piece lies on top.
  world.drag({1000, 450}, {700, 700});
  int moved = 0;
  for (const WoodPiece& p : g->pPuzzlePieces) moved += at(p).x != 1000 ? 1 : 0;
  EXPECT_EQ(moved, 1);
  world.advance(600);
  // Had both pieces taken the touch, each would have been judged and there would be two of these
  // events.
  EXPECT_EQ(world.count("gameKO"), 1u) << "one drop, judged once";
}

TEST_F(WoodPuzzleTest, FiveIterationsReportOneToFiveThenTheGameIsCompleted) {
  auto g = start(woodXML(kThreePositions, kFiveItems, 5));
  std::vector<int> reported;
  for (int round = 0; round < 5; ++round) {
    world.drag(at(winner(*g)), {400, 450});
    // Read before the clock moves on, while the event is still that of the round just won.
    reported.push_back(world.last("gameIterationOK")->params["iteration"].get<int>());
    world.advance(2600);
  }
  EXPECT_EQ(reported, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(world.eventNames().back(), "gameCompleted");
}

TEST_F(WoodPuzzleTest, DestroyRemovesThePiecesAndTheHole) {
  auto g = start(woodXML(kThreePositions, kFiveItems));
  // A watch tells whether an object is alive without keeping it so. Copies of the shared pointers
  // would hold the pieces and the test could not pass.
  std::vector<engine::LifeWatch> watches;
  for (const WoodPiece& p : g->pPuzzlePieces) watches.push_back(p.object->watch());
  watches.push_back(g->pFinalPieces->watch());
  g->destroy();
  for (const auto& w : watches) EXPECT_FALSE(w.alive());
}

}  // namespace
}  // namespace zendra::testing
