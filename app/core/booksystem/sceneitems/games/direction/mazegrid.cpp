/*
 * Grows a random path through a grid of closed cells, and picks and scales the mazes the games
 * play on. generateMaze and generateRace both go through drawUntil, which makes a fresh MazeGrid
 * for each attempt, lets createPath walk it and keeps either an accepted grid or the best one
 * seen. The walk marks cells, opens walls in pairs and records the path in order, and pExitRow
 * stays 0 unless it reaches the last column. Extra openings come only after a grid has been
 * chosen, so they never affect which one wins.
 */
#include "app/core/booksystem/sceneitems/games/direction/mazegrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/libs/xmlnode.h"
#include "engine/core/log.h"
#include "engine/display/group.h"

namespace zendra {

namespace {

constexpr const char* kTag = "MAZE";

struct Step {
  const char* name;
  int dRow;
  int dColumn;
};
// Rows grow southwards and columns eastwards, so north is row - 1. Both mazeStep and the neighbour
// check in qualifies read this table.
constexpr Step kSteps[] = {{"north", -1, 0}, {"south", 1, 0}, {"west", 0, -1}, {"east", 0, 1}};

// An absent attribute gives 5 silently, a bad one gives 5 with a log entry. Fractions within the
// range are cut, so "7.9" becomes 7, while "0.5" is below 1 and is refused.
int readSide(const XmlNode* puzzle, const char* name) {
  if (puzzle == nullptr) return 5;
  auto text = puzzle->attr(name);
  if (!text) return 5;
  auto value = toNumber(text);
  if (!value || *value < 1 || *value > kMaxMazeSide) {
    engine::log::error(kTag, std::string("bad @") + name + " \"" + *text + "\" in the puzzle; using 5");
    return 5;
  }
  return static_cast<int>(*value);
}

// A path of at least 1.5 x columns cells: long enough to be worth playing.
bool longEnough(const MazeGrid& grid) { return 2 * grid.pPathCellsNumber >= 3 * grid.columns(); }

}  // namespace

int* MazeWalls::get(const std::string& direction) {
  if (direction == "north") return &north;
  if (direction == "south") return &south;
  if (direction == "east") return &east;
  if (direction == "west") return &west;
  return nullptr;
}

std::optional<MazeStep> mazeStep(const std::string& direction) {
  for (const auto& s : kSteps) {
    if (direction == s.name) return MazeStep{s.dRow, s.dColumn};
  }
  return std::nullopt;
}

std::string oppositeDirection(const std::string& direction) {
  if (direction == "north") return "south";
  if (direction == "south") return "north";
  if (direction == "east") return "west";
  if (direction == "west") return "east";
  return {};
}

MazeOptions mazeOptionsFor(const std::string& game) {
  MazeOptions o;
  if (game == "colormazewitharrows") {
    o.complicate = true;  // its moves follow path cells, so the openings change nothing
  } else if (game == "mazewitharrows" || game == "mazewithgravity") {
    o.rule = MazeNeighbourRule::Free;
    o.complicate = true;
  } else if (game == "shortestpath") {
    o.rule = MazeNeighbourRule::Free;
    o.firstColumnEastOnly = true;
    // Dead ends are frequent when a path of one exact length is sought, so the race does not log
    // each of them.
    o.logNoSolution = false;
  } else if (game != "mazewithexample") {
    engine::log::error(kTag, "unknown maze game \"" + game + "\"; using the thin rule");
  }
  return o;
}

MazeSize mazeSizeFromPuzzle(const XmlNode* puzzle) {
  MazeSize size{readSide(puzzle, "rows"), readSide(puzzle, "columns")};
  // A single cell has no step to take, so no walk could ever reach the exit
  // and the goal would stand nowhere.
  if (size.rows == 1 && size.columns == 1) {
    engine::log::error(kTag, "a puzzle of one cell holds no maze; using 2 columns");
    size.columns = 2;
  }
  return size;
}

// With pitches 100 and 80, row 2, column 3 lies at (200, 80). Spots outside the grid work as well:
// column 0 gives x = -100, one pitch west of the first cell.
MazePoint mazeCellCentre(int row, int column, double pitchAcross, double pitchDown) {
  return {pitchAcross * (column - 1), pitchDown * (row - 1)};
}

MazeGrid::MazeGrid(int rows, int columns, MazeOptions options)
    : rows_(std::max(1, rows)), columns_(std::max(1, columns)), options_(options) {
  // The rows get their final size here. Resizing them later would leave the pointers in pPath
  // dangling.
  pMaze.resize(static_cast<std::size_t>(rows_));
  for (int r = 1; r <= rows_; ++r) {
    auto& row = pMaze[static_cast<std::size_t>(r - 1)];
    row.resize(static_cast<std::size_t>(columns_));
    for (int c = 1; c <= columns_; ++c) {
      row[static_cast<std::size_t>(c - 1)].pRow = r;
      row[static_cast<std::size_t>(c - 1)].pColumn = c;
    }
  }
}

MazeCell* MazeGrid::cell(int row, int column) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return nullptr;
  return &pMaze[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const MazeCell* MazeGrid::cell(int row, int column) const {
  // The cast only shares the range check; the other overload changes nothing and the result is
  // const again.
  return const_cast<MazeGrid*>(this)->cell(row, column);
}

MazeCell* MazeGrid::neighbour(const MazeCell& from, const std::string& direction) {
  const auto s = mazeStep(direction);
  return s ? cell(from.pRow + s->dRow, from.pColumn + s->dColumn) : nullptr;
}

std::vector<std::string> MazeGrid::directions(const MazeCell& c) const {
  std::vector<std::string> out;
  // This limits leaving column 1, not entering it. A walk that steps west into column 1 can then
  // only go east, onto the path cell it came from, and so dead-ends.
  bool eastOnly = options_.firstColumnEastOnly && c.pColumn == 1;
  if (!eastOnly && c.pRow > 1) out.emplace_back("north");
  if (!eastOnly && c.pRow < rows_) out.emplace_back("south");
  if (c.pColumn > 1) out.emplace_back("west");
  if (c.pColumn < columns_) out.emplace_back("east");
  return out;
}

void MazeGrid::openWall(MazeCell& c, const std::string& direction) {
  MazeCell* other = neighbour(c, direction);
  // A neighbour is found only for one of the four known directions, so neither get() below returns
  // a null pointer.
  if (other == nullptr) return;  // the border opens only at the exit
  *c.pWalls.get(direction) = 0;
  *other->pWalls.get(oppositeDirection(direction)) = 0;
}

bool MazeGrid::qualifies(const MazeCell& from, MazeCell& next) const {
  if (next.pIsPath) return false;
  if (options_.rule == MazeNeighbourRule::Free) return true;
  for (const auto& s : kSteps) {
    // With the path (1,1), (1,2), (2,2), a step west to (2,1) is refused under the thin rule,
    // because (2,1) also touches (1,1). The cell being left is exempt, since every new cell
    // touches it.
    const MazeCell* around = cell(next.pRow + s.dRow, next.pColumn + s.dColumn);
    if (around != nullptr && around != &from && around->pIsPath) return false;
  }
  return true;
}

// Tries the directions in random order and takes the first that qualifies. The flag, the count and
// pPath change together, so the count, which starts at 1 for the start cell, matches the length of
// pPath.
MazeCell* MazeGrid::stepFrom(MazeCell& from, engine::Random& random) {
  for (const auto& direction : tablehelper::unsortTable(directions(from), random)) {
    MazeCell* next = neighbour(from, direction);
    if (next == nullptr || !qualifies(from, *next)) continue;
    next->pIsPath = true;
    ++pPathCellsNumber;
    pPath.push_back(next);
    openWall(from, direction);
    return next;
  }
  return nullptr;
}

// A loop rather than recursion: the walk never comes back to a cell it left,
// so one failed step fails the whole walk, and a large grid cannot exhaust
// the stack.
bool MazeGrid::addNextCell(MazeCell& from, engine::Random& random) {
  MazeCell* current = &from;
  while (true) {
    MazeCell* next = stepFrom(*current, random);
    if (next == nullptr) return false;
    // The walk stops at the first cell it enters in the last column, so a finished path of two or
    // more columns has exactly one cell there. The start cell itself is not tested. Each step uses
    // up a cell, so the loop must end.
    if (next->pColumn == columns_) {
      next->pWalls.east = 0;
      pExitRow = next->pRow;
      return true;
    }
    current = next;
  }
}

// Expects a fresh grid: the flags, the count and pPath of an earlier walk are not cleared.
bool MazeGrid::createPath(int row, int column, engine::Random& random) {
  MazeCell* start = cell(row, column);
  if (start == nullptr) return false;
  pStartRow = row;
  pStartColumn = column;
  start->pIsPath = true;
  pPath.push_back(start);
  return addNextCell(*start, random);
}

void MazeGrid::complicateMaze(engine::Random& random) {
  for (auto& row : pMaze) {
    for (auto& c : row) {
      if (c.pIsPath) continue;
      // directions() leaves out steps across the border, so the outer wall stays closed except at
      // the exit. Openings made for earlier cells count, and a cell with no closed inner wall left
      // gets none. Path flags and pPath stay as they were.
      for (const auto& direction : tablehelper::unsortTable(directions(c), random)) {
        if (*c.pWalls.get(direction) == 1) {
          openWall(c, direction);
          break;
        }
      }
    }
  }
}

// Makes a single attempt and returns null on a dead end, unlike drawUntil, which retries and
// always returns a grid.
std::unique_ptr<MazeGrid> createMaze(MazeSize size, int startRow, const MazeOptions& options,
                                     engine::Random& random) {
  auto grid = std::make_unique<MazeGrid>(size.rows, size.columns, options);
  if (grid->createPath(startRow, 1, random)) return grid;
  if (options.logNoSolution) engine::log::info(kTag, "No solution");
  return nullptr;
}

namespace {

// Keeps drawing grids until one is accepted or the attempts run out; then
// the best grid seen is returned. better(a, b) says a is preferable to b.
template <class Accept, class Better>
std::unique_ptr<MazeGrid> drawUntil(MazeSize size, int startRow, const MazeOptions& options, engine::Random& random,
                                    Accept accept, Better better, const std::string& wanted) {
  std::unique_ptr<MazeGrid> best;
  // At least one attempt runs, and a grid that is not accepted fills an empty `best`, so `best` is
  // set by the time the message below reads it.
  int attempts = std::max(1, options.maxAttempts);
  for (int i = 0; i < attempts; ++i) {
    auto grid = std::make_unique<MazeGrid>(size.rows, size.columns, options);
    bool finished = grid->createPath(startRow, 1, random);
    if (finished && accept(*grid)) return grid;
    if (!finished && options.logNoSolution) engine::log::info(kTag, "No solution");
    // Finished grids that were not accepted compete here too. The comparisons are strict, so a tie
    // keeps the earlier grid.
    if (!best || better(*grid, *best)) best = std::move(grid);
  }
  engine::log::error(kTag, "no " + wanted + " on a grid of " + std::to_string(size.rows) + " x " +
                               std::to_string(size.columns) + " after " + std::to_string(attempts) +
                               " attempts; using the best maze found (" + std::to_string(best->pPathCellsNumber) +
                               " path cells" + (best->pExitRow > 0 ? "" : ", no exit") + ")");
  return best;
}

// A walk that reached the exit beats one that did not; then `closer` decides.
template <class Closer>
auto preferFinished(Closer closer) {
  // Captured by value because the returned comparison outlives this function's parameter.
  return [closer](const MazeGrid& a, const MazeGrid& b) {
    bool fa = a.pExitRow > 0;
    bool fb = b.pExitRow > 0;
    if (fa != fb) return fa;
    return closer(a, b);
  };
}

}  // namespace

std::unique_ptr<MazeGrid> generateMaze(MazeSize size, const MazeOptions& options, engine::Random& random) {
  auto longer = [](const MazeGrid& a, const MazeGrid& b) { return a.pPathCellsNumber > b.pPathCellsNumber; };
  // The message rounds the limit up to match longEnough: 5 columns need 8 cells, since 2 x 8 = 16
  // reaches 15 and 2 x 7 = 14 does not.
  auto grid = drawUntil(size, 1, options, random, longEnough, preferFinished(longer),
                        "maze of " + std::to_string((3 * size.columns + 1) / 2) + " path cells");
  if (options.complicate) grid->complicateMaze(random);
  return grid;
}

MazeRace generateRace(MazeSize size, int numPaths, const MazeOptions& options, engine::Random& random) {
  MazeRace race;
  int paths = std::clamp(numPaths, 1, size.rows);
  if (paths != numPaths) {
    engine::log::error(kTag, "@numpaths " + std::to_string(numPaths) + " does not fit " + std::to_string(size.rows) +
                                 " rows; using " + std::to_string(paths));
  }
  // Crossing the grid takes at least `columns` cells, so L asks for one to three more than a
  // straight line. With 5 columns L is 6 to 8, and the other paths need at least 8 to 10.
  int L = size.columns + static_cast<int>(random.range(1, 3));
  int k = static_cast<int>(random.range(1, paths));
  race.shortestLength = L;
  race.shortestPath = k;
  for (int i = 1; i <= paths; ++i) {
    std::unique_ptr<MazeGrid> grid;
    if (i == k) {
      auto exact = [L](const MazeGrid& g) { return g.pPathCellsNumber == L; };
      auto closer = [L](const MazeGrid& a, const MazeGrid& b) {
        // Distance counts in both directions: for L = 7 a path of 6 cells beats one of 9.
        return std::abs(a.pPathCellsNumber - L) < std::abs(b.pPathCellsNumber - L);
      };
      grid = drawUntil(size, i, options, random, exact, preferFinished(closer),
                       "path of exactly " + std::to_string(L) + " cells");
    } else {
      auto longer = [L](const MazeGrid& g) { return g.pPathCellsNumber >= L + 2; };
      auto more = [](const MazeGrid& a, const MazeGrid& b) { return a.pPathCellsNumber > b.pPathCellsNumber; };
      grid = drawUntil(size, i, options, random, longer, preferFinished(more),
                       "path of at least " + std::to_string(L + 2) + " cells");
    }
    // Path i starts in row i and lands at index i - 1, so the 1-based shortestPath needs 1 taken
    // off to index pMazes. Every path has a grid of its own, so paths cannot block each other.
    race.pMazes.push_back(std::move(grid));
  }
  return race;
}

void placeAndScaleMazeRepresentation(engine::Group& group, double x, double y, double maxWidth, double maxHeight) {
  group.x = x;
  group.y = y;
  // Measured unscaled: the bounds are the group's own, before its scale.
  engine::Bounds content = group.selfBounds();
  double w = content.width();
  double h = content.height();
  double scale = 1;
  if (w > 0 && h > 0 && maxWidth > 0 && maxHeight > 0) {
    // The smaller ratio keeps both sides inside the box: 500 x 400 into 300 x 300 gives min(0.6,
    // 0.75) = 0.6, hence 300 x 240.
    scale = std::min(maxWidth / w, maxHeight / h);
  } else {
    engine::log::error(kTag, "cannot fit an empty maze drawing or into a box without size; keeping scale 1");
  }
  group.xScale = scale;
  group.yScale = scale;
}

}  // namespace zendra
