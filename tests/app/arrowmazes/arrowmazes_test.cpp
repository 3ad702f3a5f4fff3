// The arrow mazes: a character stepped through a new random maze every
// round with four arrow buttons.
#include <gtest/gtest.h>

#include <map>

#include "app/core/booksystem/sceneitems/games/direction/colormazewitharrows.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewitharrows.h"
#include "app/core/booksystem/sceneitems/games/direction/mazewithexample.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/fillthegaps/gameonstage.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// The points where the tests press. They repeat the left and top of the items in kButtons, so the
// two must be changed together.
const std::map<std::string, engine::Point> kArrows = {
    {"east", {1240, 560}}, {"west", {940, 560}}, {"north", {1090, 410}}, {"south", {1090, 710}}};

const std::string kButtons = R"(<buttons left="0" top="0">
      <item type="image" id="upbutton" left="1090" top="410" width="150" height="150">mazes/arrow_up.png</item>
      <item type="image" id="leftbutton" left="940" top="560" width="150" height="150">mazes/arrow_left.png</item>
      <item type="image" id="rightbutton" left="1240" top="560" width="150" height="150">mazes/arrow_right.png</item>
      <item type="image" id="downbutton" left="1090" top="710" width="150" height="150">mazes/arrow_down.png</item>
    </buttons>)";

// The order matters: play begins with the second pair, the dog, and then alternates.
const std::string kPairs = R"(<objects>
      <pair><character width="110" height="110">mazes/cat.png</character><object width="100" height="100">mazes/fish.png</object></pair>
      <pair><character width="110" height="110">mazes/dog.png</character><object width="100" height="100">mazes/bone.png</object></pair>
    </objects>)";

const std::string kMazeParts = R"(<puzzles><puzzle rows="5" columns="5"/></puzzles>)" + kButtons +
                            R"(<maze x="500" y="480" maxwidth="720" maxheight="720" cellsize="100"/>)";

const std::string kCommon = kGameSounds + kMazeParts;

// The order of the two tiles decides their use: the first is for cells off the path, the second
// for those on it.
const std::string kColorMaze = "<item type=\"game\" iterations=\"3\">" + kCommon + kPairs + R"(<cells>
      <cell width="100" height="100">mazes/tile_green.png</cell>
      <cell width="100" height="100">mazes/tile_yellow.png</cell>
    </cells></item>)";

// Each wall comes in a closed and an open picture. The border test tells hedge from gap by the
// endings openv.png and openh.png, so renaming those files here would break it.
const std::string kWalledMaze = "<item type=\"game\" iterations=\"3\">" + kCommon + kPairs +
                                R"(<cell width="100" height="100">mazes/grass.png</cell>
    <walls width="100" height="100">
      <wallv width="24" height="116">mazes/hedgev.png</wallv><nowallv width="24" height="116">mazes/openv.png</nowallv>
      <wallh width="116" height="24">mazes/hedgeh.png</wallh><nowallh width="116" height="24">mazes/openh.png</nowallh>
    </walls></item>)";

// It takes kMazeParts without the common game sounds and brings only "snap", the sound this maze
// plays when it refuses a step.
const std::string kExampleMaze = "<item type=\"game\" iterations=\"3\">" + kMazeParts +
                                 R"(<sound><file id="snap" iscommonresource="1">sound/gamesnap.mp3</file></sound>
    <cell width="110" height="110">mazes/stone.png</cell>
    <referenceobject width="60" height="60">mazes/paw.png</referenceobject>
    <character>
      <spritesheets><spritesheet id="walker" image="mazes/walker.png" sheetdata="mazes/walker"/></spritesheets>
      <sequences>
        <sequence name="right" start="1" framecount="2" sheet="walker"/>
        <sequence name="left" start="3" framecount="2" sheet="walker"/>
        <sequence name="up" start="5" framecount="2" sheet="walker"/>
      </sequences>
    </character></item>)";

