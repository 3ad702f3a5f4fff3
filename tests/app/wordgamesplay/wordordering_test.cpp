// The word-ordering games: start orders, where a dropped tile goes, when
// the order is right, and which words the letter row deals.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/language/sortalphabetically.h"
#include "app/core/booksystem/sceneitems/games/language/sortwords.h"
#include "engine/core/log.h"
#include "wordplayworld.h"

namespace zendra::testing {
namespace {

// These tests drag tiles in two ordering games, a column of words and a row of letters, and check
// where the tiles end up and when the puzzle counts as solved. Slots are numbered from 1, while
// pSquares keeps their coordinates from index 0: heights for the column, x values for the row.
// pPuzzlePieces stays in the right order and each tile's pCurrentSquare says where it lies, so the
// helpers go through getPieceBySquare to read the order on screen.
std::string columnXML(int words) {
  return R"(<item type="game" gamemodule="language.sortalphabetically" iterations="2">)" + kPlaySounds +
         R"(<squarebg width="360" height="100">wordgames/sorttile.png</squarebg><textstyle fontsize="60" width="360"/>
         <puzzles><puzzle numwords=")" + std::to_string(words) + R"("/></puzzles></item>)";
}

// The range of 3 to 7 has to count letters: "кошка" is five letters but ten bytes in UTF-8, and it
// is expected to be dealt.
const std::string kRowXML = R"(<item type="game" gamemodule="language.sortwords" iterations="2">)" + kPlaySounds +
                            R"(<squarebg width="130" height="130">wordgames/lettertile.png</squarebg>
    <textstyle fontsize="90" width="130" colors="#ff0000,#00ff00"/><statementimage left="666" top="270"/>
    <puzzles><puzzle minletters="3" maxletters="7"/></puzzles></item>)";

// Every word gets the same picture and a single syllable, since only its letters matter to these
// tests.
std::string pictured(const std::string& word) {
  return "\"" + word + "\": {\"syllables\": [\"" + word + "\"], \"image\": [\"sun.png\", 220, 220]}";
}

// Reads the tiles from slot 1 onwards. A result of {2, 3, 1} means the first slot holds the word
// that belongs second. Every slot must be occupied, as the piece found is dereferenced unchecked.
std::vector<int> ranksBySlot(const WordOrdering& game) {
  std::vector<int> ranks;
  for (int slot = 1; slot <= static_cast<int>(game.pPuzzlePieces.size()); ++slot) ranks.push_back(game.getPieceBySquare(slot)->pId);
  return ranks;
}

engine::Point slotOf(const SortAlphabetically& game, int slot) { return {666, game.pSquares[static_cast<std::size_t>(slot - 1)]}; }

using WordOrderingTest = WordPlayTest;

