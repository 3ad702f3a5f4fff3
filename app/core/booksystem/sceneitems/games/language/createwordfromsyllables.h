#pragma once
// "language.createwordfromsyllables": a picture and a row of blanks, one
// per syllable of its word (two or three); the scrambled syllable tiles are
// dragged into the blanks in reading order. A blank takes any tile showing
// its syllable, so the equal syllables of a word may swap places.
//
// <item type="game" gamemodule="language.createwordfromsyllables" ...>
//   <buttonspositions><position x=".." y=".."/> ... </buttonspositions>   at least three
//   <buttonsbg width=".." height=".." left="0" top="0">tile.png</buttonsbg>
//   <textstyle font=".." fontsize=".." width=".." color=".."/>
//   <blankspace width="W" height=".." left="row centre" top="row y" pixelsbetweensyllables="G">blank.png</blankspace>
//   <imageposition x=".." y=".."/>
//   <checkbutton .../> <sound>...</sound>
// </item>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"

namespace zendra {

class CreateWordFromSyllables : public DragToBlankGame {
 public:
  static inline const std::string kModule = "language.createwordfromsyllables";

  CreateWordFromSyllables() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // Centre of blank i (0-based) of a row of k.
  engine::Point blankCentre(std::size_t i, std::size_t k) const;

  std::vector<engine::Point> pPositions;
  std::shared_ptr<engine::Image> pObjectImage;
  const WordEntry* pWord = nullptr;

 private:
  engine::GroupPtr newTile(const std::string& syllable) const;
};

}  // namespace zendra
