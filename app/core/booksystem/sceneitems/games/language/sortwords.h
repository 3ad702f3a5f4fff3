#pragma once
// "language.sortwords": a row of letter tiles, the scrambled letters of a
// pictured word, to put in the order that spells the word.
//
// <item type="game" gamemodule="language.sortwords" ...>
//   <squarebg width=".." height="..">lettertile.png</squarebg>
//   <textstyle colors="#..,#.." .../>          each tile a colour of the list
//   <statementimage left=".." top=".."/>       the picture's centre
//   <puzzles><puzzle minletters="3" maxletters="7"/></puzzles>
//   <sound>... "snap", "completed"</sound>
// </item>
// Lengths count letters (code points). The order is right when the letters
// read in slot order spell the word in capitals, so equal letters may take
// each other's slots. Words whose letters are all the same are passed over
// (every order spells them); a start order that already spells the word
// deals the next word. When no word suits, the game waits, logged.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/wordordering.h"

namespace zendra {

class SortWords : public WordOrdering {
 public:
  static inline const std::string kModule = "language.sortwords";
  static constexpr int kDefaultMinLetters = 3;
  static constexpr int kDefaultMaxLetters = 7;
  static constexpr double kRowY = 540;
  static constexpr double kRowX = 666;

  SortWords() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool isFinished() const override;
  // Whether the word can be dealt: its length within the puzzle's limits,
  // and not all its letters the same.
  bool suits(const WordEntry& entry) const;

  std::string pSolution;
  std::shared_ptr<engine::Image> pStatementImage;

 protected:
  bool isColumn() const override { return false; }
  double lineAt() const override { return kRowY; }
  std::vector<double> squaresFor(std::size_t n) const override;
  std::optional<engine::Color> colourFor(const std::string& text) const override;

 private:
  // One deal of the next suitable word; false when none suits.
  bool deal();
};

}  // namespace zendra