// The direction of one step between neighbouring cells.
std::string directionOf(MazeSpot from, MazeSpot to) {
  // Meant for cells that are side by side. Columns are compared first, and whatever is neither
  // east, west nor north counts as south, two equal spots included.
  if (to.column > from.column) return "east";
  if (to.column < from.column) return "west";
  return to.row < from.row ? "north" : "south";
}

class ArrowMazeTest : public ::testing::Test {
 protected:
  ArrowMazeTest() { registerCoreItems(itemRegistry()); }

  template <class Game>
  std::shared_ptr<Game> start(const std::string& xml) {
    auto game = startOnStage<Game>(world, xml);
    // Events sent during the start are dropped so that tests can compare the full list of names.
    // Sounds are not cleared here; tests that check them call clearPlayed themselves.
    world.events.clear();
    return game;
  }

  // A press and release of an arrow, then time for the step.
  void press(const std::string& direction, double after = 350) {
    // Press and release fall on the same point with no time between them. The default 350 ms
    // afterwards is enough for a step to finish; tests of bumps and refusals pass their own times.
    const engine::Point at = kArrows.at(direction);
    world.press(at.x, at.y);
    world.release(at.x, at.y);
    world.advance(after);
  }

  // The path in walk order as spots.
  static std::vector<MazeSpot> path(const ArrowMaze& game) {
    std::vector<MazeSpot> spots;
    for (const MazeCell* c : game.pMaze->pPath) spots.push_back({c->pRow, c->pColumn});
    return spots;
  }

  // A direction from the character's cell whose wall is closed.
  static std::string closedWall(ArrowMaze& game) {
    // A wall value of 1 is closed and 0 is open. The first closed one in the order north, south,
    // west, east is returned, or an empty string if the cell is open on all sides.
    MazeCell* here = game.pMaze->cell(game.pCharacterSpot.row, game.pCharacterSpot.column);
    for (const char* d : {"north", "south", "west", "east"}) {
      if (*here->pWalls.get(d) == 1) return d;
    }
    return "";
  }

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : world.events) n += e.name == name ? 1 : 0;
    return n;
  }

  GameWorld world;
};

TEST_F(ArrowMazeTest, AtTheStartOfTheColourMazeOnlyEastIsLegal) {
  for (const char* wrong : {"west", "north", "south"}) {
    SCOPED_TRACE(wrong);
    auto g = start<ColorMazeWithArrows>(kColorMaze);
    const double startX = g->pCharacter->x;
    world.clearPlayed();
    // Only 100 ms are run, half of the bump, so the time that follows can separate the end of the
    // bump from the end of the pause.
    press(wrong, 100);
    EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
    EXPECT_EQ(world.played().front(), "resource/common/sound/gamewrong.mp3");
    EXPECT_EQ(g->pCharacterSpot, (MazeSpot{1, 0}));
    // The bump is over after 200 ms; the arrows stay dead for 500 ms.
    world.advance(150);
    EXPECT_FALSE(g->pAnimating);
    EXPECT_DOUBLE_EQ(g->pCharacter->x, startX) << "the bump has come back";
    // This press comes 250 ms after the wrong one, when the bump is over but the 500 ms are not,
    // so it is ignored without any event. By the next press 550 ms have passed and the step is
    // taken.
    press("east", 100);
    EXPECT_EQ(g->pCharacterSpot, (MazeSpot{1, 0}));
    world.advance(200);
    press("east");
    EXPECT_EQ(g->pCharacterSpot, (MazeSpot{1, 1}));
    EXPECT_EQ(world.eventNames(), (std::vector<std::string>{"gameKO", "gameOK"}));
    // Each direction gets a game of its own in the same world, so the old one has to go before the
    // next is started.
    g->destroy();
  }
}

