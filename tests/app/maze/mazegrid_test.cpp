/*
 * Draws mazes from seeded random numbers and checks the rules they must keep, instead of comparing
 * them with stored mazes. A walk goes from the first column to an exit in the last, extra walls
 * are opened for the games that want them, and a race draws several such mazes that differ in
 * length. Shared helpers check the walls, the border and the path of a finished grid. Rows,
 * columns and the exit row count from 1, and a wall is 1 when closed and 0 when open. A size that
 * allows no acceptable maze must end in a logged fallback, so the log is checked along with the
 * grid.
 */
#include "app/core/booksystem/sceneitems/games/direction/mazegrid.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace zendra {
namespace {

// These two differ in the neighbour rule alone; the other options keep their defaults.
const MazeOptions kThin{MazeNeighbourRule::Thin};
const MazeOptions kFree{MazeNeighbourRule::Free};

// Counts the marked cells themselves, so the grid's own running total can be checked against
// something independent of it.
int pathCellsIn(const MazeGrid& g) {
  int n = 0;
  for (const auto& row : g.pMaze)
    for (const auto& c : row) n += c.pIsPath ? 1 : 0;
  return n;
}

// Every wall between two cells is open on both sides or closed on both.
void expectConsistentWalls(MazeGrid& g) {
  for (auto& row : g.pMaze) {
    for (auto& c : row) {
      for (const char* d : {"north", "south", "east", "west"}) {
        // At the border there is no cell on the other side, so that wall is left to the border
        // check.
        MazeCell* n = g.neighbour(c, d);
        if (n == nullptr) continue;
        EXPECT_EQ(*c.pWalls.get(d), *n->pWalls.get(oppositeDirection(d))) << c.pRow << "," << c.pColumn << " " << d;
      }
    }
  }
}

// The border is closed everywhere except the exit cell's east wall.
void expectClosedBorderButExit(const MazeGrid& g) {
  for (const auto& row : g.pMaze) {
    for (const auto& c : row) {
      // These are separate tests and not a chain of else branches, because a corner cell lies on
      // two borders and must pass both.
      if (c.pRow == 1) {
        EXPECT_EQ(c.pWalls.north, 1);
      }
      if (c.pRow == g.rows()) {
        EXPECT_EQ(c.pWalls.south, 1);
      }
      if (c.pColumn == 1) {
        EXPECT_EQ(c.pWalls.west, 1);
      }
      if (c.pColumn == g.columns()) {
        // Both conditions are needed: another cell in the last column, or a cell off the path,
        // must keep its east wall closed.
        bool exit = c.pIsPath && c.pRow == g.pExitRow;
        EXPECT_EQ(c.pWalls.east, exit ? 0 : 1) << "row " << c.pRow;
      }
    }
  }
}

// The path is one chain: consecutive cells are neighbours joined by an open
// wall, and no cell appears twice.
void expectChain(MazeGrid& g) {
  std::set<std::pair<int, int>> seen;
  for (std::size_t i = 0; i < g.pPath.size(); ++i) {
    const MazeCell* c = g.pPath[i];
    EXPECT_TRUE(seen.insert({c->pRow, c->pColumn}).second) << "cell twice";
    // The first cell has no cell before it to be joined to.
    if (i == 0) continue;
    const MazeCell* p = g.pPath[i - 1];
    bool joined = false;
    for (const char* d : {"north", "south", "east", "west"}) {
      // A step counts when the next cell is found in one of the four directions and the wall on
      // that side is open. Two cells that are not neighbours leave the flag false. The cast is
      // there to read the wall; nothing is changed.
      if (g.neighbour(*p, d) == c) joined = *const_cast<MazeCell*>(p)->pWalls.get(d) == 0;
    }
    EXPECT_TRUE(joined) << "step " << i;
  }
}

TEST(MazeGrid, DefaultMazeIsLongStartsEastAndHasOneExit) {
  for (auto options : {kThin, kFree}) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      // A generator of its own for each seed makes a failing maze repeatable without drawing the
      // ones before it.
      engine::Random random(seed);
      auto g = generateMaze({5, 5}, options, random);
      ASSERT_TRUE(g);
      // A maze is accepted when twice its path is at least three times its columns. For 5 columns
      // that is 15, so 7 cells (14) are too few and 8 (16) are enough.
      EXPECT_GE(g->pPathCellsNumber, 8);
      EXPECT_EQ(g->pPathCellsNumber, pathCellsIn(*g));
      // Asserted first, because the second cell of the path is read below.
      ASSERT_GE(g->pPath.size(), 2u);
      EXPECT_EQ(g->pPath[0], g->cell(1, 1));
      EXPECT_EQ(g->pPath[1], g->cell(1, 2));
      EXPECT_EQ(g->cell(1, 1)->pWalls.east, 0);
      int inLastColumn = 0;
      for (int r = 1; r <= 5; ++r) inLastColumn += g->cell(r, 5)->pIsPath ? 1 : 0;
      // The walk ends as soon as it reaches the last column, so the path has one cell there, and
      // that cell is the exit.
      EXPECT_EQ(inLastColumn, 1);
      ASSERT_GE(g->pExitRow, 1);
      EXPECT_EQ(g->pPath.back(), g->cell(g->pExitRow, 5));
      expectClosedBorderButExit(*g);
      expectConsistentWalls(*g);
      expectChain(*g);
    }
  }
}

