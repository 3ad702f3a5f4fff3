#pragma once
// "core.booksystem.sceneitems.games.language.crosswordsgrid": where the
// words of a word-search round go. Each word is a list of letters (one
// UTF-8 code point each) laid in a straight line of empty squares, never
// crossing or sharing a square with another word. A word runs down or
// right; diagonally (down-right, down-left) when diagonals are allowed;
// and the other way round along each of those when reversing is allowed.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace zendra::crosswordsgrid {

struct Cell {
  int row = 1, column = 1;  // from 1
  bool operator==(const Cell&) const = default;
};

// The (row step, column step) directions a word may run in, in their
// starting order: down, right, then down-right, down-left, then the
// opposites of those.
std::vector<Cell> directions(bool diagonalAllowed, bool reverseAllowed);

struct Placement {
  // letters[row - 1][column - 1]; empty where no word lies.
  std::vector<std::vector<std::string>> letters;
  // The squares of each word, first letter first.
  std::vector<std::vector<Cell>> words;
};

// One attempt at laying every word, each at its first fit over a shuffled
// cell order and per-cell shuffled directions; nothing when a word fits
// nowhere.
std::optional<Placement> tryPlace(const std::vector<std::vector<std::string>>& words, int rows, int columns,
                                  bool diagonalAllowed, bool reverseAllowed, engine::Random& random);

// Up to `attempts` tries from an empty grid; nothing when none succeeds, so
// words that cannot fit never keep the game retrying.
std::optional<Placement> place(const std::vector<std::vector<std::string>>& words, int rows, int columns,
                               bool diagonalAllowed, bool reverseAllowed, engine::Random& random, int attempts);

}  // namespace zendra::crosswordsgrid
