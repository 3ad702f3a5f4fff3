/*
 * Lays words on an empty grid by random trial. Each attempt takes the words in order, gives each
 * the first free straight run found over shuffled starts and directions, and writes it down before
 * the next word looks for room. Nothing is moved once laid, so a word left without room fails the
 * whole attempt, and the outer loop starts again from an empty grid.
 */
#include "app/core/booksystem/sceneitems/games/language/crosswordsgrid.h"

#include "app/core/libs/tablehelper.h"

namespace zendra::crosswordsgrid {

std::vector<Cell> directions(bool diagonalAllowed, bool reverseAllowed) {
  std::vector<Cell> forward{{1, 0}, {0, 1}};
  if (diagonalAllowed) forward.insert(forward.end(), {{1, 1}, {1, -1}});
  std::vector<Cell> all = forward;
  if (reverseAllowed) {
    // Negating both steps turns right into left and down-right into up-left. The flags give 2
    // directions with neither, 4 with one and 8 with both.
    for (const Cell& d : forward) all.push_back({-d.row, -d.column});
  }
  return all;
}

namespace {

bool inside(const Cell& c, int rows, int columns) {
  return c.row >= 1 && c.row <= rows && c.column >= 1 && c.column <= columns;
}

// The squares of the word from the cell in the direction, when they all lie
// inside the grid and are still empty.
std::optional<std::vector<Cell>> fit(const Placement& grid, std::size_t length, Cell start, Cell step, int rows,
                                     int columns) {
  std::vector<Cell> cells;
  Cell at = start;
  for (std::size_t i = 0; i < length; ++i) {
    // The bounds test comes first, guarding the lookup. A 4-letter word going right from column 4
    // of 6 fails on reaching column 7.
    if (!inside(at, rows, columns) || !grid.letters[at.row - 1][at.column - 1].empty()) return std::nullopt;
    cells.push_back(at);
    at = {at.row + step.row, at.column + step.column};
  }
  return cells;
}

}  // namespace

std::optional<Placement> tryPlace(const std::vector<std::vector<std::string>>& words, int rows, int columns,
                                  bool diagonalAllowed, bool reverseAllowed, engine::Random& random) {
  if (rows < 1 || columns < 1) return std::nullopt;
  Placement grid;
  grid.letters.assign(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(columns)));
  std::vector<Cell> cells;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) cells.push_back({r, c});
  }
  for (const std::vector<std::string>& word : words) {
    if (word.empty()) return std::nullopt;
    std::vector<Cell> order = tablehelper::unsortTable(cells, random);
    std::vector<Cell> ways = directions(diagonalAllowed, reverseAllowed);
    std::optional<std::vector<Cell>> found;
    for (const Cell& start : order) {
      ways = tablehelper::unsortTable(ways, random);
      for (const Cell& step : ways) {
        if ((found = fit(grid, word.size(), start, step, rows, columns))) break;
      }
      if (found) break;
    }
    // Every start and direction has been tried by now, so the word truly has no room in this
    // layout.
    if (!found) return std::nullopt;
    for (std::size_t i = 0; i < word.size(); ++i) {
      grid.letters[(*found)[i].row - 1][(*found)[i].column - 1] = word[i];
    }
    grid.words.push_back(std::move(*found));
  }
  return grid;
}

std::optional<Placement> place(const std::vector<std::vector<std::string>>& words, int rows, int columns,
                               bool diagonalAllowed, bool reverseAllowed, engine::Random& random, int attempts) {
  // Retrying helps because early choices can block later words. On 2 rows by 3 columns without
  // diagonals, a 2-letter word laid downwards breaks both rows and shuts out a 3-letter word; laid
  // along a row, it leaves the other free.
  for (int i = 0; i < attempts; ++i) {
    if (auto grid = tryPlace(words, rows, columns, diagonalAllowed, reverseAllowed, random)) return grid;
  }
  return std::nullopt;
}

}  // namespace zendra::crosswordsgrid