TEST(MazeGrid, ThinPathTouchesItselfOnlyWhereItStepped) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random random(seed);
    auto g = generateMaze({6, 7}, kThin, random);
    std::set<std::pair<const MazeCell*, const MazeCell*>> steps;
    for (std::size_t i = 1; i < g->pPath.size(); ++i) {
      // Each step is stored in both orders, so the lookup below works whichever of the two cells
      // comes first.
      steps.insert({g->pPath[i - 1], g->pPath[i]});
      steps.insert({g->pPath[i], g->pPath[i - 1]});
    }
    for (const MazeCell* c : g->pPath) {
      // South and east are enough: two neighbouring path cells meet once, seen from the northern
      // or the western one.
      for (const char* d : {"south", "east"}) {
        const MazeCell* n = g->neighbour(*c, d);
        // Two path cells side by side are allowed if the path went from one to the other; any
        // other contact breaks the thin rule.
        if (n && n->pIsPath) {
          EXPECT_TRUE(steps.count({c, n})) << "side by side without a step";
        }
      }
    }
  }
}

TEST(MazeGrid, ComplicateOpensAWallOfEveryCellOffThePath) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random random(seed);
    auto g = generateMaze({5, 5}, kFree, random);
    // The open walls of the path are noted before the maze is complicated. The cells are changed
    // in place, so the pointers still lead to them afterwards.
    std::vector<std::pair<MazeCell*, std::string>> pathWalls;
    for (MazeCell* c : g->pPath)
      for (const char* d : {"north", "south", "east", "west"})
        if (*c->pWalls.get(d) == 0) pathWalls.emplace_back(c, d);
    g->complicateMaze(random);
    for (auto& row : g->pMaze) {
      for (auto& c : row) {
        if (c.pIsPath) continue;
        // Each wall is 0 or 1, so four minus their sum is the number of open ones.
        int open = 4 - (c.pWalls.north + c.pWalls.south + c.pWalls.east + c.pWalls.west);
        EXPECT_GE(open, 1) << c.pRow << "," << c.pColumn;
      }
    }
    // Complicating may open walls but must not close one that the path uses.
    for (auto& [c, d] : pathWalls) EXPECT_EQ(*c->pWalls.get(d), 0);
    expectClosedBorderButExit(*g);
    expectConsistentWalls(*g);
  }
}

// The inner walls that are open, each counted once (from its north or
// west cell).
std::set<std::pair<const MazeCell*, std::string>> openInnerWalls(MazeGrid& g) {
  std::set<std::pair<const MazeCell*, std::string>> open;
  for (auto& row : g.pMaze)
    for (auto& c : row)
      for (const char* d : {"south", "east"})
        if (g.neighbour(c, d) && *c.pWalls.get(d) == 0) open.emplace(&c, d);
  return open;
}