TEST_F(ArrowMazeTest, TheColourMazeWalksBackAndForthAlongThePathOnly) {
  auto g = start<ColorMazeWithArrows>(kColorMaze);
  const auto steps = path(*g);
  // The character begins at (1, 0), outside the grid, and the path starts at (1, 1). The first
  // press therefore reaches steps[0] and the second steps[1].
  press("east");
  press("east");
  ASSERT_EQ(g->pCharacterSpot, steps[1]);
  press("west");
  EXPECT_EQ(g->pCharacterSpot, steps[0]) << "a step back along the path is legal";
  // Two steps forward and one back: a legal step back is rewarded like any other.
  EXPECT_EQ(count("gameOK"), 3);
  // (1, 1) leads only east: north is outside, south is off the thin path.
  press("south");
  EXPECT_EQ(count("gameKO"), 1);
}

TEST_F(ArrowMazeTest, TheColourMazesPathShowsTheSecondListedOfTwoTiles) {
  auto g = start<ColorMazeWithArrows>(kColorMaze);
  int cells = 0;
  for (const auto& child : g->pMazeDrawing->children()) {
    if (child->name.rfind("cell_", 0) != 0) continue;
    ++cells;
    auto image = std::dynamic_pointer_cast<engine::Image>(child);
    ASSERT_TRUE(image);
    const bool onPath = child->name.find("_path") != std::string::npos;
    EXPECT_EQ(image->path().find("tile_yellow") != std::string::npos, onPath) << child->name;
  }
  // Every cell of the 5 by 5 grid is drawn, on the path or not, so the loop cannot have passed for
  // want of cells.
  EXPECT_EQ(cells, 25);
}

TEST_F(ArrowMazeTest, TheWalledMazeRefusesWallsAndEndsTheRoundAtTheGoal) {
  auto g = start<MazeWithArrows>(kWalledMaze);
  ASSERT_EQ(g->pCharacterSpot, (MazeSpot{1, 1}));
  const std::string wall = closedWall(*g);
  ASSERT_FALSE(wall.empty());
  // 600 ms outlast the 500 ms in which the arrows are dead after a wrong answer, so the walk that
  // follows starts with working buttons.
  press(wall, 600);
  EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
  world.events.clear();

  const auto steps = path(*g);
  // In this maze the character already stands on the path's first cell. The loop leaves out the
  // last step, so a path of 9 cells takes 7 presses and gives 7 times "gameOK", the size less two.
  for (std::size_t i = 1; i + 1 < steps.size(); ++i) press(directionOf(steps[i - 1], steps[i]));
  EXPECT_EQ(count("gameOK"), static_cast<int>(steps.size()) - 2);
  // The last step: the round is won as the move starts, without "gameOK".
  const engine::Point at = kArrows.at(directionOf(steps[steps.size() - 2], steps.back()));
  world.press(at.x, at.y);
  world.release(at.x, at.y);
  // No time has been run since the release, so the win is sent while the move is only beginning,
  // not when the character arrives.
  EXPECT_TRUE(g->pAnimating) << "still moving";
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
  EXPECT_EQ(count("gameOK"), static_cast<int>(steps.size()) - 2);
  EXPECT_FALSE(g->pObject->isVisible) << "the goal gives way to the stars";
  world.advance(2600);
  EXPECT_EQ(g->pIteration, 2);
  EXPECT_EQ(g->pCharacterSpot, (MazeSpot{1, 1}));
}

