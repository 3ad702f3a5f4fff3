// The series games: the pattern and how it fills the row, where a drop
// counts, what a right, a wrong and a stray drop do, and the balloon and
// hen variants.
#include "app/core/booksystem/sceneitems/games/maths/series.h"

#include <set>

#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/maths/seriesballons.h"
#include "app/core/booksystem/sceneitems/games/maths/serieshen.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/libs/itemregistry.h"
#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

using maths::Series;
using maths::SeriesBallons;
using maths::SeriesHen;

// The memory games' world with the scene items, for the balloons and the
// skeletal hens and characters.
class SeriesWorld : public MemoryBasketWorld {
 public:
  // The holder of the balloons and the hens are items of type spineobject, so the core item types
  // are registered before a test builds a game whose XML names them.
  SeriesWorld() { registerCoreItems(itemRegistry()); }
};

// "iterationok" is a sound of its own here, so that it can be told apart.
const std::string kSeriesSounds = R"~(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
      <file id="iterationok" iscommonresource="1">sound/tap.mp3</file>
    </sound>)~";

// Cells at x = 100, 300, 500, ... (cell 1 is the last position written).
std::string cells(int count, double y = 400) {
  // Counting down writes the last cell first: for 3 cells the x values come out as 500, 300, 100.
  // The rotation is the cell's own number, so a test can tell whose rotation a piece took. The
  // cast drops any fraction of y.
  std::string xml = "<seriespositions>";
  for (int i = count; i >= 1; --i) {
    xml += "<position x=\"" + std::to_string(100 + 200 * (i - 1)) + "\" y=\"" + std::to_string(static_cast<int>(y)) +
           "\" rotation=\"" + std::to_string(i) + "\"/>";
  }
  return xml + "</seriespositions>";
}

// Kind k counts from 1 in the games but from 0 here. The count must not exceed the four names. The
// sources lie at top 800, well below the cells at y = 400, so a press on a source is not a press
// on the row.
std::string kinds(int count) {
  const char* names[] = {"apple", "star", "leaf", "flower"};
  std::string xml;
  for (int k = 0; k < count; ++k) {
    xml += "<object left=\"" + std::to_string(300 + 250 * k) + "\" top=\"800\">maths3/" + names[k] + ".png</object>";
  }
  return xml;
}

// The puzzle argument goes in as raw attributes of the puzzle tag. The extra parts land after the
// cells and before the puzzles, which is where the balloon games get their positions and their
// holder.
std::string seriesXML(const std::string& module, const std::string& puzzle, int positions = 6, int kindCount = 2,
                      const std::string& extra = "", int iterations = 2) {
  return "<item type=\"game\" gamemodule=\"" + module + "\" iterations=\"" + std::to_string(iterations) + "\">" +
         kSeriesSounds + cells(positions) + extra + "<puzzles><puzzle " + puzzle +
         "><endsquare width=\"150\" height=\"300\">maths3/cell.png</endsquare>" +
         "<square width=\"170\" height=\"170\">maths3/pad.png</square>" + kinds(kindCount) +
         "</puzzle></puzzles></item>";
}

// The balloons of a game of `count` cells, each under its cell, and the
// character who holds them.
std::string balloonParts(int count) {
  // The balloons reuse the list of cells under another tag. The first find renames the opening tag
  // and rfind the closing one, so neither replacement touches the positions between them.
  std::string positions = cells(count);
  const std::string tag = "seriespositions";
  positions.replace(positions.find(tag), tag.size(), "ballonposition");
  positions.replace(positions.rfind(tag), tag.size(), "ballonposition");
  return positions + R"(<object type="image" id="balloon" float="1" width="180" height="400">maths3/balloon.png</object>
      <spines><item type="spineobject" id="holder" path="books/zendra/maths3/" skeletonfile="holder.json"
      atlasfile="holder.atlas" imagespath="" left="0" top="0" idle="idle" wrong="wrong" finish="finish"/></spines>)";
}

// The seed must be set before the game is built and started, since the pattern is drawn on the
// way. The same seed and XML then deal the same pattern, which the tests that search or compare by
// seed rely on.
template <class Game = Series>
std::shared_ptr<Game> startIn(SeriesWorld& world, const std::string& xml, std::uint64_t seed = 1) {
  world.engine().runtime().random().seed(seed);
  auto game = world.buildGame<Game>(xml);
  game->startGame();
  return game;
}

