#pragma once
// "language.sortalphabetically": a column of word tiles to put in
// alphabetical order, top to bottom.
//
// <item type="game" gamemodule="language.sortalphabetically" ...>
//   <squarebg width=".." height="..">wordtile.png</squarebg>
//   <textstyle .../>
//   <puzzles><puzzle numwords="3"/></puzzles>
//   <sound>... "snap", "completed"</sound>
// </item>
// Alphabetical order is code-point order. A word that comes twice is
// judged by its text, so either copy may stand in either slot; a start
// order that already reads right is drawn again.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/wordordering.h"

namespace zendra {

class SortAlphabetically : public WordOrdering {
 public:
  static inline const std::string kModule = "language.sortalphabetically";
  static constexpr int kDefaultNumWords = 3;
  static constexpr double kColumnX = 666;
  static constexpr double kGap = 17;
  static constexpr int kStartDraws = 20;

  SortAlphabetically() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

 protected:
  bool isColumn() const override { return true; }
  double lineAt() const override { return kColumnX; }
  std::vector<double> squaresFor(std::size_t n) const override;
};

}  // namespace zendra