TEST_F(ArrowMazeTest, TheWalledMazeDrawsItsBorderWithOneGapAtTheExit) {
  // A bump into the border is a wrong answer, so the border shows as hedges
  // all round, open only where the path leaves the grid.
  auto g = start<MazeWithArrows>(kWalledMaze);
  std::map<std::string, int> hedges, gaps;
  const engine::DisplayObject* gap = nullptr;
  for (std::size_t i = 0; i < g->pMazeDrawing->numChildren(); ++i) {
    auto image = std::dynamic_pointer_cast<engine::Image>(g->pMazeDrawing->child(i));
    if (!image || !image->name.starts_with("border_")) continue;
    const bool open = image->path().ends_with("openv.png") || image->path().ends_with("openh.png");
    (open ? gaps : hedges)[image->name] += 1;
    if (open) gap = image.get();
  }
  const int rows = g->pMaze->rows(), columns = g->pMaze->columns();
  EXPECT_EQ(hedges["border_north"], columns);
  EXPECT_EQ(hedges["border_south"], columns);
  EXPECT_EQ(hedges["border_west"], rows);
  // The east side has one hedge fewer because the gap takes its place: a 5 by 5 grid shows 5
  // hedges on each of the other sides and 4 here.
  EXPECT_EQ(hedges["border_east"], rows - 1);
  EXPECT_EQ(gaps, (std::map<std::string, int>{{"border_east", 1}}));
  ASSERT_TRUE(gap);
  // The exit cell lies in the last column, and its outer edge is half a cell, 50 units, to the
  // right of its centre.
  const MazePoint exit = mazeCellCentre(g->pExitRow, columns, 100, 100);
  EXPECT_DOUBLE_EQ(gap->y, exit.y) << "the gap is beside the exit cell";
  EXPECT_DOUBLE_EQ(gap->x, exit.x + 50);
}

TEST_F(ArrowMazeTest, ASideBranchOfTheWalledMazeIsLegal) {
  // Seeds until the start cell has a branch off the path opened by the extra walls.
  for (std::uint64_t seed = 1; seed < 200; ++seed) {
    // The seed is set before the game is built, since the maze is drawn during the start. Each try
    // so gives a different but repeatable maze.
    world.engine().runtime().random().seed(seed);
    auto g = start<MazeWithArrows>(kWalledMaze);
    MazeCell* first = g->pMaze->cell(1, 1);
    // An open south wall alone is not enough, because the path itself might turn south there. The
    // cell below must also be off the path for the step to be a side branch.
    if (first->pWalls.south == 0 && !g->pMaze->cell(2, 1)->pIsPath) {
      press("south");
      EXPECT_EQ(g->pCharacterSpot, (MazeSpot{2, 1}));
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameOK"});
      return;
    }
    g->destroy();
  }
  GTEST_SKIP() << "no seed opened a branch at the start";
}

TEST_F(ArrowMazeTest, TheExampleMazeRefusesEverythingButTheNextStep) {
  auto g = start<MazeWithExample>(kExampleMaze);
  world.clearPlayed();
  press("north", 300);
  EXPECT_TRUE(world.events.empty()) << "a refusal is no wrong answer";
  EXPECT_EQ(world.played(), std::vector<std::string>{"resource/common/sound/gamesnap.mp3"});
  EXPECT_EQ(g->pCharacterSpot, (MazeSpot{1, 0}));

  press("east");
  press("east");
  const auto steps = path(*g);
  ASSERT_EQ(g->pCharacterSpot, steps[1]);
  // The second press east ends in (1, 2), so this is the cell just entered, and its mark is
  // hidden.
  EXPECT_FALSE(g->pMaze->cell(1, 2)->pRepresentation->findByName("mark")->isVisible) << "the mark vanishes";
  world.events.clear();
  world.clearPlayed();
  press("west", 300);
  // This maze is stricter than the colour maze, where the same step back is allowed: only the next
  // cell of the path is accepted.
  EXPECT_EQ(g->pCharacterSpot, steps[1]) << "back onto an entered cell is refused";
  EXPECT_TRUE(world.events.empty());
  EXPECT_EQ(g->pCharacterAnimation->pMainSprite->sequence(), "left") << "the direction's sequence still starts";
}

TEST_F(ArrowMazeTest, AReleaseAfterTheMoveMakesAStepButNotOneDuringIt) {
  auto g = start<ColorMazeWithArrows>(kColorMaze);
  const engine::Point east = kArrows.at("east");
  world.press(east.x, east.y);
  world.release(east.x, east.y);
  ASSERT_TRUE(g->pAnimating);
  world.press(east.x, east.y);  // begins during the move
  world.advance(400);
  EXPECT_FALSE(g->pAnimating);
  // The finger went down during the move, but what counts is the moment of release. With the move
  // over, this gives a second step, from (1, 1) to (1, 2).
  world.release(east.x, east.y);
  world.advance(400);
  EXPECT_EQ(g->pCharacterSpot, (MazeSpot{1, 2}));
}