TEST(MazeGrid, ComplicateOpensExactlyOneWallOfEachCellOffThePath) {
  // Cells take their turn row by row, and every cell but the last one still
  // has a closed wall to the south or east when its turn comes, so each
  // opening is one cell's one wall: as many new openings as cells off the
  // path. Only the last cell may find both its walls opened by its
  // neighbours already and open none.
  struct Case {
    MazeSize size;
    MazeOptions options;
  };
  // The 2x2 grid is the smallest case: its path is the upper two cells, two cells are off the
  // path, and two walls must open.
  for (const Case& c : {Case{{5, 5}, kFree}, Case{{6, 4}, kThin}, Case{{3, 8}, kFree}, Case{{2, 2}, kThin}}) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      engine::Random random(seed);
      auto g = generateMaze(c.size, c.options, random);
      // Taken between generating and complicating, so the difference from the later set is what
      // complicating did.
      const auto before = openInnerWalls(*g);
      int offPath = 0;
      for (auto& row : g->pMaze)
        for (auto& cell : row) offPath += cell.pIsPath ? 0 : 1;
      g->complicateMaze(random);
      const auto after = openInnerWalls(*g);
      for (const auto& wall : before) EXPECT_TRUE(after.count(wall)) << "an open wall stays open";
      // The loop above has checked that nothing was lost, so the difference in size is the number
      // of new openings.
      const int opened = static_cast<int>(after.size() - before.size());
      const MazeCell* last = g->cell(c.size.rows, c.size.columns);
      // The last cell's north and west walls are read from the neighbours' sides. Both may be open
      // here because the last cell opened the second one itself; then the count equals the cells
      // off the path and the other branch applies. Both sizes must be at least 2, or these
      // neighbours would not exist.
      const bool lastShut = !last->pIsPath && *g->cell(c.size.rows - 1, c.size.columns)->pWalls.get("south") == 0 &&
                            *g->cell(c.size.rows, c.size.columns - 1)->pWalls.get("east") == 0;
      const std::string where = std::to_string(c.size.rows) + "x" + std::to_string(c.size.columns) + " seed " +
                                std::to_string(seed);
      // One opening too few is accepted just when the last cell had no closed inner wall left.
      if (opened == offPath - 1) {
        EXPECT_TRUE(lastShut) << where << ": a cell off the path opened no wall";
      } else {
        EXPECT_EQ(opened, offPath) << where;
      }
      expectClosedBorderButExit(*g);
    }
  }
}

TEST(MazeGrid, EachGameGetsItsOptions) {
  struct Case {
    const char* game;
    MazeNeighbourRule rule;
    bool eastOnly, complicate, logs;
  };
  // The race is the odd one out: it keeps the first column to the east and does not log a walk
  // without a solution, while the others do the reverse.
  for (const auto& c : std::initializer_list<Case>{
           {"colormazewitharrows", MazeNeighbourRule::Thin, false, true, true},
           {"mazewitharrows", MazeNeighbourRule::Free, false, true, true},
           {"mazewithexample", MazeNeighbourRule::Thin, false, false, true},
           {"mazewithgravity", MazeNeighbourRule::Free, false, true, true},
           {"shortestpath", MazeNeighbourRule::Free, true, false, false},
       }) {
    engine::LogCapture log;
    MazeOptions o = mazeOptionsFor(c.game);
    EXPECT_EQ(o.rule, c.rule) << c.game;
    EXPECT_EQ(o.firstColumnEastOnly, c.eastOnly) << c.game;
    EXPECT_EQ(o.complicate, c.complicate) << c.game;
    EXPECT_EQ(o.logNoSolution, c.logs) << c.game;
    // A known name must not set off the message that an unknown one gets below.
    EXPECT_TRUE(log.text().empty()) << c.game;
  }
  engine::LogCapture log;
  // An unknown name still gives usable options, with the thin rule, and leaves a message.
  EXPECT_EQ(mazeOptionsFor("nosuchgame").rule, MazeNeighbourRule::Thin);
  EXPECT_TRUE(log.contains("[MAZE] - Error: unknown maze game"));
}

TEST(MazeGrid, GeneratedMazeIsComplicatedWhenTheGameAsks) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random random(seed);
    // Complicating is one of the options here, so generating does it without a separate call.
    auto g = generateMaze({5, 5}, mazeOptionsFor("mazewitharrows"), random);
    for (auto& row : g->pMaze) {
      for (auto& c : row) {
        if (!c.pIsPath) {
          // A sum of 4 would be a cell shut on all sides.
          EXPECT_LT(c.pWalls.north + c.pWalls.south + c.pWalls.east + c.pWalls.west, 4);
        }
      }
    }
    expectClosedBorderButExit(*g);
  }
}