// Drags a copy from the kind's source so that the copy's point ends at `to`
// (it keeps its offset from the finger).
void dropIn(SeriesWorld& world, const Series& game, int kind, engine::Point to) {
  // Kinds count from 1 and the sources from 0. Pressing exactly on the source's own point makes
  // the copy's offset from the finger zero, so the copy ends at the given point itself and
  // distances to a cell are exact.
  const auto& source = game.pSourceItems[static_cast<std::size_t>(kind - 1)];
  world.dragFromTo({source->x, source->y}, to);
}

// Where a drop on the next cell lands: on the cell, or 120 above it on a balloon.
engine::Point nextDrop(const Series& game, double dx = 0) {
  // pIndex is the number of the next empty cell, counted from 1. It must still lie within the
  // positions, so this is not to be called once the row is full.
  const maths::SeriesPosition& cell = game.pSeriesPositions[static_cast<std::size_t>(game.pIndex - 1)];
  // The cast tells the two kinds of game apart at run time. Subtracting moves the point up the
  // screen, because y grows downwards.
  const double up = dynamic_cast<const SeriesBallons*>(&game) ? SeriesBallons::kRide : 0;
  return {cell.x + dx, cell.y - up};
}

// Fills the rest of the row rightly.
void fillRowIn(SeriesWorld& world, const Series& game) {
  // A win sets pGameFinished, which ends the loop as surely as running past the last cell. Each
  // pass counts on its drop being placed: a right drop that did not count would leave pIndex where
  // it was and the loop would not end. The 150 ms let the piece settle before the next drag.
  while (game.pIndex <= static_cast<int>(game.pSolution.size()) && !game.pGameFinished) {
    dropIn(world, game, game.pSolution[static_cast<std::size_t>(game.pIndex - 1)], nextDrop(game));
    world.advance(150);
  }
}

// Gives each test one world and short forms of the free helpers above. Tests that need a new world
// for each seed or case use those helpers directly, because counts and sounds pile up within a
// world.
class SeriesTest : public ::testing::Test {
 protected:
  template <class Game = Series>
  std::shared_ptr<Game> start(const std::string& xml, std::uint64_t seed = 1) {
    return startIn<Game>(world, xml, seed);
  }
  void drop(const Series& game, int kind, engine::Point to) { dropIn(world, game, kind, to); }
  void dropOnNext(const Series& game, int kind) { drop(game, kind, nextDrop(game)); }
  void fillRow(const Series& game) { fillRowIn(world, game); }

  // The games are locals of the test bodies, so they are released before the world they run in.
  SeriesWorld world;
};

TEST(SeriesPattern, FirstAndLastKindsAlwaysDifferAndTheLengthFollowsTheRange) {
  engine::Random random(5);
  struct Case {
    int min, max, kinds;
    std::vector<int> lengths;
  };
  // A minimum above the maximum wins, so 4 to 2 gives length 4. A range from 1 to 3 yields 2 and 3
  // but no 1, since a single piece is both first and last and could not differ from itself.
  for (const Case& c : {Case{3, 3, 2, {3}}, Case{4, 2, 3, {4}}, Case{2, 4, 2, {2, 3, 4}}, Case{1, 3, 3, {2, 3}}}) {
    std::set<int> seen;
    for (int round = 0; round < 300; ++round) {
      const std::vector<int> pattern = maths::drawSeriesPattern(c.min, c.max, c.kinds, random, "TEST");
      // This one asserts, because front and back on an empty pattern would be undefined.
      ASSERT_GE(pattern.size(), 2u);
      EXPECT_NE(pattern.front(), pattern.back()) << "min " << c.min << " max " << c.max;
      for (int kind : pattern) {
        EXPECT_GE(kind, 1);
        EXPECT_LE(kind, c.kinds);
      }
      seen.insert(static_cast<int>(pattern.size()));
    }
    // Comparing whole sets checks both ways: no length outside the range turned up, and each
    // length inside it was drawn at least once in the 300 rounds.
    EXPECT_EQ(seen, std::set<int>(c.lengths.begin(), c.lengths.end())) << "min " << c.min << " max " << c.max;
  }
}