TEST_F(WordOrderingTest, ThreeWordsNeverStartRightAndATileDraggedPastTheEndTakesTheLastSlot) {
  useWords(pictured("sun") + "," + pictured("moon") + "," + pictured("star"));
  auto game = world().build<SortAlphabetically>(columnXML(3));
  game->startGame();
  // A plain shuffle of three tiles comes out sorted one time in six, so twenty deals would miss a
  // missing redraw only about 3 times in 100.
  for (int deal = 0; deal < 20; ++deal) {
    EXPECT_NE(ranksBySlot(*game), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(game->isFinished());
    game->nextIteration();
  }
  const std::vector<int> before = ranksBySlot(*game);
  // The tile is kept before the drag, because slot 1 holds another one afterwards.
  const OrderTilePtr top = game->getPieceBySquare(1);
  world().drag(slotOf(*game, 1), {666, 940});
  world().advance(200);
  EXPECT_EQ(top->pCurrentSquare, 3);
  // The tile is inserted, not swapped: a start of {2, 3, 1} becomes {3, 1, 2}.
  EXPECT_EQ(ranksBySlot(*game), (std::vector<int>{before[1], before[2], before[0]})) << "the others move up";
  EXPECT_EQ(top->group->y, game->pSquares[2]);
  EXPECT_EQ(top->group->x, 666) << "the tile keeps to the line";
}

TEST_F(WordOrderingTest, ADropBackOnItsOwnSlotSnapsAndChangesNothing) {
  useWords(pictured("sun") + "," + pictured("moon") + "," + pictured("star"));
  auto game = world().build<SortAlphabetically>(columnXML(3));
  game->startGame();
  const std::vector<int> before = ranksBySlot(*game);
  // The drop is 34 to the right and 20 below the slot's centre, still near enough to count as slot
  // 2.
  world().drag(slotOf(*game, 2), {700, game->pSquares[1] + 20});
  EXPECT_EQ(ranksBySlot(*game), before);
  EXPECT_EQ(playsOf("gamesnap.mp3"), 1);
}

TEST_F(WordOrderingTest, EqualWordsMayTakeEachOthersSlots) {
  useWords(pictured("sol") + "," + pictured("luna"));
  auto game = world().build<SortAlphabetically>(columnXML(3));
  game->startGame();
  // The walk of two words deals one twice: "luna", "sol", "sol".
  for (int deal = 0; deal < 10; ++deal) {
    EXPECT_FALSE(game->isFinished()) << "a start that already reads right is drawn again";
    game->nextIteration();
  }
  // Sort by text, whichever copy of the repeated word goes where.
  std::vector<std::string> texts;
  // The pieces are stored in the right order, so texts[0] is the word that belongs in slot 1.
  for (const auto& tile : game->pPuzzlePieces) texts.push_back(tile->text);
  for (int slot = 1; slot <= 3; ++slot) {
    int at = 0;
    // Slots above this one are already settled, so the search starts here. From "sol", "luna",
    // "sol", the first pass finds "luna" in slot 2 and drags it to slot 1, which solves the
    // puzzle.
    for (int s = slot; s <= 3; ++s) {
      if (game->getPieceBySquare(s)->text == texts[static_cast<std::size_t>(slot - 1)]) {
        at = s;
        break;
      }
    }
    // The last copy of a repeated word reaches the right order early.
    if (game->pGameFinished) break;
    if (at != slot) world().drag(slotOf(*game, at), slotOf(*game, slot));
    world().advance(200);
  }
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(WordOrderingTest, OneWordStartsInItsSlotAndIsWonAtItsFirstDrop) {
  useWords(pictured("sun"));
  auto game = world().build<SortAlphabetically>(columnXML(1));
  game->startGame();
  ASSERT_EQ(game->pPuzzlePieces.size(), 1u);
  // A single tile has no wrong order to start in, so the start is already right and the win has to
  // wait for a drop.
  EXPECT_EQ(game->pPuzzlePieces[0]->pCurrentSquare, 1);
  world().drag(slotOf(*game, 1), slotOf(*game, 1));
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(WordOrderingTest, EqualLettersMaySwapInTheRow) {
  useWords(pictured("papa"));
  auto game = world().build<SortWords>(kRowXML);
  game->startGame();
  ASSERT_EQ(game->pPuzzlePieces.size(), 4u);
  // Lay the tiles out as "papa" with the two p's swapped, all but the last
  // by hand, then drop the last one onto its own slot.
  const std::vector<int> squares = {3, 2, 1, 4};
  for (std::size_t k = 0; k < 4; ++k) game->pPuzzlePieces[k]->pCurrentSquare = squares[k];
  // The drag finds its tile by position, so the groups have to follow the squares that were set by
  // hand.
  for (const OrderTilePtr& tile : game->pPuzzlePieces) tile->group->x = game->pSquares[static_cast<std::size_t>(tile->pCurrentSquare - 1)];
  // The order is right by text alone, but the event below comes only with a drop.
  EXPECT_TRUE(game->isFinished());
  world().drag({game->pSquares[3], 540}, {game->pSquares[3], 560});
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(WordOrderingTest, WordsOfOneRepeatedLetterAreNeverDealt) {
  useWords(pictured("aaa") + "," + pictured("sol") + "," + pictured("ooooo"));
  auto game = world().build<SortWords>(kRowXML);
  game->startGame();
  for (int deal = 0; deal < 6; ++deal) {
    // Any order of "aaa" or "ooooo" reads right, so neither could start unsolved. Both lie within
    // the length range, so it is the repeated letter that rules them out.
    EXPECT_EQ(game->pSolution, "sol");
    EXPECT_FALSE(game->isFinished());
    game->nextIteration();
  }
  // With nothing else the game waits, logged, instead of dealing for ever.
  useWords(pictured("aaa"));
  engine::LogCapture capture;
  auto lonely = world().build<SortWords>(kRowXML);
  lonely->startGame();
  EXPECT_TRUE(lonely->pPuzzlePieces.empty());
  EXPECT_TRUE(lonely->pGameFinished);
  EXPECT_TRUE(capture.contains(SortWords::kModule));
}

TEST_F(WordOrderingTest, AccentedAndCyrillicLettersAreOneTileEach) {
  struct Case {
    std::string language, word;
    std::vector<std::string> letters;
  };
  const std::vector<Case> cases = {
      {"es", "camión", {"c", "a", "m", "i", "ó", "n"}},
      {"ca", "pèl", {"p", "è", "l"}},
      {"ru", "кошка", {"к", "о", "ш", "к", "а"}},
  };
  for (const Case& c : cases) {
    useWords(pictured(c.word), c.language);
    auto game = world().build<SortWords>(kRowXML);
    game->startGame();
    std::vector<std::string> letters;
    // The tiles are read in stored order, which is the order of the word however the row was
    // shuffled.
    for (const OrderTilePtr& tile : game->pPuzzlePieces) letters.push_back(tile->text);
    EXPECT_EQ(letters, c.letters) << c.language;
    game->destroy();
  }
}

}  // namespace
}  // namespace zendra::testing