TEST(MazeGrid, DirectionListsFollowThePosition) {
  MazeGrid g(3, 3);
  using V = std::vector<std::string>;
  // The lists are compared in order: north, south, west, east, with the directions that leave the
  // grid left out.
  EXPECT_EQ(g.directions(*g.cell(1, 1)), (V{"south", "east"}));
  EXPECT_EQ(g.directions(*g.cell(2, 2)), (V{"north", "south", "west", "east"}));
  EXPECT_EQ(g.directions(*g.cell(3, 3)), (V{"north", "west"}));
  // Rows and columns start at 1, so 0 is outside as well as 4, and such a cell is null.
  EXPECT_EQ(g.cell(0, 1), nullptr);
  EXPECT_EQ(g.cell(4, 1), nullptr);
  EXPECT_EQ(g.cell(1, 4), nullptr);
  MazeGrid race(3, 3, MazeOptions{MazeNeighbourRule::Free, true});
  // Without the second option this cell would also have north and south. The next line shows that
  // the limit ends with the first column.
  EXPECT_EQ(race.directions(*race.cell(2, 1)), (V{"east"}));
  EXPECT_EQ(race.directions(*race.cell(2, 2)), (V{"north", "south", "west", "east"}));
}

TEST(MazeGrid, SingleCellFailsAndSingleDirectionIsTheOnlyOneTried) {
  engine::Random random(3);
  MazeGrid one(1, 1);
  // The one cell is already in the last column, yet a walk with no step to take counts as failed.
  // The start is still counted, hence the 1 below.
  EXPECT_FALSE(one.createPath(1, 1, random));
  EXPECT_EQ(one.pPathCellsNumber, 1);
  // One row: the only way from each cell is east (west is the path), so the
  // walk runs straight to the exit.
  MazeGrid row(1, 4, kFree);
  ASSERT_TRUE(row.createPath(1, 1, random));
  EXPECT_EQ(row.pPathCellsNumber, 4);
  EXPECT_EQ(row.pExitRow, 1);
  EXPECT_EQ(row.cell(1, 4)->pWalls.east, 0);
}

TEST(MazeGrid, SameSeedSameMaze) {
  auto draw = [](std::uint64_t seed) {
    engine::Random random(seed);
    auto g = generateMaze({6, 6}, kThin, random);
    // Generating and complicating draw from the same generator one after the other, so this checks
    // the whole chain of draws.
    g->complicateMaze(random);
    std::vector<int> out;
    // Five numbers for each cell in a fixed order make two mazes comparable with one ==: 36 cells
    // give 180 numbers.
    for (auto& row : g->pMaze)
      for (auto& c : row) out.insert(out.end(), {c.pIsPath, c.pWalls.north, c.pWalls.south, c.pWalls.east, c.pWalls.west});
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  // Without this a generator that ignored its seed would pass as well.
  EXPECT_NE(draw(42), draw(43));
}

struct SizeCase {
  int rows, columns;
  MazeNeighbourRule rule;
};

class WorkableSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WorkableSizes, AcceptedWithoutFallback) {
  auto [rows, columns, rule] = GetParam();
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    engine::Random random(seed);
    engine::LogCapture log;
    auto g = generateMaze({rows, columns}, MazeOptions{rule}, random);
    // These sizes have room for a long enough path, so the attempts must not run out.
    EXPECT_FALSE(log.contains("best maze found"));
    // The acceptance rule in whole numbers, which avoids halves: 7 columns need 21, so at least 11
    // cells.
    EXPECT_GE(2 * g->pPathCellsNumber, 3 * columns);
    EXPECT_EQ(g->rows(), rows);
    EXPECT_EQ(g->columns(), columns);
    ASSERT_GE(g->pExitRow, 1);
    expectChain(*g);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WorkableSizes,
                         ::testing::Values(SizeCase{3, 3, MazeNeighbourRule::Thin}, SizeCase{3, 3, MazeNeighbourRule::Free},
                                           SizeCase{4, 7, MazeNeighbourRule::Thin}, SizeCase{8, 4, MazeNeighbourRule::Free},
                                           SizeCase{2, 4, MazeNeighbourRule::Free}, SizeCase{2, 9, MazeNeighbourRule::Free},
                                           SizeCase{10, 10, MazeNeighbourRule::Thin}));

class UnworkableSizes : public ::testing::TestWithParam<SizeCase> {};