TEST(SeriesPattern, APatternThatCannotDifferAtItsEndsIsTakenOnceAndLogged) {
  // One kind, or no length of 2, would otherwise be drawn again for ever.
  engine::Random random(2);
  struct Case {
    int min, max, kinds;
    std::size_t size;
  };
  // With one kind both ends are kind 1 at any length. With length 1 both ends are the same piece.
  // A length of 0 is raised to 1, so the pattern is not empty even then.
  for (const Case& c : {Case{3, 3, 1, 3}, Case{1, 1, 3, 1}, Case{0, 0, 2, 1}}) {
    engine::LogCapture log;
    const std::vector<int> pattern = maths::drawSeriesPattern(c.min, c.max, c.kinds, random, "TEST");
    EXPECT_EQ(pattern.size(), c.size);
    EXPECT_TRUE(log.contains("TEST")) << log.text();
  }
}

TEST(SeriesPattern, TheRowRepeatsThePatternFromItsStart) {
  // Cell n takes the entry at (n - 1) modulo the pattern's length: cell 4 goes back to entry 0,
  // which is kind 2.
  EXPECT_EQ(maths::repeatPattern({2, 1, 1}, 6), (std::vector<int>{2, 1, 1, 2, 1, 1}));
  // The row need not be a whole number of repeats; five cells cut the third repeat after its first
  // piece.
  EXPECT_EQ(maths::repeatPattern({1, 2}, 5), (std::vector<int>{1, 2, 1, 2, 1}));
  // With nothing to repeat the row stays empty, though three cells were asked for.
  EXPECT_TRUE(maths::repeatPattern({}, 3).empty());
}

TEST(SeriesGame, SixCellsOfPatternTwoOneOneFillThreeAndExpectKindTwo) {
  // The seeds deal patterns of three of two kinds; some give (2, 1, 1).
  for (std::uint64_t seed = 1; seed < 200; ++seed) {
    // A new world for each seed keeps the event counts below at exactly 1, whatever earlier seeds
    // did.
    SeriesWorld world;
    auto game = startIn(world, seriesXML("maths.series", R"(serielength="6" min="3" max="3")"), seed);
    // Other deals are skipped, since the cell numbers and kinds below hold for this one alone.
    if (game->pSolution != std::vector<int>{2, 1, 1, 2, 1, 1}) continue;
    EXPECT_EQ(game->pIndex, 4) << "without @numpiecesatstart the pattern's three are filled";
    ASSERT_EQ(game->pSolutionItems.size(), 3u);
    for (int cell = 1; cell <= 3; ++cell) {
      const auto& piece = game->pSolutionItems[cell - 1];
      EXPECT_EQ(piece->name, "piece_" + std::to_string(cell) + "_" + std::to_string(game->pSolution[cell - 1]));
      EXPECT_DOUBLE_EQ(piece->x, game->pSeriesPositions[cell - 1].x);
      EXPECT_DOUBLE_EQ(piece->anchorY, 1) << "a piece stands on its cell";
      EXPECT_DOUBLE_EQ(piece->rotation, game->pSeriesPositions[cell - 1].rotation);
    }
    dropIn(world, *game, 1, nextDrop(*game));
    EXPECT_EQ(world.count("gameKO"), 1) << "kind 1 is wrong at cell 4";
    // Waits out the 100 ms in which a wrong drop blocks new copies; without this the right drop
    // below would not pick one up.
    world.advance(150);
    dropIn(world, *game, 2, nextDrop(*game));
    EXPECT_EQ(game->pIndex, 5);
    EXPECT_EQ(world.count("gameOK"), 1);
    // One matching deal is enough. The failure below is reached when no seed matched, so the test
    // cannot pass without having checked anything.
    return;
  }
  FAIL() << "no seed dealt the pattern (2, 1, 1)";
}

