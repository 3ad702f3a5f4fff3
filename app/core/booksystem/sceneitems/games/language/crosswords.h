#pragma once
// "language.crosswords": a word search. A list of words and a grid of
// letters in which they lie hidden in straight lines; the child swipes over
// a word's letters to find it. A found word pops out of the list with a
// burst of stars and its squares stay marked; the round is won when every
// word is found. No wrong answer, no check step.
//
// <item type="game" gamemodule="language.crosswords" ...>
//   <puzzles><puzzle rows="6" columns="6" wordmaxlength="5" diagonalallowed="1" reverseallowed="1"/></puzzles>
//   <wordstofindpositions><position x=".." y=".."/> ...</wordstofindpositions>
//   <textstyle .. />                                    the words of the list
//   <board left=".." top=".." squarewidth="90" squareheight="90" letters="A,B,..">
//     <letters lang="ru">А,Б,..</letters>               the filling letters (A to Z by default)
//     <squarebg width="84" height="84">words/square.png</squarebg>
//     <textstyle colors="#..,#.." .. /></board>
//   <sound>"gameok" on each word found, "gamecompleted"</sound>
// </item>
// A letter is one UTF-8 code point and fills one square; the grid shows
// every letter in capitals, so a placed word looks like the filling. A word
// is found by the letters swiped, in the order swiped, whatever squares
// they come from; the first word of the list not yet found that spells the
// same (capitals and small letters alike) is the one found, so a word
// dealt twice is found once per copy.
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/crosswordsgrid.h"
#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"
#include "engine/display/touchevent.h"

namespace zendra {

struct WordSquare {
  int row = 1, column = 1;
  std::string letter;
  engine::GroupPtr group;
  std::shared_ptr<engine::DisplayObject> background;
  engine::GroupPtr text;
  bool pTouched = false;
  bool pLocked = false;
};

struct ListedWord {
  std::string pText;
  engine::GroupPtr text;
  engine::Point place;
  bool pFound = false;
};

class CrossWords : public DragToBlankGame {
 public:
  static inline const std::string kModule = "language.crosswords";
  // Whole placements tried before the round is dealt with one word fewer.
  static constexpr int kPlacementAttempts = 200;
  static constexpr double kTouchedRed = 0.5, kTouchedGreen = 1, kTouchedBlue = 0.5;

  CrossWords() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  bool onTouchSquare(WordSquare& square, const engine::TouchEvent& event);
  bool onGameGroupTouch(const engine::TouchEvent& event);

  // The square in row and column (from 1), or null.
  WordSquare* squareAt(int row, int column);
  // The squares of each listed word as placed, in list order.
  const std::vector<std::vector<crosswordsgrid::Cell>>& placedWords() const { return pPlaced; }

  std::vector<engine::Point> pPositions;
  std::vector<ListedWord> pWordsToFind;
  engine::GroupPtr pBoard;
  std::vector<WordSquare> pSquares;  // row by row
  int pRows = 0, pColumns = 0;
  // The open selection: its letters in order and its squares.
  std::optional<std::vector<std::string>> pTouchedWord;
  std::vector<WordSquare*> pSelection;

 private:
  void resetBoard();
  std::vector<std::string> dealWords(std::size_t maxLength, std::size_t fitsIn);
  void buildBoard(const crosswordsgrid::Placement& placement);
  void select(WordSquare& square);
  void judgeSelection();
  // Closes the open selection unjudged.
  void dropSelection();
  // Takes the mark and tint off the squares that are not locked.
  static void unmark(const std::vector<WordSquare*>& squares);
  void popWord(ListedWord& word);
  std::vector<std::string> fillingLetters() const;

  std::shared_ptr<engine::DisplayObject> pCatcher;
  // The touch that opened the selection, until the catcher sees its start.
  std::optional<engine::TouchId> pOpenedBy;
  std::vector<std::vector<crosswordsgrid::Cell>> pPlaced;
};

}  // namespace zendra
