// The shortest-path race: the object on the one shortest path arrives
// first, whatever the objects' widths; a wrong guess replays the round.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/sceneitems/games/direction/shortestpath.h"
#include "app/directiongames/directionfixture.h"

namespace zendra::testing {
namespace {

// Plays races in which objects run along maze paths and the player taps the one expected to arrive
// first. The XML is written from a comma-separated list of widths, one object for each. A test
// asks the game which path is shortest, taps that racer or another, moves the world's time on and
// reads the result from the events journal. Starting a game empties that journal, so each count
// covers one game only.
std::string race(const std::string& widths, int paths = 3, int iterations = 2) {
  std::string objects;
  std::size_t at = 0;
  while (at < widths.size()) {
    std::size_t end = widths.find(',', at);
    // The last width has no comma after it. Without this line end + 1 would wrap round to 0 and
    // the loop would begin again at the first width.
    if (end == std::string::npos) end = widths.size();
    objects += "<object width=\"" + widths.substr(at, end - at) + "\" height=\"90\">direction/race/mouse.png</object>";
    at = end + 1;
  }
  return "<item type=\"game\" iterations=\"" + std::to_string(iterations) + "\">" + kGameSounds +
         "<puzzles><puzzle rows=\"4\" columns=\"5\" numpaths=\"" + std::to_string(paths) + "\"/></puzzles>" +
         R"(<maze pathcolors="#ed1b2f,#11a0db,#7ac143" cellsize="100" maxwidth="1000" maxheight="680"/>)" +
         "<objects>" + objects + "</objects></item>";
}

class RaceTest : public DirectionTest {
 protected:
  // The time a racer needs for its whole route, as it moves.
  static double routeMs(const ShortestPath::Racer& r) {
    // Each stretch is measured along both axes and divided by 100, the cellsize written in race(),
    // so a stretch of 300 adds three times kMsPerCell. Changing the cellsize there means changing
    // it here.
    double ms = ShortestPath::kStartRunMs;
    for (std::size_t i = 1; i < r.pPathCoordinates.size(); ++i) {
      const MazePoint a = r.pPathCoordinates[i - 1], b = r.pPathCoordinates[i];
      ms += ShortestPath::kMsPerCell * (std::abs(b.x - a.x) + std::abs(b.y - a.y)) / 100;
    }
    return ms;
  }
  static std::size_t shortest(const ShortestPath& g) {
    // Paths are numbered from 1 and racers from 0, so path 2 belongs to racer 1.
    return static_cast<std::size_t>(g.pRace.shortestPath - 1);
  }
  // Taps a racer where it stands on the screen.
  void tapRacer(const ShortestPath& g, std::size_t i) {
    const auto& image = *g.pRacers[i].image;
    // The image's x and y are in its parent's coordinates, so the parent must do the conversion.
    const engine::Point at = image.parent()->localToContent({image.x, image.y});
    world.press(at.x, at.y);
    world.release(at.x, at.y);
  }
};

TEST_F(RaceTest, WithEqualWidthsTheShortestPathWinsByAtLeast600Ms) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    auto g = start<ShortestPath>(race("90,90,90"), seed);
    const std::size_t k = shortest(*g);
    for (std::size_t i = 0; i < g->pRacers.size(); ++i) {
      // The winner is left out because its difference from itself is 0.
      if (i != k) EXPECT_GE(routeMs(g->pRacers[i]) - routeMs(g->pRacers[k]), 600);
    }
    const double tapped = world.now();
    tapRacer(*g, k);
    world.advance(routeMs(g->pRacers[k]) + 100);
    ASSERT_EQ(count("gameIterationOK"), 1);
    // The clock was read before the tap, so two frames are added to the route time, with 70 ms of
    // tolerance.
    EXPECT_NEAR(world.last("gameIterationOK")->at - tapped, routeMs(g->pRacers[k]) + 2 * engine::Runtime::kFrameMs, 70);
    g->destroy();
    world.events.clear();
  }
}

TEST_F(RaceTest, WithMixedWidthsTheShortestPathStillArrivesFirst) {
  // Objects four and five cell sizes wide beside a narrow one.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    auto g = start<ShortestPath>(race("60,400,500"), seed);
    tapRacer(*g, shortest(*g));
    world.advance(6000);
    EXPECT_EQ(count("gameKO"), 0);
    EXPECT_EQ(count("gameIterationOK"), 1);
    g->destroy();
    world.events.clear();
  }
}

TEST_F(RaceTest, AWrongGuessHoldsTheObjectsThenReplaysTheRoundOnANewBoard) {
  auto g = start<ShortestPath>(race("90,90,90"));
  const std::size_t k = shortest(*g);
  // The next racer round the list: with three racers, 2 leads to 0, so it never equals k.
  const std::size_t wrong = (k + 1) % g->pRacers.size();
  tapRacer(*g, wrong);
  // The wait is the right racer's time, not the tapped one's, since the round is decided once the
  // shortest route has been run.
  world.advance(routeMs(g->pRacers[k]) + 100);
  ASSERT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
  EXPECT_EQ(g->pIteration, 1);
  // A copy of the pointer, so it still names the old image once the game has replaced it.
  const auto held = g->pRacers[wrong].image;
  const engine::Point stoppedAt{held->x, held->y};
  tapRacer(*g, k);  // the decided round takes no more taps
  world.advance(2700);
  EXPECT_EQ(g->pRacers[wrong].image, held) << "the board stays for 3000 ms";
  EXPECT_EQ(held->x, stoppedAt.x);
  EXPECT_EQ(held->y, stoppedAt.y);
  // Together with the 2700 ms above this passes the 3000 ms for which the board is held.
  world.advance(400);
  EXPECT_NE(g->pRacers[wrong].image, held) << "a new board";
  EXPECT_EQ(g->pIteration, 1) << "the same round again";
  tapRacer(*g, shortest(*g));
  world.advance(6000);
  ASSERT_TRUE(world.last("gameIterationOK"));
  // The replayed round reports itself as iteration 1, so the wrong guess did not use up a round.
  EXPECT_EQ(world.last("gameIterationOK")->params["iteration"], 1);
  g->destroy();
}

TEST_F(RaceTest, AGameRemovedAfterAWrongGuessStartsNoNewBoard) {
  auto g = start<ShortestPath>(race("90,90,90"));
  tapRacer(*g, (shortest(*g) + 1) % g->pRacers.size());
  world.advance(routeMs(g->pRacers[shortest(*g)]) + 100);
  ASSERT_EQ(count("gameKO"), 1);
  const auto board = g->pMazeRepresentation;
  g->destroy();
  // Longer than the 3000 ms hold, so a replay left pending by destroy() would have drawn its new
  // board by now.
  world.advance(4000);
  EXPECT_EQ(g->pMazeRepresentation, board);
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
}

TEST_F(RaceTest, TwoColoursOnTwoPathsGoInTheOrderThatIsNeverTheListedOne) {
  std::string two = race("90", 2);
  // Three colours of seven characters and two commas make the 23 characters replaced.
  two.replace(two.find("#ed1b2f,#11a0db,#7ac143"), 23, "#ff0000,#0000ff");
  auto h = start<ShortestPath>(two);
  // Path 1's start disc is the second drawn shape after path 1's first line.
  auto disc = std::dynamic_pointer_cast<engine::Shape>(h->pMazeDrawing->children()[1]);
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->fill, (engine::Color{0, 0, 1, 1})) << "path 1 in the second listed colour";
  h->destroy();
}

}  // namespace
}  // namespace zendra::testing