TEST(SeriesGame, ADropCountsWithinSeventyFiveUnitsOfTheNextCell) {
  struct Case {
    double dx;
    bool placed;
  };
  // The limit itself is outside: 74 counts and 75 does not. With two pieces filled the next cell
  // is the third, at x = 500, so -200 lands on the second cell, at x = 300, which is filled
  // already.
  for (const Case& c : {Case{0, true}, Case{74, true}, Case{75, false}, Case{-200, false}}) {
    SeriesWorld fresh;
    auto game = startIn(fresh, seriesXML("maths.series", R"(serielength="5" min="2" max="2")"), 3);
    // Taken before the drop, because a placed piece moves pIndex on.
    const int next = game->pIndex;
    // Forgets the sounds of the start, so that what is counted below comes from the drop.
    fresh.clearPlayed();
    dropIn(fresh, *game, game->pSolution[next - 1], nextDrop(*game, c.dx));
    // Long enough for a placed piece to reach its cell and for a stray copy to fly home.
    fresh.advance(300);
    EXPECT_EQ(game->pIndex == next + 1, c.placed) << "dx " << c.dx;
    EXPECT_EQ(fresh.count("gameOK"), c.placed ? 1 : 0) << "dx " << c.dx;
    EXPECT_EQ(fresh.count("gameKO"), 0) << "dx " << c.dx;
    EXPECT_EQ(fresh.playsOf("gameok.mp3"), c.placed ? 1 : 0) << "a stray drop is silent; dx " << c.dx;
    if (c.placed) {
      // Placed pieces are appended, so the newest is the last.
      const auto& piece = game->pSolutionItems.back();
      EXPECT_DOUBLE_EQ(piece->x, game->pSeriesPositions[next - 1].x) << "it glides onto the cell";
      EXPECT_DOUBLE_EQ(piece->rotation, game->pSeriesPositions[next - 1].rotation);
      EXPECT_DOUBLE_EQ(piece->alpha, 1);
    } else {
      EXPECT_TRUE(game->pCopies.empty()) << "the copy flew home and went";
    }
  }
}

TEST_F(SeriesTest, ARightKindOnALaterCellFliesBackSilently) {
  auto game = start(seriesXML("maths.series", R"(serielength="6" min="2" max="2")"));
  const int next = game->pIndex;
  // pSolution counts from 0 and pIndex from 1, so this index is the cell after the next one. In a
  // pattern of two the kinds alternate, so this kind is right where it is dropped and wrong for
  // the next cell.
  const int laterKind = game->pSolution[next];
  world.clearPlayed();
  drop(*game, laterKind, {game->pSeriesPositions[next].x, game->pSeriesPositions[next].y});
  world.advance(300);
  EXPECT_EQ(game->pIndex, next);
  EXPECT_TRUE(world.played().empty());
  EXPECT_EQ(world.count("gameOK") + world.count("gameKO"), 0);
}

TEST_F(SeriesTest, AWrongKindBlocksCopiesForAMomentAndLeavesTheHint) {
  auto game = start(seriesXML("maths.series", R"(serielength="6" min="2" max="2")"));
  ASSERT_TRUE(game->pInstructions) << "the first iteration shows the hint";
  // The kinds are 1 and 2, so 3 minus the right one is the other: 3 - 1 = 2 and 3 - 2 = 1.
  const int wrongKind = 3 - game->pSolution[game->pIndex - 1];
  dropOnNext(*game, wrongKind);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_TRUE(game->pGameFinished);
  EXPECT_TRUE(game->pInstructions) << "a wrong drop leaves the hint";
  // The pause after a wrong drop uses the same flag as the end of a round, so the flag is checked
  // again once its 100 ms are over.
  world.advance(120);
  EXPECT_FALSE(game->pGameFinished) << "copies again after 100 ms";
  world.advance(300);
  EXPECT_TRUE(game->pCopies.empty());
  // This drop also proves that copies can be made again, as the hint would otherwise stay.
  dropOnNext(*game, game->pSolution[game->pIndex - 1]);
  EXPECT_FALSE(game->pInstructions) << "the first right drop takes the hint away";
}