// No maze can be accepted on these: the generation stops after its attempts
// with a logged fallback instead of hanging.
TEST_P(UnworkableSizes, BoundedWithLoggedFallback) {
  auto [rows, columns, rule] = GetParam();
  engine::Random random(5);
  engine::LogCapture log;
  MazeOptions options{rule};
  // Matches the number in the message below and keeps the hopeless attempts short.
  options.maxAttempts = 50;
  auto g = generateMaze({rows, columns}, options, random);
  ASSERT_TRUE(g);
  EXPECT_TRUE(log.contains("[MAZE] - Error: no maze of")) << log.text();
  EXPECT_TRUE(log.contains("after 50 attempts; using the best maze found"));
  // The best maze found may have no exit at all; its exit row is then not positive, and there is
  // no open east wall to look for.
  if (g->pExitRow > 0) {
    EXPECT_EQ(g->cell(g->pExitRow, columns)->pWalls.east, 0);
  }
}

// Each size falls short for its own reason. One row of 5 gives 5 cells where 8 are needed. Two
// columns end after 2 cells where 3 are needed. Two rows of 3 allow at most 4 after the first step
// east, and 5 are needed. A thin path through 2 by 5 reaches 7 of 8. The single cell cannot walk.
INSTANTIATE_TEST_SUITE_P(Table, UnworkableSizes,
                         ::testing::Values(SizeCase{1, 5, MazeNeighbourRule::Thin}, SizeCase{5, 2, MazeNeighbourRule::Free},
                                           SizeCase{2, 5, MazeNeighbourRule::Thin}, SizeCase{2, 3, MazeNeighbourRule::Free},
                                           SizeCase{1, 1, MazeNeighbourRule::Free}));

TEST(MazeGrid, FallbackPrefersAFinishedWalk) {
  // Two columns: every walk leaves (1,1) east into the last column, so all
  // finish with two cells, one short of the three wanted.
  engine::Random random(9);
  engine::LogCapture log;
  MazeOptions options{MazeNeighbourRule::Thin};
  options.maxAttempts = 20;
  auto g = generateMaze({4, 2}, options, random);
  // Twice 2 is 4, less than three times 2 columns, so each attempt is turned down for its length
  // although it did reach an exit.
  EXPECT_EQ(g->pPathCellsNumber, 2);
  EXPECT_EQ(g->pExitRow, 1);
  // A walk that merely is too short must not be reported as one without an exit.
  EXPECT_FALSE(log.contains("no exit"));
}

TEST(MazeGrid, PuzzleSizeReadWithDefaultsAndBadValuesLogged) {
  struct Case {
    const char* xml;
    int rows, columns;
    bool logged;
  };
  // A missing value takes 5 silently, while an unreadable, too small or too large one takes 5 with
  // a message. Each side is judged alone, so 6 columns survive the unreadable rows. Spaces around
  // a number are ignored. One by one could not hold a walk and is widened to 1 by 2, also with a
  // message.
  for (const auto& c : std::initializer_list<Case>{
           {"<puzzle/>", 5, 5, false},
           {"<puzzle rows=\"4\" columns=\"7\"/>", 4, 7, false},
           {"<puzzle rows=\" 3 \"/>", 3, 5, false},
           {"<puzzle rows=\"many\" columns=\"6\"/>", 5, 6, true},
           {"<puzzle rows=\"0\"/>", 5, 5, true},
           {"<puzzle columns=\"-2\"/>", 5, 5, true},
           {"<puzzle columns=\"100000\"/>", 5, 5, true},
           {"<puzzle rows=\"1\" columns=\"1\"/>", 1, 2, true},
       }) {
    auto doc = XmlParser().ParseXmlText(c.xml);
    ASSERT_TRUE(doc) << c.xml;
    engine::LogCapture log;
    // The parser's root holds the parsed tags, so the puzzle is its first child.
    MazeSize size = mazeSizeFromPuzzle(doc.root->children().at(0).get());
    EXPECT_EQ(size.rows, c.rows) << c.xml;
    EXPECT_EQ(size.columns, c.columns) << c.xml;
    EXPECT_EQ(log.contains("[MAZE] - Error"), c.logged) << c.xml;
  }
  // No puzzle at all counts as one without attributes.
  MazeSize none = mazeSizeFromPuzzle(nullptr);
  EXPECT_EQ(none.rows, 5);
  EXPECT_EQ(none.columns, 5);
}

