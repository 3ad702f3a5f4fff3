// The word search: where its words go, what a swipe selects and finds, and
// rounds whose words do not all fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/booksystem/sceneitems/games/language/crosswords.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/languagegames/wordgamesworld.h"

namespace zendra::testing {
namespace {

using crosswordsgrid::Cell;

// Tests the word search on two levels: the placing function alone with a seeded random source, and
// whole games built from XML and played by injected touches. A fixture test must write its
// dictionary before it first starts a game, because the world is built once from that folder and
// then kept for the rest of the test. Swipes take their screen points from the cells the game
// reports for its placed words, so the outcome does not hang on where the random placing put them.
// A word to find and its cells share one index in two parallel lists.
std::string gameXML(int rows, int columns, int maxLength, int positions, const std::string& extra = "",
                    const std::string& filling = "") {
  std::string xml = R"(<item type="game" gamemodule="language.crosswords" iterations="2">
      <sound><file id="gameok" iscommonresource="1">sound/gameok.mp3</file></sound>
      <puzzles><puzzle rows=")" + std::to_string(rows) + R"(" columns=")" + std::to_string(columns) +
                    R"(" wordmaxlength=")" + std::to_string(maxLength) + "\" " + extra + R"(/></puzzles>
      <wordstofindpositions>)";
  // One position for each word the round should deal: with positions 2 the list holds y 200 and y
  // 320.
  for (int i = 0; i < positions; ++i) xml += "<position x=\"1100\" y=\"" + std::to_string(200 + 120 * i) + "\"/>";
  // The filling lands inside the board element, which is where a test puts its own lists of
  // letters.
  xml += R"(</wordstofindpositions>
      <textstyle fontsize="50" width="300"/>
      <board left="500" top="480" squarewidth="90" squareheight="90">)" + filling + R"(
        <squarebg width="84" height="84">words/letterblank.png</squarebg>
        <textstyle fontsize="50" width="84" colors="#ff0000,#0000ff"/></board></item>)";
  return xml;
}