TEST(SeriesGame, AFullRowWinsLocksUntilTheNextIterationAndOnlyThePlainGameSaysSo) {
  for (const bool balloons : {false, true}) {
    SeriesWorld world;
    const std::string puzzle = R"(serielength="6" min="2" max="2")";
    // Both games are held as the base type, so the checks below are the same for either and differ
    // just where the sound does.
    std::shared_ptr<Series> game =
        balloons ? std::shared_ptr<Series>(startIn<SeriesBallons>(
                       world, seriesXML("maths.seriesballons", puzzle, 6, 2, balloonParts(6)), 4))
                 : startIn(world, seriesXML("maths.series", puzzle), 4);
    ASSERT_TRUE(world.last("startgame"));
    EXPECT_EQ(world.last("startgame")->params["module"], "maths.series") << "balloons " << balloons;
    // Gives the balloons time to finish growing in before the first drag.
    world.advance(2100);
    fillRowIn(world, *game);
    EXPECT_EQ(world.count("gameIterationOK"), 1) << "balloons " << balloons;
    // Six cells with two filled at the start leave four right drops. The fourth completes the row
    // and is reported as gameIterationOK instead, which leaves three.
    EXPECT_EQ(world.count("gameOK"), 3) << "the right drops before the last; balloons " << balloons;
    EXPECT_EQ(world.playsOf("tap.mp3"), balloons ? 0 : 1) << "\"iterationok\"; balloons " << balloons;
    // Locked until the next iteration: no new copy.
    const auto& source = game->pSourceItems[0];
    world.touch(engine::TouchPhase::Began, {source->x, source->y});
    EXPECT_TRUE(game->pCopies.empty()) << "balloons " << balloons;
    // Ends the touch, so that it does not hang over into the next iteration.
    world.touch(engine::TouchPhase::Ended, {source->x, source->y});
    world.advance(2500);
    EXPECT_EQ(game->pIteration, 2) << "balloons " << balloons;
    EXPECT_FALSE(game->pGameFinished);
    EXPECT_FALSE(game->pInstructions) << "the hint shows in the first iteration only";
  }
}

TEST_F(SeriesTest, ThreeOfFivePositionsAreTheLastThreeInReverse) {
  // The row is shorter than the list of positions, so the game must choose which ones to use.
  auto plain = start(seriesXML("maths.series", R"(serielength="3" min="2" max="2" numpiecesatstart="1")", 5));
  ASSERT_EQ(plain->pSeriesSquares.size(), 3u);
  // Positions are written x = 900, 700, 500, 300, 100: the fifth is x = 100.
  for (int cell = 1; cell <= 3; ++cell) EXPECT_DOUBLE_EQ(plain->pSeriesSquares[cell - 1]->x, 100 + 200 * (cell - 1));

}

TEST(SeriesGame, BalloonsForEveryPositionAndPiecesRidingInThem) {
  SeriesWorld fresh;
  std::string parts = balloonParts(5);
  // The balloons get positions unlike those of the cells, so the checks show which list a balloon
  // stands on. The replaced stretch stops short of the closing tag, which stays in place.
  const std::size_t from = parts.find("<ballonposition>");
  parts.replace(from, parts.find("</ballonposition>") - from, R"(<ballonposition><position x="10" y="20"/>
      <position x="30" y="40"/><position x="50" y="60"/><position x="70" y="80"/><position x="90" y="100"/>)");
  auto balloons = startIn<SeriesBallons>(
      fresh, seriesXML("maths.seriesballons", R"(serielength="3" min="2" max="2" numpiecesatstart="1")", 5, 2, parts));
  ASSERT_EQ(balloons->pTrash.size(), 5u) << "a balloon for every position";
  // Cell 1 rides the balloon of the fifth position; cells 4 and 5 carry nothing.
  EXPECT_DOUBLE_EQ(balloons->pTrash[0].displayGroup->x, 90);
  // The balloons follow the reversed order too: the third one stands at the third of five
  // positions, x = 50.
  EXPECT_DOUBLE_EQ(balloons->pTrash[2].displayGroup->x, 50);
  ASSERT_EQ(balloons->pSeriesSquares.size(), 3u);
  for (int cell = 1; cell <= 3; ++cell) {
    EXPECT_EQ(balloons->pSeriesSquares[cell - 1]->parent(), balloons->innerGroup(cell)) << "cell " << cell;
    // Inside the balloon's group the cell sits at minus kRide, the same distance by which nextDrop
    // raises its point.
    EXPECT_DOUBLE_EQ(balloons->pSeriesSquares[cell - 1]->y, -SeriesBallons::kRide);
  }
  EXPECT_EQ(balloons->pSolutionItems.front()->parent(), balloons->innerGroup(1));
  for (int cell = 4; cell <= 5; ++cell) {
    engine::Group* inner = balloons->innerGroup(cell);
    ASSERT_NE(inner, nullptr);
    // Pieces are named piece_, then the cell and the kind. An rfind limited to position 0 gives 0
    // when the name starts with that prefix, so this says that no child is a piece.
    for (const auto& child : inner->children()) EXPECT_NE(child->name.rfind("piece_", 0), 0u) << "cell " << cell;
  }
  EXPECT_DOUBLE_EQ(balloons->pTrash[0].displayGroup->xScale, 0.001) << "the balloons grow in";
  fresh.advance(2100);
  EXPECT_DOUBLE_EQ(balloons->pTrash[0].displayGroup->xScale, 1);
  // A placed piece rides in its balloon.
  dropIn(fresh, *balloons, balloons->pSolution[1], nextDrop(*balloons));
  fresh.advance(200);
  ASSERT_EQ(balloons->pIndex, 3);
  const auto& placed = balloons->pSolutionItems.back();
  EXPECT_EQ(placed->parent(), balloons->innerGroup(2));
  // The coordinates are those of the balloon's inner group, so 0 is its centre line and not the
  // screen's left edge.
  EXPECT_DOUBLE_EQ(placed->x, 0);
  EXPECT_DOUBLE_EQ(placed->y, SeriesBallons::kPlacedY);
}

