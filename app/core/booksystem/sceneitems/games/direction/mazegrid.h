#pragma once
// The random grid maze shared by the direction games: a grid of MazeCell
// records through which one path is grown by a randomised walk from a start
// cell in the first column until it leaves the grid eastwards from the last
// column. The games differ only in the options below (neighbour rule, what
// the first column offers, how a round's maze is accepted).
//
// Generation is bounded: scene data on which no maze can ever be accepted
// (a grid of one row, two columns, ...) gets a logged fallback to the best
// maze found instead of retrying for ever.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace engine {
class Group;
}

namespace zendra {

class XmlNode;

// 1 = closed, 0 = open.
struct MazeWalls {
  int north = 1;
  int south = 1;
  int east = 1;
  int west = 1;

  // The wall in a direction ("north", "south", "east", "west"); nothing for
  // any other text.
  int* get(const std::string& direction);
};

struct MazeCell {
  MazeWalls pWalls;
  bool pIsPath = false;
  int pRow = 0;
  int pColumn = 0;
  bool pUsed = false;                                // the character has been here
  std::shared_ptr<engine::Group> pRepresentation;    // the cell's drawing, where a game keeps one
  bool pDone = false;                                // turned into a race waypoint
};

enum class MazeNeighbourRule {
  Thin,  // a new path cell may touch the path only at the cell it came from
  Free,  // any cell off the path may join
};

struct MazeOptions {
  MazeNeighbourRule rule = MazeNeighbourRule::Thin;
  // Cells of column 1 offer "east" alone (the race keeps its start rows apart).
  bool firstColumnEastOnly = false;
  // Attempts per accepted maze before the best one found is taken instead.
  int maxAttempts = 500;
  // Whether a dead-ended walk is logged as "No solution" (the race is silent).
  bool logNoSolution = true;
  // Whether generateMaze opens one more wall of each cell off the path.
  bool complicate = false;
};

// The options each direction game builds its maze with, by game name
// ("colormazewitharrows", "mazewitharrows", "mazewithexample",
// "mazewithgravity", "shortestpath"); an unknown name is logged and gets the
// thin rule without extra openings.
MazeOptions mazeOptionsFor(const std::string& game);

// "north" <-> "south", "east" <-> "west"; empty for any other text.
std::string oppositeDirection(const std::string& direction);

// How one step in a direction changes row and column ("north" is one row
// up); nothing for any other text.
struct MazeStep {
  int dRow = 0;
  int dColumn = 0;
};
std::optional<MazeStep> mazeStep(const std::string& direction);

// The size of a puzzle's grid: `@rows` and `@columns`, each 5 when absent.
// Bad values (not a number, below 1, or beyond kMaxMazeSide) are logged and
// replaced so that a grid can always be made; a grid of one cell, where no
// walk can reach the exit, is logged and gets 2 columns.
struct MazeSize {
  int rows = 5;
  int columns = 5;
};
inline constexpr int kMaxMazeSide = 60;
MazeSize mazeSizeFromPuzzle(const XmlNode* puzzle);

// The centre of a cell in the maze's own drawing coordinates: the first
// cell's centre is the origin.
struct MazePoint {
  double x = 0;
  double y = 0;
};
MazePoint mazeCellCentre(int row, int column, double pitchAcross, double pitchDown);

class MazeGrid {
 public:
  // A grid of closed, non-path cells; sides below 1 are taken as 1.
  MazeGrid(int rows, int columns, MazeOptions options = {});
  // pPath points into pMaze, so a grid is neither copied nor moved.
  MazeGrid(const MazeGrid&) = delete;
  MazeGrid& operator=(const MazeGrid&) = delete;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const MazeOptions& options() const { return options_; }

  // The cell at (row, column), counted from 1; nothing outside the grid.
  MazeCell* cell(int row, int column);
  const MazeCell* cell(int row, int column) const;
  // The neighbour of a cell in a direction; nothing outside the grid.
  MazeCell* neighbour(const MazeCell& from, const std::string& direction);

  // The directions from a cell that stay inside the grid, in the order
  // north, south, west, east.
  std::vector<std::string> directions(const MazeCell& c) const;

  // Marks the start cell as path and walks from it; false when the walk
  // dead-ends (or the start lies outside the grid).
  bool createPath(int row, int column, engine::Random& random);
  // The walk from one cell to the exit. A dead end anywhere ends it: the walk
  // never backtracks.
  bool addNextCell(MazeCell& from, engine::Random& random);
  // Opens at most one more wall of each cell off the path, row by row.
  void complicateMaze(engine::Random& random);

  // Opens the wall between two neighbouring cells on both sides.
  void openWall(MazeCell& c, const std::string& direction);

  std::vector<std::vector<MazeCell>> pMaze;
  int pPathCellsNumber = 1;
  std::vector<MazeCell*> pPath;  // path cells in walk order
  int pStartRow = 1;
  int pStartColumn = 1;
  int pExitRow = 0;  // the row at which the path left the grid; 0 until it did

 private:
  bool qualifies(const MazeCell& from, MazeCell& next) const;
  MazeCell* stepFrom(MazeCell& from, engine::Random& random);

  int rows_;
  int columns_;
  MazeOptions options_;
};

// One grid of the puzzle's size with a walk from (startRow, 1); nothing when
// the walk dead-ends (logged as "No solution" when the options say so).
std::unique_ptr<MazeGrid> createMaze(MazeSize size, int startRow, const MazeOptions& options,
                                     engine::Random& random);

// A round's maze for the games that want a path of at least 1.5 x columns
// cells, with complicateMaze run on it when the options ask. Never more than
// options.maxAttempts attempts: then the longest finished walk (or, failing
// that, the longest walk) is kept and logged.
std::unique_ptr<MazeGrid> generateMaze(MazeSize size, const MazeOptions& options, engine::Random& random);

// The race's round: one grid per path, path k (1-based) exactly
// `shortestLength` cells long and every other one at least two longer.
struct MazeRace {
  std::vector<std::unique_ptr<MazeGrid>> pMazes;
  int shortestLength = 0;  // L
  int shortestPath = 0;    // k
};
// numPaths is brought into 1..rows (each path needs a start row of its own).
MazeRace generateRace(MazeSize size, int numPaths, const MazeOptions& options, engine::Random& random);

// Fits a drawn maze into its box: the group stands at (x, y) and is scaled
// uniformly so that its unscaled content fills maxWidth x maxHeight in one
// direction. An empty drawing or a box without size keeps scale 1.
void placeAndScaleMazeRepresentation(engine::Group& group, double x, double y, double maxWidth,
                                     double maxHeight);

}  // namespace zendra