// Each word becomes its own single syllable, so {"sol"} gives {"en": {"sol": {"syllables":
// ["sol"]}}}. Words are pasted in unescaped, so one holding a quote or a backslash would break the
// JSON.
std::string dictionary(const std::vector<std::string>& words, const std::string& language = "en") {
  std::string table;
  for (const std::string& w : words) table += (table.empty() ? "" : ",") + ("\"" + w + R"(": {"syllables": [")" + w + "\"]}");
  return "{\"" + language + "\": {" + table + "}}";
}

class CrossWordsTest : public ::testing::Test {
 protected:
  // Has to run before the first call of world(), which reads the resource folder only when it
  // builds the world.
  void useWords(const std::vector<std::string>& words) { resources.bundledAppWithDictionary(dictionary(words)); }
  WordWorld& world() {
    if (!world_) world_ = std::make_unique<WordWorld>("en", withResources(resources.folder()));
    return *world_;
  }
  std::shared_ptr<CrossWords> start(const std::string& xml) {
    auto game = world().build<CrossWords>(xml);
    game->startGame();
    return game;
  }

  // Takes the origin of the square's own group through to content coordinates, so the point
  // follows wherever the board stands. The result of squareAt is dereferenced unchecked, so the
  // cell must lie on the grid.
  engine::Point screenOf(CrossWords& game, Cell cell) {
    return game.squareAt(cell.row, cell.column)->group->localToContent({0, 0});
  }
  // A finger that goes down on the first point, over each next one and up
  // on the last.
  void swipe(const std::vector<engine::Point>& points) {
    // The first point is sent twice, as Began and again as the first Moved, so a list of one point
    // works as a tap. A frame runs after each touch, which lets the game handle it before the
    // next. The list must not be empty, since front() and back() are read.
    auto& input = world().engine().input();
    input.injectTouch(engine::TouchPhase::Began, points.front().x, points.front().y, 1);
    world().advance(engine::Runtime::kFrameMs);
    for (const engine::Point& p : points) {
      input.injectTouch(engine::TouchPhase::Moved, p.x, p.y, 1);
      world().advance(engine::Runtime::kFrameMs);
    }
    input.injectTouch(engine::TouchPhase::Ended, points.back().x, points.back().y, 1);
    world().advance(engine::Runtime::kFrameMs);
  }
  void swipeCells(CrossWords& game, const std::vector<Cell>& cells) {
    std::vector<engine::Point> points;
    // The points are all worked out before the finger goes down, so nothing the swipe changes can
    // shift them.
    for (const Cell& c : cells) points.push_back(screenOf(game, c));
    swipe(points);
  }
  // The count comes back as a signed difference, and the cast lets it be compared with unsigned
  // expectations.
  static std::size_t found(const CrossWords& game) {
    return static_cast<std::size_t>(
        std::ranges::count_if(game.pWordsToFind, [](const ListedWord& w) { return w.pFound; }));
  }
  // Counts squares, not words, and includes those of words already found: one found word of three
  // letters leaves 3.
  static std::size_t touched(const CrossWords& game) {
    return static_cast<std::size_t>(std::ranges::count_if(game.pSquares, [](const WordSquare& s) { return s.pTouched; }));
  }

  // Declared before world_, so it is destroyed after it and the folder outlasts the world that was
  // built on it.
  ScratchResources resources;
  std::unique_ptr<WordWorld> world_;
};

TEST(CrossWordsGrid, WordsRunOnlyInTheDirectionsAllowed) {
  struct Case {
    bool diagonal, reverse;
    std::set<std::pair<int, int>> allowed;
  };
  // Steps are {row, column}: {1, 0} runs down and {0, 1} to the right. {1, -1} runs down and to
  // the left, yet it counts as a forward diagonal and needs no reverse; only steps going up, or
  // straight left, do.
  const Case cases[] = {
      {false, false, {{1, 0}, {0, 1}}},
      {false, true, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
      {true, false, {{1, 0}, {0, 1}, {1, 1}, {1, -1}}},
      {true, true, {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}}},
  };
  // MAR and PAN both have A in the middle, so a placer that let words cross could lay them over
  // one another; the check on used squares would catch it.
  const std::vector<std::vector<std::string>> words{{"S", "O", "L"}, {"M", "A", "R"}, {"P", "A", "N"}};
  for (const Case& c : cases) {
    engine::Random random(7);
    // Gathered over all the rounds of a case, 600 placed words in all, so that each allowed
    // direction has ample chance to turn up. The fixed seed makes the outcome repeatable.
    std::set<std::pair<int, int>> seen;
    for (int round = 0; round < 200; ++round) {
      auto grid = crosswordsgrid::place(words, 5, 5, c.diagonal, c.reverse, random, 50);
      ASSERT_TRUE(grid);
      // Started afresh for each grid, since squares may only not be shared within one grid.
      std::set<std::pair<int, int>> used;
      for (std::size_t w = 0; w < words.size(); ++w) {
        const std::vector<Cell>& cells = grid->words[w];
        ASSERT_EQ(cells.size(), 3u);
        // The first two cells give the step and the third must repeat it, which proves the word
        // runs straight without gaps.
        const std::pair<int, int> step{cells[1].row - cells[0].row, cells[1].column - cells[0].column};
        EXPECT_EQ(cells[2].row - cells[1].row, step.first);
        EXPECT_EQ(cells[2].column - cells[1].column, step.second);
        seen.insert(step);
        for (std::size_t i = 0; i < 3; ++i) {
          // Cells count from 1 and the letter table from 0, so cell (5, 5) is letters[4][4].
          EXPECT_EQ(grid->letters[cells[i].row - 1][cells[i].column - 1], words[w][i]);
          // insert reports false for a pair already in the set, which here means that two words
          // took the same square.
          EXPECT_TRUE(used.insert({cells[i].row, cells[i].column}).second) << "words never share a square";
        }
      }
    }
    // Equality checks both ways: no forbidden direction appeared, and none of the allowed ones was
    // left out.
    EXPECT_EQ(seen, c.allowed) << "diagonal " << c.diagonal << " reverse " << c.reverse;
  }
}

TEST(CrossWordsGrid, WordsThatCannotFitGiveUpInsteadOfRetrying) {
  engine::Random random(3);
  // Four letters exceed the three squares of any row, column or diagonal, so even with all
  // directions allowed there is no place.
  EXPECT_FALSE(crosswordsgrid::place({{"A", "B", "C", "D"}}, 3, 3, true, true, random, 100)) << "too long";
  // Each word fits by itself, but six letters cannot go into four squares without sharing.
  EXPECT_FALSE(crosswordsgrid::place({{"A", "B"}, {"C", "D"}, {"E", "F"}}, 2, 2, false, false, random, 100))
      << "too many letters";
  // The tightest case that works: wherever the first word lies, the row or column parallel to it
  // stays free for the second.
  EXPECT_TRUE(crosswordsgrid::place({{"A", "B"}, {"C", "D"}}, 2, 2, false, false, random, 100));
}

TEST_F(CrossWordsTest, AWordIsFoundByItsLettersInAnyOrderOfSquaresWhateverTheirCase) {
  useWords({"Sol", "ala"});
  auto game = start(gameXML(5, 5, 3, 2));
  ASSERT_EQ(game->pWordsToFind.size(), 2u);
  for (const WordSquare& s : game->pSquares) EXPECT_EQ(s.letter, wordtext::toUpper(s.letter)) << "all in capitals";
  // The order in which words are dealt is not assumed. With two words, 1 - sol is the index of the
  // other one.
  const std::size_t sol = game->pWordsToFind[0].pText == "Sol" ? 0 : 1;
  std::vector<Cell> solCells = game->placedWords()[sol];
  std::vector<Cell> alaCells = game->placedWords()[1 - sol];
  // "ala" read from its last square to its first still spells "ala".
  std::ranges::reverse(alaCells);
  swipeCells(*game, alaCells);
  EXPECT_TRUE(game->pWordsToFind[1 - sol].pFound);
  // "Sol" backwards spells "LOS": not found, and its squares lose the tint.
  swipeCells(*game, {solCells[2], solCells[1], solCells[0]});
  EXPECT_FALSE(game->pWordsToFind[sol].pFound);
  // The three are those of "ala", found before; the failed swipe must clear its own squares and
  // leave these alone.
  EXPECT_EQ(touched(*game), 3u) << "only the locked squares stay marked";
  EXPECT_DOUBLE_EQ(game->squareAt(solCells[0].row, solCells[0].column)->background->fill.r, 1);
  swipeCells(*game, solCells);
  EXPECT_TRUE(game->pWordsToFind[sol].pFound);
  // One event for the whole round: neither the first word found nor the failed swipe reported
  // anything.
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(CrossWordsTest, ThePuzzleSaysWhetherWordsRunDiagonallyOrBackwards) {
  struct Case {
    std::string attributes;
    std::set<std::pair<int, int>> allowed;
  };
  // The last case shows that "0" and "yes" both leave a direction switched off, while "1" switches
  // it on.
  const Case cases[] = {
      {"", {{1, 0}, {0, 1}}},
      {R"(reverseallowed="1")", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}},
      {R"(diagonalallowed="1")", {{1, 0}, {0, 1}, {1, 1}, {1, -1}}},
      {R"(diagonalallowed="0" reverseallowed="yes")", {{1, 0}, {0, 1}}},
  };
  useWords({"sol", "mar"});
  for (const Case& c : cases) {
    auto game = start(gameXML(4, 4, 3, 2, c.attributes));
    std::set<std::pair<int, int>> seen;
    // nextIteration is called directly, far beyond the two iterations of the XML, just to deal
    // many rounds: 60 rounds of two words give 120 steps.
    for (int round = 0; round < 60; ++round) {
      game->nextIteration();
      for (const std::vector<Cell>& cells : game->placedWords()) {
        seen.insert({cells[1].row - cells[0].row, cells[1].column - cells[0].column});
      }
    }
    EXPECT_EQ(seen, c.allowed) << c.attributes;
    // The cases share the fixture's one world, so each game is removed before the next is built on
    // it.
    game->destroy();
  }
}

TEST_F(CrossWordsTest, ATouchBeginningOffTheGridSelectsNothing) {
  useWords({"sol"});
  auto game = start(gameXML(4, 4, 3, 1));
  const std::vector<Cell> cells = game->placedWords()[0];
  // The finger starts off the grid and then crosses the whole word in its right order, so only the
  // starting point can be what keeps the word from being found.
  std::vector<engine::Point> points{{60, 60}};
  for (const Cell& c : cells) points.push_back(screenOf(*game, c));
  swipe(points);
  EXPECT_EQ(touched(*game), 0u);
  EXPECT_FALSE(game->pWordsToFind[0].pFound);
  // A tap on the empty area changes nothing either.
  swipe({{60, 60}});
  EXPECT_EQ(touched(*game), 0u);
  // A swipe that selected nothing is not reported as a mistake either.
  EXPECT_TRUE(world().events.empty());
}

TEST_F(CrossWordsTest, ASwipeFromALockedSquareStartsWithItsLetterAndSkipsTheOtherLockedOnes) {
  useWords({"sol", "mar"});
  auto game = start(gameXML(5, 5, 3, 2));
  const std::vector<Cell> first = game->placedWords()[0];
  swipeCells(*game, first);
  ASSERT_TRUE(game->pWordsToFind[0].pFound);
  // The touches are sent by hand because swipe() would lift the finger, and the word being
  // gathered must be read while it is still down.
  auto& input = world().engine().input();
  const engine::Point a = screenOf(*game, first[0]);
  input.injectTouch(engine::TouchPhase::Began, a.x, a.y, 1);
  world().advance(engine::Runtime::kFrameMs);
  for (std::size_t i = 1; i < first.size(); ++i) {
    const engine::Point p = screenOf(*game, first[i]);
    input.injectTouch(engine::TouchPhase::Moved, p.x, p.y, 1);
    world().advance(engine::Runtime::kFrameMs);
  }
  ASSERT_TRUE(game->pTouchedWord);
  // Squares hold capitals while pText keeps the dictionary's case, so "sol" has to be raised
  // before its first letter, "S", can match.
  const std::string firstLetter = wordtext::letters(wordtext::toUpper(game->pWordsToFind[0].pText))[0];
  // Had the other two locked squares been taken as well, the list would hold three letters.
  EXPECT_EQ(*game->pTouchedWord, std::vector<std::string>{firstLetter});
  input.injectTouch(engine::TouchPhase::Ended, a.x, a.y, 1);
  world().advance(engine::Runtime::kFrameMs);
  EXPECT_EQ(touched(*game), 3u) << "the found word stays marked";
  EXPECT_FALSE(game->pWordsToFind[1].pFound);
}

TEST_F(CrossWordsTest, AWordDealtTwiceIsFoundOncePerCopy) {
  // A dictionary of one word with two positions forces the same word to be dealt twice. The copies
  // have separate squares, so the second swipe meets no locked square.
  useWords({"sol"});
  auto game = start(gameXML(5, 5, 3, 2));
  ASSERT_EQ(game->pWordsToFind.size(), 2u);
  swipeCells(*game, game->placedWords()[0]);
  EXPECT_EQ(found(*game), 1u);
  swipeCells(*game, game->placedWords()[1]);
  EXPECT_EQ(found(*game), 2u);
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(CrossWordsTest, WordsThatDoNotFitAreDealtFewerOrPassedOver) {
  struct Case {
    std::vector<std::string> words;
    int rows, columns, maxLength, positions;
    std::size_t dealt;
  };
  // Three words of three letters already fill the nine squares, and a fourth would need twelve.
  // "casas" has five letters, within wordmaxlength 5 but longer than any line of a grid of three.
  const Case cases[] = {
      // Four words of three letters cannot share a 3 x 3 grid: fewer are dealt.
      {{"sol", "mar", "pan", "ojo"}, 3, 3, 3, 4, 3},
      // A word longer than the grid is passed over, though within the limit.
      {{"casas", "sol"}, 3, 3, 5, 1, 1},
      // Nothing fits: the round waits without words.
      {{"casas"}, 3, 3, 5, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    // Each case needs another dictionary, so it gets its own folder and world instead of the
    // fixture's, which is built only once.
    ScratchResources own;
    own.bundledAppWithDictionary(dictionary(c.words));
    WordWorld local("en", withResources(own.folder()));
    auto game = local.build<CrossWords>(gameXML(c.rows, c.columns, c.maxLength, c.positions));
    game->startGame();
    EXPECT_EQ(game->pWordsToFind.size(), c.dealt);
    EXPECT_EQ(game->placedWords().size(), c.dealt);
    for (const ListedWord& w : game->pWordsToFind) EXPECT_LE(wordtext::letterCount(w.pText), 3u);
    EXPECT_EQ(game->pGameFinished, c.dealt == 0) << "a round without words takes no input";
  }
}

TEST_F(CrossWordsTest, AnAccentedLetterFillsOneSquare) {
  // In UTF-8 the ñ takes two bytes, so "niño" is five bytes but four letters. Counting bytes would
  // put it over the length limit of 4 and spread it over five squares.
  useWords({"niño"});
  auto game = start(gameXML(4, 4, 4, 1));
  const std::vector<Cell> cells = game->placedWords()[0];
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(game->squareAt(cells[2].row, cells[2].column)->letter, "Ñ");
  swipeCells(*game, cells);
  EXPECT_TRUE(game->pWordsToFind[0].pFound);
}

TEST(CrossWordsLanguages, TheGridIsFilledWithTheLanguagesOwnLetters) {
  ScratchResources own;
  own.bundledAppWithDictionary(dictionary({"дом"}, "ru"));
  WordWorld world("ru", withResources(own.folder()));
  auto game = world.build<CrossWords>(
      gameXML(4, 4, 3, 1, "", R"(<letters lang="en">Q,X</letters><letters lang="ru">Ж,Щ</letters>)"));
  game->startGame();
  ASSERT_EQ(game->placedWords().size(), 1u);
  // The Russian filling and the letters of the word itself. Q or X would show that the list of
  // another language was used.
  const std::set<std::string> allowed{"Ж", "Щ", "Д", "О", "М"};
  for (const WordSquare& s : game->pSquares) EXPECT_TRUE(allowed.contains(s.letter)) << s.letter;
  const std::vector<Cell>& cells = game->placedWords()[0];
  EXPECT_EQ(game->squareAt(cells[0].row, cells[0].column)->letter, "Д") << "written in capitals like the filling";
}

}  // namespace
}  // namespace zendra::testing