// Each hen has its own id and skeleton file. They stand at left 550, 800 and so on, below the row.
std::string hens(int count) {
  std::string xml;
  for (int k = 1; k <= count; ++k) {
    xml += "<object type=\"spineobject\" id=\"hen" + std::to_string(k) + "\" path=\"books/zendra/maths3/\" skeletonfile=\"hen" +
           std::to_string(k) + ".json\" atlasfile=\"hen" + std::to_string(k) + ".atlas\" imagespath=\"\" left=\"" +
           std::to_string(300 + 250 * k) + "\" top=\"800\" idle=\"idle\" wrong=\"wrong\" finish=\"finish\"/>";
  }
  return xml;
}

TEST_F(SeriesTest, HensAreTheSourcesAndPiecesAndReactThemselves) {
  auto game = start<SeriesHen>("<item type=\"game\" gamemodule=\"maths.serieshen\" iterations=\"2\">" + kSeriesSounds +
                               cells(5) + "<puzzles><puzzle min=\"2\" max=\"2\">" + hens(2) + "</puzzle></puzzles></item>");
  EXPECT_EQ(world.last("startgame")->params["module"], "maths.series");
  ASSERT_EQ(game->pTrash.size(), 4u) << "two source hens and two pre-filled";
  EXPECT_TRUE(game->pInstructions) << "the first iteration shows the hint";
  // Answers "?" when the entry is not a hen with a skeleton, so the comparison fails with a
  // readable value instead of crashing. The index itself must be within pTrash.
  auto playing = [&](std::size_t hen) {
    auto* item = dynamic_cast<SpineObjectItem*>(game->pTrash[hen].built.item.get());
    return item && item->pSpineObject ? item->pSpineObject->getCurrentAnimation(0) : std::string("?");
  };
  // The sources come first in pTrash, at 0 and 1, and the two pre-filled hens follow at 2 and 3.
  // The odd spelling is the animation name the game plays.
  EXPECT_EQ(playing(0), "stoped") << "a source hen stands still";
  EXPECT_EQ(playing(2), "idle") << "a pre-filled hen keeps its idle";
  const int wrongKind = 3 - game->pSolution[game->pIndex - 1];
  dropOnNext(*game, wrongKind);
  EXPECT_EQ(world.count("gameKO"), 1);
  // The hens of the row react; the sources do not.
  EXPECT_EQ(playing(0), "stoped");
  EXPECT_EQ(playing(1), "stoped");
  EXPECT_EQ(playing(2), "wrong");
  EXPECT_EQ(playing(3), "wrong");
  // The wrong copy brings a hen of its own, which leaves pTrash once the copy has flown back.
  world.advance(400);
  EXPECT_EQ(game->pTrash.size(), 4u) << "the wrong copy went with its hen";
  fillRow(*game);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  // No series length is given, so all five positions are used: 2 sources + 2 pre-filled + 3 placed
  // = 7.
  EXPECT_EQ(game->pTrash.size(), 7u) << "sources, pre-filled and the three placed";
  // On a win the sources join in, unlike after a wrong drop.
  for (std::size_t hen = 0; hen < game->pTrash.size(); ++hen) EXPECT_EQ(playing(hen), "finish") << "hen " << hen;
  EXPECT_EQ(world.playsOf("tap.mp3"), 0) << "no \"iterationok\" for the hens";
  world.advance(2600);
  EXPECT_EQ(game->pIteration, 2);
  EXPECT_EQ(game->pTrash.size(), 4u) << "the last iteration's hens went";
}

}  // namespace
}  // namespace zendra::testing