TEST(MazeGrid, RaceHasOneShortestPathByTwoCells) {
  MazeOptions options = mazeOptionsFor("shortestpath");
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random random(seed);
    engine::LogCapture log;
    MazeRace race = generateRace({5, 5}, 3, options, random);
    ASSERT_EQ(race.pMazes.size(), 3u);
    EXPECT_GE(race.shortestLength, 6);
    EXPECT_LE(race.shortestLength, 8);
    EXPECT_GE(race.shortestPath, 1);
    EXPECT_LE(race.shortestPath, 3);
    for (int i = 1; i <= 3; ++i) {
      MazeGrid& g = *race.pMazes[static_cast<std::size_t>(i - 1)];
      // The paths start below one another: maze i begins in row i, which is why a race cannot have
      // more paths than rows.
      EXPECT_EQ(g.pStartRow, i);
      EXPECT_EQ(g.pPath.front(), g.cell(i, 1));
      EXPECT_EQ(g.pPath[1], g.cell(i, 2));  // column 1 only goes east
      if (i == race.shortestPath) {
        EXPECT_EQ(g.pPathCellsNumber, race.shortestLength);
      } else {
        // A gap of two cells makes the winner unique, so the race has one right answer.
        EXPECT_GE(g.pPathCellsNumber, race.shortestLength + 2);
      }
    }
    EXPECT_FALSE(log.contains("Error")) << log.text();
  }
}

TEST(MazeGrid, RaceOutsideItsLimitsFallsBackAndClampsPaths) {
  MazeOptions options{MazeNeighbourRule::Free, true};
  options.maxAttempts = 30;
  engine::Random random(2);
  engine::LogCapture log;
  MazeRace race = generateRace({1, 5}, 4, options, random);
  // Four paths would need four starting rows, so one is left. Its row offers no way but the
  // straight one, so the attempts run out as well and both messages appear.
  EXPECT_EQ(race.pMazes.size(), 1u);
  EXPECT_TRUE(log.contains("@numpaths 4 does not fit 1 rows; using 1"));
  EXPECT_TRUE(log.contains("using the best maze found"));
}

TEST(MazeGrid, CellCentresStartAtTheOrigin) {
  auto p = mazeCellCentre(1, 1, 40, 30);
  EXPECT_DOUBLE_EQ(p.x, 0);
  EXPECT_DOUBLE_EQ(p.y, 0);
  p = mazeCellCentre(3, 4, 40, 30);
  // Row and column come first, then the cell's width and height. The column gives x = (4 - 1) * 40
  // = 120 and the row gives y = (3 - 1) * 30 = 60.
  EXPECT_DOUBLE_EQ(p.x, 120);
  EXPECT_DOUBLE_EQ(p.y, 60);
}

TEST(MazeGrid, FittingScalesByTheTighterSideAndPlacesTheGroup) {
  auto group = std::make_shared<engine::Group>();
  engine::make<engine::Rect>(group.get(), 0.0, 0.0, 400.0, 200.0);  // centred on the group's origin
  group->xScale = group->yScale = 5;  // an earlier scale must not count
  placeAndScaleMazeRepresentation(*group, 300, 250, 100, 100);
  // The smaller of 100 / 400 and 100 / 200 is used for both axes, so the shape keeps its
  // proportions and fills the width while the height comes to 50. Had the old scale of 5 counted,
  // the result would have been 0.05.
  EXPECT_DOUBLE_EQ(group->xScale, 0.25);
  EXPECT_DOUBLE_EQ(group->yScale, 0.25);
  engine::Bounds b = group->contentBounds();
  // Placing goes by the centre of the content. A small tolerance covers the rounding in scaling
  // and moving.
  EXPECT_NEAR(b.center().x, 300, 1e-9);
  EXPECT_NEAR(b.center().y, 250, 1e-9);
  EXPECT_NEAR(b.width(), 100, 1e-9);

  auto empty = std::make_shared<engine::Group>();
  engine::LogCapture log;
  // An empty group has no size to divide by, so its scale is left at 1 and the case is logged.
  placeAndScaleMazeRepresentation(*empty, 10, 20, 100, 100);
  EXPECT_DOUBLE_EQ(empty->xScale, 1);
  EXPECT_TRUE(log.contains("[MAZE] - Error"));
}

}  // namespace
}  // namespace zendra