TEST_F(ArrowMazeTest, PairsAlternateFromTheSecondListed) {
  auto g = start<ColorMazeWithArrows>(kColorMaze);
  std::vector<std::string> characters;
  for (int round = 0; round < 3; ++round) {
    // The picture is read before nextIteration, which replaces the character, so the list holds
    // rounds one to three in order.
    characters.push_back(std::dynamic_pointer_cast<engine::Image>(g->pCharacter)->path());
    g->nextIteration();
  }
  EXPECT_NE(characters[0].find("dog"), std::string::npos);
  EXPECT_NE(characters[1].find("cat"), std::string::npos);
  EXPECT_NE(characters[2].find("dog"), std::string::npos);
}

TEST_F(ArrowMazeTest, MissingPartsAreLoggedAndThePressesDoNothing) {
  engine::LogCapture capture;
  // Only the sounds are given, with no buttons, maze or character. The press lands where the
  // button would be and must pass without an event.
  auto g = start<MazeWithExample>("<item type=\"game\">" + kGameSounds + "</item>");
  press("east");
  EXPECT_TRUE(capture.contains("ARROW MAZE"));
  EXPECT_GE(g->pMaze->pPathCellsNumber, 8) << "a default maze all the same";
  EXPECT_TRUE(world.events.empty());
}

TEST_F(ArrowMazeTest, AGridNoMazeCanFitIsLoggedAndStillPlayed) {
  engine::LogCapture capture;
  std::string xml = kColorMaze;
  // The 20 characters replaced are exactly the rows and columns attributes for 5 by 5. If the text
  // of kMazeParts changes, this search and length must follow.
  xml.replace(xml.find(R"(rows="5" columns="5")"), 20, R"(rows="1" columns="2")");
  auto g = start<ColorMazeWithArrows>(xml);
  EXPECT_TRUE(capture.contains("MAZE"));
  ASSERT_TRUE(g->pMaze);
  EXPECT_EQ(g->pMaze->pExitRow, 1) << "the best maze found, with its exit";
  // Rows count from 1, so the single row is also the exit row. Two steps lead from (1, 0) over (1,
  // 1) to the exit, and the round is won.
  press("east");
  press("east");
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

TEST_F(ArrowMazeTest, AOneCellGridIsLoggedAndItsRoundCanBeWon) {
  // The text is taken by value, so the shared constants stay whole for the other tests.
  auto oneCell = [](std::string xml) {
    return xml.replace(xml.find(R"(rows="5" columns="5")"), 20, R"(rows="1" columns="1")");
  };
  auto winByEast = [this](ArrowMaze& game) {
    // The two mazes start at different cells and so need different numbers of presses. Up to three
    // are tried, and the loop also stops once the next round has begun, so it is not played by
    // mistake.
    for (int i = 0; i < 3 && game.pIteration == 1; ++i) {
      press("east");
      if (!world.eventNames().empty() && world.eventNames().back() == "gameIterationOK") return true;
    }
    return false;
  };
  {
    engine::LogCapture capture;
    auto g = start<ColorMazeWithArrows>(oneCell(kColorMaze));
    EXPECT_TRUE(capture.contains("[MAZE] - Error"));
    EXPECT_TRUE(winByEast(*g)) << "the colour maze";
    g->destroy();
  }
  // The first maze's win is cleared, otherwise winByEast could take that old "gameIterationOK" for
  // the walled maze's own. Each block likewise has its own log capture, so each maze must report
  // the error itself.
  world.events.clear();
  {
    engine::LogCapture capture;
    auto g = start<MazeWithArrows>(oneCell(kWalledMaze));
    EXPECT_TRUE(capture.contains("[MAZE] - Error"));
    EXPECT_TRUE(winByEast(*g)) << "the walled maze";
    g->destroy();
  }
}

}  // namespace
}  // namespace zendra::testing
